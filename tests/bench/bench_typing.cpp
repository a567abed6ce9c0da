// Figures for typing where the text is longest: a key in a fill-in box holding
// as many characters as a box takes (1,000), and a key and Enter in the
// router-simulation console after a paste of a megabyte of lines. Each key is
// timed with the box or console drawn again. Prints; never fails on speed.

#include "ExamKit.h"
#include "FillType1Question.h"
#include "Forms.h"
#include "Median.h"
#include "Module1.h"
#include "SimulationConsoleView.h"
#include "SingleLineText.h"
#include "TestBase.h"
#include "frmExam.h"
#include "frmsimultor.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace Module1;

namespace {

constexpr int kKeys = 41;
constexpr int kEnters = 11;
constexpr int kPasteBytes = 1 << 20;

// The character travels as the event's text under Key_unknown, so the widget has no key code to go
// by. repaint() draws before it returns; update() would leave the drawing to the event loop,
// outside the timed call.
void key(QWidget* w, QChar c)
{
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    w->repaint();
}

void press(QWidget* w, Qt::Key k)
{
    QTest::keyClick(w, k);
    w->repaint();
}

struct BoxFigures {
    double typed = 0;     // a key that goes in, at 3,999 characters
    double erased = 0;    // Backspace at 1,000
    double refused = 0;   // a key refused at 1,000
};

// Pastes the box to one below its limit, then times three cases in an order that hands on the
// right length: typing starts and ends one short, while erasing and refusing start from a full
// box.
BoxFigures measureBox(TestEnv& env)
{
    ExamKit::AddQuestion(env, 1, "F1", "Say *************** now.");
    env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (1, 1, 'x', 1)");
    frmExam& exam = ExamKit::Open(env);
    exam.show();
    TestEnv::settle();
    // The cast is unchecked and rests on F1 being the fill-in question added above.
    QLineEdit* box = static_cast<FillType1Question*>(exam.HandlerFor("F1"))->txtfillans(0);
    box->setFocus();
    QGuiApplication::clipboard()->setText(QString(SingleLineText::kMaximum - 1, 'w'));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // A paste cut short or turned away would give figures for a shorter text, so the run stops
    // here.
    if (box->text().size() != SingleLineText::kMaximum - 1)
        std::abort();
    BoxFigures f;
    // The second callable takes each k out again, so the next one also finds exactly one place
    // free.
    f.typed = Median::Ms(kKeys, [&] { key(box, 'k'); }, [&] { press(box, Qt::Key_Backspace); });
    key(box, 'k');
    f.erased = Median::Ms(kKeys, [&] { press(box, Qt::Key_Backspace); }, [&] { key(box, 'k'); });
    // No undo is needed, as a refused key leaves the text alone. The length check below stops the
    // run if one got in.
    f.refused = Median::Ms(kKeys, [&] { key(box, 'k'); });
    if (box->text().size() != SingleLineText::kMaximum)
        std::abort();
    Forms::unload(&exam);
    TestEnv::settle();
    return f;
}

struct ConsoleFigures {
    int lines = 0;
    double paste = 0;  // the one paste
    double typed = 0;  // a key after it
    double enter = 0;  // Enter after it
};

ConsoleFigures measureConsole(TestEnv& env)
{
    ExamKit::AddQuestion(env, 7, "SIM", "Router task");
    env.exec("INSERT INTO Simulator_Confpath (Qid, Simuqname, Exp_Conf) VALUES (7, 'Configure it.', 'NA')");
    env.exec("INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdPmt, DevName, Response, ResPmt, CmdVal1, "
             "CmdVal2, CmdVal3, CmdVal4, CmdTyped) VALUES (7, 1, 'enable', '>', 'R1', 'NA', 'NA', 'NA', 'NA', 'NA', "
             "'NA', 0)");
    // The same number as the Qid in the rows above, set before the window is fetched and shown.
    gintCurQId = 7;
    frmsimultor& w = Forms::get<frmsimultor>();
    Forms::show(w);
    TestEnv::settle();
    SimulationConsoleView* console = w.txtsimuconsole;
    press(console, Qt::Key_Return);

    const QString line = "show running-config interface GigabitEthernet0/1\n";
    QString pasted;
    // Whole lines only: at 49 characters each, 21,399 lines fit and make 1,048,551 characters; one
    // more would pass the limit.
    while (pasted.size() + line.size() <= kPasteBytes)
        pasted += line;
    ConsoleFigures f;
    f.lines = int(pasted.count('\n'));
    QGuiApplication::clipboard()->setText(pasted);
    f.paste = Median::Ms(1, [&] {
        QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
        console->repaint();
    });
    // Each pasted line should be a block of its own; fewer blocks than lines means text was lost.
    if (console->document()->blockCount() < f.lines)
        std::abort();
    f.typed = Median::Ms(kKeys, [&] { key(console, 'k'); });
    // A k goes in after each Enter, so the next Enter has text on its line.
    f.enter = Median::Ms(kEnters, [&] { press(console, Qt::Key_Return); }, [&] { key(console, 'k'); });
    Forms::unload(&w);
    TestEnv::settle();
    return f;
}

}  // namespace

// Both measurements share one TestEnv and finish before anything is printed. The targets are only
// text: a slow figure still returns 0, while a wrong text length aborts the run.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    env.addConfiguration();
    const BoxFigures box = measureBox(env);
    const ConsoleFigures console = measureConsole(env);

    std::printf("typing into a fill-in box holding %d characters, drawn after each key, median of %d keys\n",
                SingleLineText::kMaximum, kKeys);
    std::printf("  a key typed (to %d) ms   %7.3f   (target: within 5)\n", SingleLineText::kMaximum, box.typed);
    std::printf("  Backspace ms               %7.3f   (target: within 5)\n", box.erased);
    std::printf("  a key refused ms           %7.3f   (target: within 5)\n", box.refused);
    std::printf("the router-simulation console after a paste of %d lines (%.1f MB)\n", console.lines,
                kPasteBytes / 1048576.0);
    std::printf("  the paste ms               %7.1f\n", console.paste);
    std::printf("  a key after it ms          %7.3f   (target: within 50; median of %d)\n", console.typed, kKeys);
    std::printf("  Enter after it ms          %7.3f   (median of %d)\n", console.enter, kEnters);
    return 0;
}
