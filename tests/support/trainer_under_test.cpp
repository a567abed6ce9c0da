// The trainer as its own process, for tests that need a real exit status, a
// second copy running beside the test, or an end by exit(). It runs the
// trainer's own start and event loop on the program folder it is given; its
// message boxes are written to standard output instead of waiting for a click.
//   trainer_under_test <program folder> [show|hold|exit]
//     show: once the event loop runs, list the visible windows and quit
//     hold: list the visible windows and run on until killed
//     exit: list the visible windows and end by exit(1), as a broken
//           connection to the windowing system ends a program

#include "PrintedMessageBoxes.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

void listWindows()
{
    for (VbForm* f : Forms::all()) {
        if (f->isVisible())
            std::printf("WINDOW: %s\n", f->Name().toUtf8().constData());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2)
        return 2;
    const QString action = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("show");
    Fonts::registerSubstitutes();
    Module1::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    MessageBoxService::install(std::make_unique<PrintedMessageBoxes>());

    QTimer::singleShot(0, &app, [action] {
        listWindows();
        if (action == "exit")
            std::exit(1);
        // exit(), not quit(): quit() closes the windows first, and the login
        // window's close box is the Exit command.
        if (action == "show")
            QCoreApplication::exit(0);
    });
    return Module1::Run();
}
