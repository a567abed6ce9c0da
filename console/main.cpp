// Tolv: the exam console.

#include "ConsoleArt.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "PixelFrameStyle.h"
#include "frmTolv.h"
#include "modGlobals.h"
#include "modresize.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tolv");
    QApplication::setWindowIcon(ConsoleArt::programIcon());
    // Qt's own rule would end the event loop with the last closed window; Forms takes over that
    // decision below, once the first form is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::registerSubstitutes();
    PixelFrameStyle::install();
    setProgramTitle(modGlobals::kProgramTitle);
    modresize::install();

    if (!modGlobals::Start())
        return 1;
    Forms::show(Forms::get<frmTolv>());
    Forms::setQuitWhenEmpty(true);
    const int rc = QApplication::exec();
    // The forms go while the QApplication still exists, and the instance lock is released only
    // after them.
    Forms::discardAll();
    modGlobals::ReleaseInstanceLock();
    return rc;
}
