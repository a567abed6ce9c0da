// The exam window's text size: Options > Text Size > Increase Font and
// Decrease Font, the stored size, and what a step does to the question on screen.

#include "ChoiceQuestion.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "SimletQuestion.h"
#include "SubQuestionFixture.h"
#include "TestBase.h"
#include "TestletQuestion.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmExam.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Module1;
using ExamKit::Mode;
using SubQ::Options;
using SubQ::Sub;

namespace {

// The update has no WHERE clause, so it sets every row of the table; on an empty table it changes
// nothing.
void setStored(const TestEnv& env, int size)
{
    env.exec("UPDATE user_font SET font_size = ?", {size});
}

// toInt gives 0 for a null or non-numeric value, a size that no test here expects, so a lost value
// fails the comparison.
int stored(const TestEnv& env)
{
    return env.scalar("SELECT font_size FROM user_font").toInt();
}

// The lookup goes by object name and type, so the names used in the tests must match those set on
// the form; findChild returns null when nothing fits.
QAction* item(const frmExam& exam, const char* name)
{
    return exam.findChild<QAction*>(name);
}

// Qt reports -1 here for a font sized in pixels, so comparing with a point size also checks that
// the size was set in points.
double points(const QWidget* w)
{
    return w->font().pointSizeF();
}

// Every control of the question on screen that takes the text size.
QList<QWidget*> sizedControls(const frmExam& exam)
{
    QList<QWidget*> out;
    // Testlet and simlet questions share this panel, so its controls are gathered in one place.
    // Rows count from 1, and each adds both its option control and its answer label.
    auto addPanel = [&](const SubQuestionPanel& p) {
        out << p.heading << p.text;
        for (QPushButton* b : p.buttons)
            out << b;
        for (int row = 1; row <= p.RowCount(); ++row)
            out << p.Option(row) << p.answers(row);
    };
    if (exam.strQuestType == "S" || exam.strQuestType == "M") {
        out << exam.lblQuest(1);
        for (int row = 1; row <= exam.intAnsLbls; ++row) {
            out << exam.lblAnswers(row);
            // The cast gives both branches of the conditional one pointer type; the other control
            // then converts to QWidget by itself.
            out << (exam.strQuestType == "S" ? static_cast<QWidget*>(exam.optAnswer(row)) : exam.chkAnswer(row));
        }
        if (frmExam::InReviewMode())
            out << exam.lblexplninrev(0);
    } else if (exam.strQuestType == "TL") {
        // The cast is unchecked and relies on strQuestType having just been compared, so the type
        // string and the handler asked for must stay in step.
        const auto& t = *static_cast<TestletQuestion*>(exam.HandlerFor("TL"));
        out << t.lblscqu << t.lblscqu1;
        addPanel(t.sub);
        if (frmExam::InReviewMode())
            out << exam.lbltestletexpln;
    } else if (exam.strQuestType == "SML") {
        const auto& s = *static_cast<SimletQuestion*>(exam.HandlerFor("SML"));
        // The explanation label is listed outside review mode too, unlike in the other branches,
        // so it has to follow the text size in both modes.
        out << s.lblsiminstr1 << s.lblsiminstr << s.lblsimletquestion << exam.lblsimexpln;
        addPanel(s.sub);
    }
    // A type without a branch, such as SIM, gives an empty list. A caller that loops over the
    // result must rule that out, or its checks pass without looking at anything.
    return out;
}

// The rows stand where the layouts put them at the present label heights.
void checkStacked(const frmExam& exam)
{
    if (exam.strQuestType == "S" || exam.strQuestType == "M") {
        for (int row = 1; row <= exam.intAnsLbls; ++row) {
            // The first answer stands 170 below the question and each later one 100 below the
            // answer before it. With the question ending at 1000, row 1 starts at 1170; if that
            // row ends at 1500, row 2 starts at 1600. Reading the bottoms afresh makes the check
            // follow the current heights.
            const int top = row == 1 ? Twips::bottom(exam.lblQuest(1)) + 170 : Twips::bottom(exam.lblAnswers(row - 1)) + 100;
            QCOMPARE(Twips::top(exam.lblAnswers(row)), top);
        }
        return;
    }
    const SubQuestionPanel& p = SubQ::Panel(exam, exam.strQuestType);
    // Only the gap between the text and the first row depends on the type; later rows are 200
    // apart in both.
    const int first = exam.strQuestType == "TL" ? 200 : 100;
    QCOMPARE(Twips::top(p.text), Twips::bottom(p.buttons[1]) + 100);
    for (int row = 1; row <= p.RowCount(); ++row) {
        const int top = row == 1 ? Twips::bottom(p.text) + first : Twips::bottom(p.answers(row - 1)) + 200;
        QCOMPARE(Twips::top(p.answers(row)), top);
        // The option control and its answer label share one top, so a step that moves only one of
        // them fails here.
        QCOMPARE(Twips::top(p.Option(row)), top);
    }
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row of its _data partner where there is
// one. Each run builds its own TestEnv, and the stored size has to be written before the exam
// window opens.
class TestTextSize : public QObject {
    Q_OBJECT
private slots:
    void menu();
    void steps_data();
    void steps();
    void shortcuts_data();
    void shortcuts();
    void storedSizeHoldsForNextQuestionsWindowsAndUsers();
    void emptyStoreStartsAt11AndGetsItsRow();
    void failedStoreChangesNothing();
    void oneStepResizesTheQuestionOnScreen_data();
    void oneStepResizesTheQuestionOnScreen();
};

void TestTextSize::menu()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    auto* options = exam.findChild<QMenu*>("mnuOptions");
    QVERIFY(options && options->menuAction()->isVisible());
    QCOMPARE(options->title(), QString("&Options"));
    auto* size = exam.findChild<QMenu*>("mnuTxtSize");
    QVERIFY(size);
    QCOMPARE(size->title(), QString("Text Si&ze"));
    // A submenu hangs in its parent through its menuAction, so finding that action among the
    // parent's shows the nesting.
    QVERIFY(options->actions().contains(size->menuAction()));
    QCOMPARE(item(exam, "mnuIncFont")->text(), QString("Increase Font"));
    QCOMPARE(item(exam, "mnuIncFont")->shortcut(), QKeySequence("Ctrl+I"));
    QCOMPARE(item(exam, "mnuDecFont")->text(), QString("Decrease Font"));
    QCOMPARE(item(exam, "mnuDecFont")->shortcut(), QKeySequence("Ctrl+D"));
    QVERIFY(size->actions().contains(item(exam, "mnuIncFont")));
    QVERIFY(size->actions().contains(item(exam, "mnuDecFont")));
}

// Each row gives the stored size, the direction of the step, the size expected afterwards and the
// state of both items. For example, 12 down gives 11, the lowest size, so Decrease goes off while
// Increase stays on.
void TestTextSize::steps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("increase");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("increaseEnabled");
    QTest::addColumn<bool>("decreaseEnabled");
    QTest::newRow("12 down") << 12 << false << 11 << true << false;
    QTest::newRow("14 up") << 14 << true << 15 << false << true;
    QTest::newRow("13 up") << 13 << true << 14 << true << true;
    QTest::newRow("13 down") << 13 << false << 12 << true << true;
    QTest::newRow("15 down") << 15 << false << 14 << true << true;
    QTest::newRow("11 up") << 11 << true << 12 << true << true;
    // A size above the range is stepped from where it is and not pulled back to 15: 17 up gives 18
    // and turns Increase off, while 17 down gives 16 with both items on.
    QTest::newRow("stored 17 up") << 17 << true << 18 << false << true;
    QTest::newRow("stored 17 down") << 17 << false << 16 << true << true;
}

void TestTextSize::steps()
{
    QFETCH(int, start);
    QFETCH(bool, increase);
    QFETCH(int, size);
    QFETCH(bool, increaseEnabled);
    QFETCH(bool, decreaseEnabled);
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    env.addConfiguration();
    setStored(env, start);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(exam.mintFontSize, start);
    // A size outside the range is used as it stands, both items enabled.
    if (start > 11 && start < 15) {
        // Only starts strictly between the limits are checked, so the rows starting at 11, 15 and
        // 17 skip this.
        QVERIFY(item(exam, "mnuIncFont")->isEnabled());
        QVERIFY(item(exam, "mnuDecFont")->isEnabled());
    }
    // trigger does nothing on a disabled action, so each row must step in a direction that is
    // still open at its start size.
    item(exam, increase ? "mnuIncFont" : "mnuDecFont")->trigger();
    QCOMPARE(exam.mintFontSize, size);
    QCOMPARE(stored(env), size);
    QCOMPARE(item(exam, "mnuIncFont")->isEnabled(), increaseEnabled);
    QCOMPARE(item(exam, "mnuDecFont")->isEnabled(), decreaseEnabled);
    QCOMPARE(env.msgs().shown.size(), 0);
}

void TestTextSize::shortcuts_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("size");
    QTest::newRow("Ctrl+D at 12") << 12 << int(Qt::Key_D) << 11;
    QTest::newRow("Ctrl+D at 11") << 11 << int(Qt::Key_D) << 11;
    QTest::newRow("Ctrl+I at 14") << 14 << int(Qt::Key_I) << 15;
    QTest::newRow("Ctrl+I at 15") << 15 << int(Qt::Key_I) << 15;
}

void TestTextSize::shortcuts()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, size);
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    env.addConfiguration();
    setStored(env, start);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.activateWindow();
    // Qt matches shortcuts only in an active window, so the key press has to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    const double before = points(exam.lblQuest(1));
    QTest::keyClick(&exam, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(exam.mintFontSize, size);
    QCOMPARE(stored(env), size);
    // The expected change is the difference of the sizes: 12 to 11 takes one point off, and 15 to
    // 15 leaves the label as it was.
    QCOMPARE(points(exam.lblQuest(1)), before + (size - start));
    QCOMPARE(env.msgs().shown.size(), 0);
}

void TestTextSize::storedSizeHoldsForNextQuestionsWindowsAndUsers()
{
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    env.addConfiguration();
    setStored(env, 12);
    gstrUserName = "anna";
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    item(exam, "mnuIncFont")->trigger();
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // This confirms that the second question is showing, so the sizes below belong to a question
    // loaded after the step and not to one resized by it.
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(points(exam.lblQuest(1)), 13.0);
    QCOMPARE(points(exam.lblAnswers(1)), 13.0);

    // A new window, for another user.
    Forms::discardAll();
    TestEnv::settle();
    gstrUserName = "ben";
    frmExam& again = ExamKit::Open(env, Mode::Learn);
    // The step made under the first name took 12 to 13, and the second name gets 13 too, so the
    // size is shared and not kept for each user.
    QCOMPARE(again.mintFontSize, 13);
    QCOMPARE(points(again.lblQuest(1)), 13.0);
}

void TestTextSize::emptyStoreStartsAt11AndGetsItsRow()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    env.addConfiguration();
    // The delete comes after the configuration is added and before the window opens, so the window
    // finds no stored size.
    env.exec("DELETE FROM user_font");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(exam.mintFontSize, 11);
    QVERIFY(!item(exam, "mnuDecFont")->isEnabled());
    item(exam, "mnuIncFont")->trigger();
    // An update alone would leave the table empty, so the step has to insert the missing row, and
    // exactly one.
    QCOMPARE(env.count("user_font"), 1);
    QCOMPARE(stored(env), 12);
}

void TestTextSize::failedStoreChangesNothing()
{
    TestEnv env;
    SubQ::AddSet(env, "TL", 1, 1, {Sub(1, "S", Options(3, {1}))});
    env.addConfiguration();
    setStored(env, 13);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // The trigger is created after setStored and Open, so only the steps meet it. RAISE(ABORT)
    // makes the update fail with a text that must turn up in the message shown.
    env.exec("CREATE TRIGGER font_locked BEFORE UPDATE ON user_font BEGIN SELECT RAISE(ABORT, 'font locked'); END");
    const QList<QWidget*> controls = sizedControls(exam);
    for (const char* name : {"mnuIncFont", "mnuDecFont"}) {
        // Clearing the messages lets each direction be held to exactly one message.
        env.msgs().clear();
        item(exam, name)->trigger();
        QCOMPARE(env.msgs().shown.size(), 1);
        QVERIFY2(env.msgs().prompts().first().contains(" - ") &&
                     env.msgs().prompts().first().contains("font locked"),
                 qPrintable(env.msgs().prompts().first()));
        // 13 is open in both directions, so an unchanged size comes from the failed store and not
        // from a limit.
        QCOMPARE(exam.mintFontSize, 13);
        QVERIFY(item(exam, "mnuIncFont")->isEnabled() && item(exam, "mnuDecFont")->isEnabled());
        for (const QWidget* w : controls)
            QCOMPARE(points(w), 13.0);
    }
    QCOMPARE(stored(env), 13);
}

void TestTextSize::oneStepResizesTheQuestionOnScreen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("review");
    QTest::newRow("S") << "S" << false;
    QTest::newRow("M in review") << "M" << true;
    QTest::newRow("TL") << "TL" << false;
    QTest::newRow("TL in review") << "TL" << true;
    QTest::newRow("SML") << "SML" << false;
    QTest::newRow("SML in review") << "SML" << true;
    // SIM is the exception: the step is stored but the question on screen keeps its size.
    QTest::newRow("SIM") << "SIM" << false;
}

void TestTextSize::oneStepResizesTheQuestionOnScreen()
{
    QFETCH(QString, type);
    QFETCH(bool, review);
    TestEnv env;
    // The text is long enough to wrap, so a larger font can change the label heights and the rows
    // below have to move.
    const QString words = "A longer text that wraps over more than one line once the letters grow a little more";
    if (type == "TL" || type == "SML") {
        SubQ::AddSet(env, type, 1, 2, {Sub(1, "S", {{words, true}, {words, false}, {words, false}}),
                                       Sub(2, "M", Options(2, {1}))});
    } else {
        env.addChoiceQuestions(1, 1, type);
        env.exec("UPDATE Answers SET Answer = ?", {words});
    }
    env.addConfiguration();
    setStored(env, 12);
    if (review) {
        // A saved result is opened from rows that already exist, so the question and its answers
        // are placed by hand, each answer at its own stored index.
        env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
        env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) SELECT \"Index\", \"Index\", QId FROM Answers");
    }
    frmExam& exam = ExamKit::Open(env, review ? Mode::SavedResult : Mode::Learn);
    QCOMPARE(exam.strQuestType, type);
    // The controls are collected before the step, so the checks cover the same widgets throughout;
    // a step must resize them in place.
    const QList<QWidget*> controls = sizedControls(exam);
    item(exam, "mnuIncFont")->trigger();
    QCOMPARE(stored(env), 13);
    if (type == "SIM") {
        QCOMPARE(points(exam.lblQuest(1)), 12.0);  // until the next question
        return;
    }
    // Without this an empty list would let the loops below pass unchecked.
    QVERIFY(!controls.isEmpty());
    for (const QWidget* w : controls)
        QVERIFY2(points(w) == 13.0, qPrintable(w->objectName() + " " + QString::number(points(w))));
    checkStacked(exam);
    // Stepping back to 12 checks that the rows also close up again when the labels shrink.
    item(exam, "mnuDecFont")->trigger();
    for (const QWidget* w : controls)
        QVERIFY2(points(w) == 12.0, qPrintable(w->objectName()));
    checkStacked(exam);
}

QTEST_MAIN(TestTextSize)
#include "tst_textsize.moc"
