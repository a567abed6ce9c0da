// Simlets: the instruction panel, the sub-question buttons, the review display
// and the layout and scroll bars of the three panels.

#include "ExamKit.h"
#include "Module1.h"
#include "SimletQuestion.h"
#include "SubQuestionFixture.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmExam.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace Module1;
using ExamKit::Mode;
using SubQ::Options;
using SubQ::Sub;

namespace {

// build() compares this with the label's caption character for character, so the double space, the
// spelling and the trailing newline all count.
const QString kInstruction =
    "This task involves router simulations. The functionality of this simulation may not match the functionality "
    "of the  actual routers, but you will be able to complete all the tasks with available commands. All necessary "
    "commands are available from privileged mode. Issue necessory show commands to see the configuration of the "
    "particular question.\n";

// The cast is unchecked, so the handler registered under "SML" has to be a SimletQuestion. The
// result is non-const even for a const exam, which lets a test change the handler.
SimletQuestion& Simlet(const frmExam& exam)
{
    return *static_cast<SimletQuestion*>(exam.HandlerFor("SML"));
}

// Checks relations rather than fixed positions, so it holds at design size, while scrolled and
// after a resize. A failing QCOMPARE returns from this helper only; the calling test records the
// failure and carries on.
void checkInstructions(const frmExam& exam, const SimletQuestion& s)
{
    const int width = Twips::width(exam.framsiminst) - 1000;
    QCOMPARE(Twips::width(s.lblsiminstr), width);
    QCOMPARE(Twips::width(s.lblsimletquestion), width);
    QCOMPARE(Twips::top(s.lblsiminstr), Twips::bottom(s.lblsiminstr1) + 100);
    QCOMPARE(Twips::top(s.lblsimletquestion), Twips::bottom(s.lblsiminstr) + 100);
}

// A simlet's first row stands 100 below the text, which starts at the heading's left.
void checkRows(const SubQuestionPanel& p)
{
    QCOMPARE(Twips::left(p.text), Twips::left(p.heading));
    SubQ::CheckRows(p, 100);
}

// Snapshot of vertical positions, for comparing the layout before and after an action. The
// explanation is added only while it is on screen, so a change in its visibility alters the list's
// length and fails the comparison too.
QList<int> tops(const frmExam& exam, const SimletQuestion& s)
{
    const SubQuestionPanel& p = s.sub;
    QList<int> out{Twips::top(s.lblsiminstr1), Twips::top(s.lblsiminstr), Twips::top(s.lblsimletquestion),
                   Twips::top(p.heading), Twips::top(p.text)};
    if (exam.lblsimexpln->isVisible())
        out << Twips::top(exam.lblsimexpln);
    for (QPushButton* b : p.buttons)
        out << Twips::top(b);
    for (int row = 1; row <= p.RowCount(); ++row)
        out << Twips::top(p.Option(row)) << Twips::top(p.answers(row));
    return out;
}

}  // namespace

// QTest runs each private slot as a separate test, and each one builds its own TestEnv and form,
// so none relies on what another leaves behind.
class TestSimlet : public QObject {
    Q_OBJECT
private slots:
    void build();
    void review();
    void layoutAtDesignSize();
    void sidewaysBarOnlyForWideText();
    void scrollingAndBack();
    void resizeRelaysOutUnlessMinimised();
};

void TestSimlet::build()
{
    TestEnv env;
    SubQ::AddSet(env, "SML", 1, 3,
                 {Sub(1, "S", Options(3, {1}), "Which command shows the routes?"), Sub(2, "M", Options(3, {1, 2})),
                  Sub(3, "S", Options(2, {2}))});
    // The ampersand has to come back as plain text in the caption. The data is changed before
    // Open, since the form is built from it there.
    env.exec("UPDATE Simlet_Mqus SET QName = 'Configure R1 & R2, then answer'");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const SimletQuestion& s = Simlet(exam);
    const SubQuestionPanel& p = s.sub;
    // isVisibleTo(&exam) asks whether a widget would show if the form did, so the answer doesn't
    // depend on the window being on screen.
    for (QFrame* f : {exam.framsiminst, exam.Framsimactx, exam.framsimletqus})
        QVERIFY(f->isVisibleTo(&exam));
    QVERIFY(!exam.fraQuestion->isVisibleTo(&exam));
    QCOMPARE(s.lblsiminstr1->Caption(), QString("Simlet"));
    QVERIFY(s.lblsiminstr1->font().bold());
    QCOMPARE(s.lblsiminstr->Caption(), kInstruction);
    QCOMPARE(s.lblsimletquestion->Caption(), QString("Configure R1 & R2, then answer"));
    QVERIFY(!exam.lblsimexpln->isVisibleTo(&exam));
    QCOMPARE(s.cmdsimuexhibit->text(), QString("Exh&ibit"));
    QCOMPARE(p.text->Caption(), QString("Which command shows the routes?"));
    checkInstructions(exam, s);

    // The current sub-question's button is green and the other usable ones are white. With three
    // sub-questions, button 4 has nothing to open, so it is disabled and grey.
    QCOMPARE(VbColor::backColor(p.buttons[1]), VbColor::Value(0x0000FF00));
    for (int k : {2, 3}) {
        QVERIFY(p.buttons[k]->isEnabled());
        QCOMPARE(VbColor::backColor(p.buttons[k]), VbColor::Value(0x00FFFFFF));
    }
    QVERIFY(!p.buttons[4]->isEnabled());
    QCOMPARE(VbColor::backColor(p.buttons[4]), VbColor::Value(0x00C0C0C0));
    QTest::mouseClick(p.buttons[3], Qt::LeftButton);
    QCOMPARE(VbColor::backColor(p.buttons[3]), VbColor::Value(0x0000FF00));
    QCOMPARE(VbColor::backColor(p.buttons[1]), VbColor::Value(0x00FFFFFF));
    // The click also replaced the options: sub-question 3 has two, where sub-question 1 had three.
    QCOMPARE(p.RowCount(), 2);

    // The Exhibit button changes nothing.
    const QList<int> before = tops(exam, s);
    QTest::mouseClick(s.cmdsimuexhibit, Qt::LeftButton);
    QCOMPARE(tops(exam, s), before);
    QCOMPARE(env.msgs().shown.size(), 0);
}

void TestSimlet::review()
{
    TestEnv env;
    SubQ::AddSet(env, "SML", 1, 2, {Sub(1, "S", Options(3, {1})), Sub(2, "M", Options(3, {1, 2}))}, QString("NA"),
                 QString("Use show ip route & compare"));
    // The last argument is the explanation. "NA" here stands for none, which the end of this test
    // relies on when it expects an empty caption.
    SubQ::AddSet(env, "SML", 2, 1, {Sub(1, "S", Options(2, {1}))}, QString("NA"), QString("NA"));
    // These rows put both questions in the saved result, so that Next has a second one to reach.
    // "Index" is quoted because it is an SQL keyword.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1), (2, 2)");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    const SimletQuestion& s = Simlet(exam);
    const SubQuestionPanel& p = s.sub;
    const VbLabel* e = exam.lblsimexpln;
    QVERIFY(e->isVisibleTo(&exam));
    QCOMPARE(e->Caption(), QString("Explanation\nUse show ip route & compare"));
    QCOMPARE(Twips::top(e), Twips::bottom(s.lblsimletquestion) + 100);
    QCOMPARE(Twips::width(e), Twips::width(exam.framsiminst) - 1000);
    // Review locks the answers, but the sub-question buttons stay enabled so that each part can
    // still be opened.
    QVERIFY(!exam.Framsimactx->isEnabled());
    QVERIFY(!s.cmdsimuexhibit->isEnabled());
    QVERIFY(!p.text->isEnabled());
    for (int row = 1; row <= 3; ++row)
        QVERIFY(!p.Option(row)->isEnabled() && !p.answers(row)->isEnabled());
    QVERIFY(p.buttons[1]->isEnabled() && p.buttons[2]->isEnabled());

    // A second layout pass must leave the explanation where the first put it, not push it further
    // down.
    exam.LayoutSimlet();
    QCOMPARE(Twips::top(e), Twips::bottom(s.lblsimletquestion) + 100);
    QCOMPARE(Twips::left(e), 120);

    // Moving to a question without an explanation must clear the text of the previous one.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(e->Caption(), QString());
}

void TestSimlet::layoutAtDesignSize()
{
    TestEnv env;
    SubQ::AddSet(env, "SML", 1, 2, {Sub(1, "M", SubQ::LongOptions(5)), Sub(2, "S", Options(1, {1}))});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const SimletQuestion& s = Simlet(exam);
    const SubQuestionPanel& p = s.sub;
    QCOMPARE(Twips::width(exam.framsiminst), 5055);
    QCOMPARE(Twips::height(exam.framsimletqus), 1935);
    QCOMPARE(Twips::left(exam.Framsimactx), 5040);
    checkInstructions(exam, s);
    // The buttons start at 240 and are 375 high, so they end at 615; the gap of 100 puts the text
    // at 715.
    QCOMPARE(Twips::top(p.text), 240 + 375 + 100);
    checkRows(p);
    QVERIFY(p.bar->isVisibleTo(&exam));
    // This bar's range follows the rows and ends at the bottom of the last answer, whereas the
    // instruction bar below has a fixed maximum.
    QCOMPARE(p.bar->Max(), Twips::bottom(p.answers(5)));
    QVERIFY(exam.VScsiminst->isVisibleTo(&exam));
    QCOMPARE(exam.VScsiminst->Max(), 32767);

    // Built: a short sub-question keeps the bar; the layout hides it.
    exam.cmdsimletqus_Click(2);
    QVERIFY(p.bar->isVisibleTo(&exam));
    exam.LayoutSimlet();
    QVERIFY(!p.bar->isVisibleTo(&exam));
    QCOMPARE(p.bar->Value(), 0);
    checkRows(p);
    // Going back to the long sub-question must restore the bar with the same range as before, so
    // nothing may be left over from the short one.
    exam.cmdsimletqus_Click(1);
    exam.LayoutSimlet();
    QVERIFY(p.bar->isVisibleTo(&exam));
    QCOMPARE(p.bar->Max(), Twips::bottom(p.answers(5)));
    checkInstructions(exam, s);
}

void TestSimlet::sidewaysBarOnlyForWideText()
{
    TestEnv env;
    SubQ::AddSet(env, "SML", 1, 1, {Sub(1, "S", Options(2, {1}))});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    SimletQuestion& s = Simlet(exam);
    VbScrollBar* bar = exam.HScrsimletinst;
    QVERIFY(!bar->isVisibleTo(&exam));

    // Wider than its panel (as a proportional resize can leave it): shown, one page short.
    Twips::setWidth(s.lblsiminstr, 6000);
    s.SetSimletInstScroll(true);
    QVERIFY(bar->isVisibleTo(&exam));
    // The label's right edge is 120 + 6000 = 6120, which makes the maximum 5759.
    QCOMPARE(bar->Max(), 120 + 6000 - 361);
    bar->setValue(700);
    // The bar sets the left edge to minus its value, ignoring the initial 120: 700 gives -700, and
    // 0 gives 0. Only a relayout brings back 120. The question label doesn't move with it.
    QCOMPARE(Twips::left(s.lblsiminstr), -700);
    QCOMPARE(Twips::left(s.lblsimletquestion), 120);
    bar->setValue(0);
    QCOMPARE(Twips::left(s.lblsiminstr), 0);

    // The relayout gives it its width again and hides the bar.
    exam.LayoutSimlet();
    QCOMPARE(Twips::left(s.lblsiminstr), 120);
    QVERIFY(!bar->isVisibleTo(&exam));
}

void TestSimlet::scrollingAndBack()
{
    // The second pass repeats the scrolling in review, where the explanation must move along with
    // the instructions.
    for (const bool review : {false, true}) {
        TestEnv env;
        SubQ::AddSet(env, "SML", 1, 1, {Sub(1, "S", SubQ::LongOptions(5))});
        env.exec("UPDATE Simlet_Mqus SET QName = ?", {ExamKit::LongText(120)});
        if (review)
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
        frmExam& exam = ExamKit::Open(env, review ? Mode::SavedResult : Mode::Learn);
        const SimletQuestion& s = Simlet(exam);
        const SubQuestionPanel& p = s.sub;
        const QList<int> before = tops(exam, s);
        const int titleTop = Twips::top(s.lblsiminstr1);

        exam.VScsiminst->setValue(900);
        QCOMPARE(Twips::top(s.lblsiminstr1), titleTop - 900);
        checkInstructions(exam, s);
        if (review)
            QCOMPARE(Twips::top(exam.lblsimexpln), Twips::bottom(s.lblsimletquestion) + 100);
        exam.VScsimletqus->setValue(720);
        // Positions may go negative: the heading lands at -480 and the text at -5, with the
        // spacing between rows unchanged.
        QCOMPARE(Twips::top(p.heading), 240 - 720);
        QCOMPARE(Twips::top(p.buttons[2]), 240 - 720);
        QCOMPARE(Twips::top(p.text), 715 - 720);
        checkRows(p);

        exam.VScsiminst->setValue(0);
        exam.VScsimletqus->setValue(0);
        // Returning both bars to 0 must restore every position exactly, so scrolling may not build
        // up an offset.
        QCOMPARE(tops(exam, s), before);
    }
}

void TestSimlet::resizeRelaysOutUnlessMinimised()
{
    TestEnv env;
    SubQ::AddSet(env, "SML", 1, 1, {Sub(1, "S", SubQ::LongOptions(3))});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    const SimletQuestion& s = Simlet(exam);
    const SubQuestionPanel& p = s.sub;
    const int instructionHeight = Twips::height(s.lblsiminstr);

    // Only the width grows, so the wider instruction label wraps into fewer lines and must get
    // shorter.
    exam.resize(exam.width() * 3 / 2, exam.height());
    TestEnv::settle();
    checkInstructions(exam, s);
    QVERIFY(Twips::height(s.lblsiminstr) < instructionHeight);
    QCOMPARE(Twips::top(p.text), Twips::bottom(p.buttons[1]) + 100);
    checkRows(p);

    // Taken after the widening, so it is the current layout that a LayoutSimlet call on the
    // minimised form must leave untouched.
    const QRect label = Twips::geometry(p.answers(2));
    exam.setWindowStateValue(VbForm::vbMinimized);
    TestEnv::settle();
    exam.LayoutSimlet();
    QCOMPARE(Twips::geometry(p.answers(2)), label);
}

// The moc include is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSimlet)
#include "tst_simlet.moc"
