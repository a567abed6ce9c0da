// The trainer as its own process, for tests that need a real exit status, a
// second copy running beside the test, or an end by exit(). It runs the
// trainer's own start and event loop on the program folder it is given; its
// message boxes are written to standard output instead of waiting for a click.
//   trainer_under_test <program folder> [show|hold|exit|Exit]
//     show: once the event loop runs, list the visible windows and quit
//     hold: list the visible windows and run on until killed
//     Exit: list the visible windows and press the login window's Exit, as a
//           person ends the trainer
//     exit: list the visible windows and end by exit(1), as a broken
//           connection to the windowing system ends a program
//   trainer_under_test <program folder> hold <sync ms>
//     as hold, every sync of the durable writer from the start on taking
//     that many milliseconds more (a slow disk under the start's own writes)
//   trainer_under_test <program folder> page <question id> <plugin folder>
//     list the visible windows and run on; at a line "page" on standard
//     input, open the HTML flash card of the question (its browser plugin
//     from the folder given) and write "PAGE #rrggbb" each time the colour
//     near the foot of its page changes
//   trainer_under_test <program folder> grade <user name> <hh:mm:ss>
//     show the grade form of the test in the exam-state tables, as started
//     by that user at that time on 5 March 2012; at a line "save" on standard
//     input, write "SAVING" and press Save Results; run on until killed
//   trainer_under_test <program folder> results <user name> <sync ms>
//     show that user's saved-results list, every sync of the durable writer
//     taking that many milliseconds more (a slow disk); at a line "delete" on
//     standard input, write "DELETING", press Delete on the first line
//     (answered Yes), then write "DELETED"; run on until killed
//   trainer_under_test <program folder> simulate <question id> <sync ms> <commit ms>
//     list the visible windows and run on; at a line "save" on standard
//     input, open the router simulation window of that question, type Enter
//     and "enable" at its console, write "SAVING" and press Save and Close,
//     every sync of the durable writer taking <sync ms> more and the commit
//     of the answer's unit coming <commit ms> late from then on; run on
//     until killed
//   trainer_under_test <program folder> later <plugin folder>
//     list the visible windows and run on, the program's plugins taken from
//     the folder given; each line on standard input is one command:
//       pdf <file>     print the login window into a PDF file through the
//                      printer plugin; "PRINTED" or "NOT PRINTED <reason>"
//       printer        the printer dialog of the program's own printing
//                      (only where the plugin is missing: nothing answers a
//                      real dialog); "CHOSEN <0|1>"
//       help <file>    show that help file; "HELP <window title>" or "HELP"
//       post <url>     send feedback to that address; "POSTED <0|1> <reply>"
//                      once it ended, or "NOT POSTED" when refused
//       windows        list the visible windows, then "LISTED"
//   trainer_under_test <program folder> stage <file> <text>
//     without starting the trainer, stage <text> as the next content of
//     <file>, as a save does before its row; write "STAGED <part file>" and
//     run on, the part file held, until killed

#include "PrintedMessageBoxes.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "PixelFrameStyle.h"
#include "WebViews.h"
#include "Database.h"
#include "DurableFile.h"
#include "FeedbackPost.h"
#include "Help.h"
#include "HelpWindow.h"
#include "LibraryOnUse.h"
#include "PrintService.h"
#include "SimulationConsoleView.h"
#include "frmGrade.h"
#include "frmLogin.h"
#include "frmResBrief.h"
#include "frmhtmlflashcard.h"
#include "frmsimultor.h"

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

void listWindows()
{
    for (VbForm* f : Forms::all()) {
        if (f->isVisible())
            std::printf("WINDOW: %s\n", f->Name().toUtf8().constData());
    }
    std::fflush(stdout);
}

void openPage(int questionId)
{
    Module1::gintCurQId = questionId;
    frmhtmlflashcard& card = Forms::get<frmhtmlflashcard>();
    Forms::show(card);
    auto* watch = new QTimer(&card);
    QObject::connect(watch, &QTimer::timeout, &card, [&card, last = QString()]() mutable {
        const QImage image = card.WebBrowser1->grab().toImage();
        if (image.isNull())
            return;
        const QString colour = QColor(image.pixel(image.width() / 2, image.height() - 20)).name();
        if (colour == last)
            return;
        last = colour;
        std::printf("PAGE %s\n", qPrintable(colour));
        std::fflush(stdout);
    });
    watch->start(100);
}

void showGradeForm(const QString& userName, const QString& startTime)
{
    Module1::gstrUserName = userName;
    Module1::gstrCandidateName = "Candidate " + userName;
    Module1::gstrExamTitle = "G47-318 Practice Tests";
    Module1::gvarExamDate = QDate(2012, 3, 5);
    Module1::gvarExamTime = startTime;
    Forms::show(Forms::get<frmGrade>());
}

void pressSave()
{
    std::printf("SAVING\n");
    std::fflush(stdout);
    Forms::get<frmGrade>().cmdSave->click();
}

// Every sync of the durable writer `syncMs` slower: a slow disk, whose
// writes a kill can land among.
void slowSyncs(int syncMs)
{
    if (syncMs <= 0)
        return;
    DurableFile::setSystemCallsForTests({{}, [syncMs](int fd) {
                                             std::this_thread::sleep_for(std::chrono::milliseconds(syncMs));
                                             return ::fsync(fd);
                                         }});
}

void showResults(const QString& userName)
{
    Module1::gstrUserName = userName;
    Forms::show(Forms::get<frmResBrief>());
}

void pressDelete()
{
    std::printf("DELETING\n");
    std::fflush(stdout);
    frmResBrief& list = Forms::get<frmResBrief>();
    list.setCurrentLine(1);
    list.cmdDelRes->click();
    std::printf("DELETED\n");
    std::fflush(stdout);
}

// Keys sent as the keyboard types them: each character, then Enter.
void typeLine(QWidget* console, const QString& line)
{
    for (const QChar c : line) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(console, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(console, &enter);
}

// Save and Close of a console run on a slow disk, whose steps a kill can
// land among: the transcript's syncs, and the commit of the unit that
// records its name.
void saveSimulation(int questionId, int syncMs, int commitMs)
{
    Module1::gintCurQId = questionId;
    frmsimultor& window = Forms::get<frmsimultor>();
    Forms::show(window);
    typeLine(window.txtsimuconsole, QString());
    typeLine(window.txtsimuconsole, "enable");
    slowSyncs(syncMs);
    if (commitMs > 0) {
        Connection::setStatementHookForTests([commitMs](const QString& sql, bool inUnit) {
            if (inUnit && sql == "COMMIT")
                std::this_thread::sleep_for(std::chrono::milliseconds(commitMs));
        });
    }
    std::printf("SAVING\n");
    std::fflush(stdout);
    window.cmdsaveclose->click();
}

// Runs `act` once, at the first line `word` on standard input.
void whenToldTo(QCoreApplication& app, const QByteArray& word, std::function<void()> act)
{
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &app, [input, word, act = std::move(act)] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0 || QByteArray(line).trimmed() != word) {
            input->setEnabled(n > 0);
            return;
        }
        input->setEnabled(false);
        act();
    });
}

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// One command of the `later` action: the features the login window does not
// need, each loading its library as it is first used.
void runLater(const QByteArray& line)
{
    const QString command = QString::fromUtf8(line).section(' ', 0, 0);
    const QString argument = QString::fromUtf8(line).section(' ', 1);
    frmLogin& login = Forms::get<frmLogin>();
    if (command == "pdf") {
        ScriptedPrint printer;
        printer.pdfPath = argument;
        QString error;
        say(printer.print(login.grab().toImage(), QPageLayout::Portrait, 1, error) ? "PRINTED"
                                                                                   : "NOT PRINTED " + error);
    } else if (command == "printer") {
        say(QString("CHOSEN %1").arg(PrintService::current().choose(&login).accepted ? 1 : 0));
    } else if (command == "help") {
        HelpService::current().showContents(argument);
        QString shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<HelpWindow*>(w) && w->isVisible())
                shown = " " + w->windowTitle();
        }
        say("HELP" + shown);
    } else if (command == "post") {
        if (!FeedbackPost::Ready("Feedback")) {
            say("NOT POSTED");
            return;
        }
        auto* post = new FeedbackPost(&login);
        QObject::connect(post, &FeedbackPost::finished, post, [post](bool ok, const QString& text) {
            say(QString("POSTED %1 %2").arg(ok ? 1 : 0).arg(text));
            post->deleteLater();
        });
        post->Send(QUrl(argument), FeedbackPost::FormBody("a@b.example", "c@d.example", "Question", "Text"));
    } else if (command == "windows") {
        listWindows();
        say("LISTED");
    }
}

// Runs `act` on every line on standard input.
void onEveryLine(QCoreApplication& app, std::function<void(const QByteArray&)> act)
{
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &app, [input, act = std::move(act), pending = QByteArray()]() mutable {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input->setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            act(line);
        }
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2)
        return 2;
    const QString action = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("show");
    if ((action == "page" && argc < 5) || (action == "grade" && argc < 5) || (action == "results" && argc < 5)
        || (action == "stage" && argc < 5) || (action == "simulate" && argc < 6) || (action == "later" && argc < 4))
        return 2;
    if (action == "stage") {
        DurableFile::Staged staged;
        if (const auto fault = DurableFile::Stage(QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]), staged)) {
            std::printf("FAILED %s\n", qPrintable(fault->description));
            return 1;
        }
        std::printf("STAGED %s\n", QFile::encodeName(staged.part).constData());
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    Fonts::registerSubstitutes();
    PixelFrameStyle::install();
    Module1::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    MessageBoxService::install(std::make_unique<PrintedMessageBoxes>());

    const QString gradeUser = action == "grade" ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString gradeTime = action == "grade" ? QString::fromLocal8Bit(argv[4]) : QString();
    const QString resultsUser = action == "results" ? QString::fromLocal8Bit(argv[3]) : QString();
    // hold [sync ms]; results <user> <sync ms>; grade <user> <time> [sync ms]
    const int syncArg = action == "hold" ? 3 : action == "results" ? 4 : 5;
    slowSyncs((action == "hold" || action == "results" || action == "grade") && argc > syncArg
                  ? QString::fromLocal8Bit(argv[syncArg]).toInt()
                  : 0);
    QTimer::singleShot(0, &app, [action, gradeUser, gradeTime, resultsUser] {
        if (action == "grade")
            showGradeForm(gradeUser, gradeTime);
        if (action == "results")
            showResults(resultsUser);
        listWindows();
        if (action == "exit")
            std::exit(1);
        if (action == "Exit")
            Forms::get<frmLogin>().cmdExit->click();
        // exit(), not quit(): quit() closes the windows first, and the login
        // window's close box is the Exit command.
        if (action == "show")
            QCoreApplication::exit(0);
    });
    if (action == "page") {
        const int questionId = QString::fromLocal8Bit(argv[3]).toInt();
        WebViews::SetPluginFolder(QString::fromLocal8Bit(argv[4]));
        whenToldTo(app, "page", [questionId] { openPage(questionId); });
    }
    if (action == "later") {
        LibraryOnUse::SetPluginFolder(QString::fromLocal8Bit(argv[3]));
        onEveryLine(app, runLater);
    }
    if (action == "grade")
        whenToldTo(app, "save", pressSave);
    if (action == "results")
        whenToldTo(app, "delete", pressDelete);
    if (action == "simulate") {
        const int questionId = QString::fromLocal8Bit(argv[3]).toInt();
        const int syncMs = QString::fromLocal8Bit(argv[4]).toInt();
        const int commitMs = QString::fromLocal8Bit(argv[5]).toInt();
        whenToldTo(app, "save", [=] { saveSimulation(questionId, syncMs, commitMs); });
    }
    return Module1::Run();
}
