// tessaro-user: the practice-exam trainer.

#include "FileVersion.h"
#include "Fonts.h"
#include "Module1.h"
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
    QApplication app(argc, argv);
    QApplication::setApplicationName("tessaro-user");
    QApplication::setApplicationVersion(QString::fromLatin1(kFileVersionMarker).section(':', 1));
    QApplication::setWindowIcon(TrainerBanner::programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    FileVersion::setThisProgram({TESSARO_VERSION_MAJOR, TESSARO_VERSION_MINOR, TESSARO_VERSION_PATCH});
    Fonts::registerSubstitutes();

    return Module1::Run();
}
