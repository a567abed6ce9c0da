// tessaro-user: the practice-exam trainer.

#include "FileVersion.h"
#include "Fonts.h"
#include "Module1.h"
#include "PixelFrameStyle.h"
#include "StartTimeline.h"
#include "TrainerBanner.h"

#include <QApplication>
#include <QIcon>

#define TESSARO_STR2(x) #x
#define TESSARO_STR(x) TESSARO_STR2(x)

// Found by the console's update check, as a Windows program's version resource would be.
extern const char kFileVersionMarker[];
const char kFileVersionMarker[] = "TESSARO-FILE-VERSION:" TESSARO_STR(TESSARO_VERSION_MAJOR) "." TESSARO_STR(
    TESSARO_VERSION_MINOR) "." TESSARO_STR(TESSARO_VERSION_PATCH);

int main(int argc, char* argv[])
{
    StartTimeline::mark("main");
    QApplication app(argc, argv);
    StartTimeline::mark("application");
    QApplication::setApplicationName("tessaro-user");
    QApplication::setApplicationVersion(QString::fromLatin1(kFileVersionMarker).section(':', 1));
    // Before the first text is drawn (the icon's letter): until then a design
    // face that is not installed ("Book Antiqua") is searched for among the
    // system's fallbacks, and the letter drawn in whichever comes first.
    Fonts::registerSubstitutes();
    PixelFrameStyle::install();
    QApplication::setWindowIcon(TrainerBanner::programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    FileVersion::setThisProgram({TESSARO_VERSION_MAJOR, TESSARO_VERSION_MINOR, TESSARO_VERSION_PATCH});
    StartTimeline::mark("program-settings");

    return Module1::Run();
}
