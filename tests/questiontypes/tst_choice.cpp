// Single- and multiple-choice questions: building in the drawn option order,
// saving and judging, Show Ans and Reset, the review display, and the layout,
// scrolling and text size of the rows.

#include "AnswerJudge.h"
#include "ChoiceQuestion.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbScrollBar.h"
#include "frmExam.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace Module1;
using ExamKit::Mode;

namespace {

// The figures of the choice layout, in twips, as the exam window's design gives them.
constexpr int kFirstRowGap = 170;             // question label to the first row
// The gap is measured from the bottom of the answer label, so a long answer that wraps pushes the
// rows under it further down.
constexpr int kRowGap = 100;                  // answer label to the next row
constexpr int kLabelGap = 50;                 // option control to its answer label
constexpr int kAnswerMargin = 2500;           // answer label = frame width less this
constexpr int kQuestionMargin = 1860;         // question and explanation label = frame width less this
constexpr int kExplanationGap = 100;          // last answer to the explanation, when built
constexpr int kExplanationRelayoutGap = 200;  // the same after a scroll, resize or text size
// 480 - 240 gives 240 twips. resizeRelaysOutAndScrollsBack adds this to the question label's left
// to get the place of the tick box after a resize.
constexpr int kButtonIndent = 480 - 240;      // option template's left less the question label's
// clampsTallContent expects the bar's Max to stop here although the last answer label ends further
// down.
constexpr int kLargestScroll = 32767;         // 16-bit scroll range

// Question 1 with options 1..4 ("Option 1.1".."Option 1.4", option 2 correct),
// shown in the order 4, 2, 1, 3, its AnsIds rows stored out of order.
void scrambledOrder(const TestEnv& env)
{
    // The old rows go first, so that the four new ones are the whole order of question 1. Sorted
    // by Index, AnsId reads 4, 2, 1, 3. Taken in the order of insertion it would read 1, 4, 3, 2,
    // so code that forgets to sort shows the wrong texts.
    env.exec("DELETE FROM AnsIds WHERE Qid = 1");
    env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (3, 1, 1), (1, 4, 1), (4, 3, 1), (2, 2, 1)");
}

// Takes the question on screen down and builds qid from the database again, which is how a test
// makes rows it changed after Open show up. ClearQuesControls is given the type still on screen,
// so it has to run before DispQuestNOpts builds the new question.
void redisplay(frmExam& exam, int qid, int index = 1)
{
    exam.ClearQuesControls(exam.strQuestType);
    exam.mintCurQuesInd = index;
    exam.DispQuestNOpts(qid);
}

// The option button of a row in a single-choice question, its tick box in any other type. The cast
// gives both arms of the conditional one common type. Rows count from 1, since index 0 of both
// arrays is the hidden template.
QAbstractButton* button(const frmExam& exam, int row)
{
    return exam.strQuestType == "S" ? static_cast<QAbstractButton*>(exam.optAnswer(row)) : exam.chkAnswer(row);
}

// The layout relations every placement of the rows keeps.
void checkStacking(const frmExam& exam)
{
    // Works from where the labels stand now and not from fixed positions, so it holds for any
    // wrapping, font size, window width or scroll value. If the question label ends at 1000, row 1
    // must start at 1170; if the answer label of row 1 then ends at 1500, row 2 must start at
    // 1600.
    const VbLabel* q = exam.lblQuest(1);
    for (int row = 1; row <= exam.intAnsLbls; ++row) {
        const QAbstractButton* b = button(exam, row);
        const VbLabel* l = exam.lblAnswers(row);
        const int expectedTop =
            row == 1 ? Twips::bottom(q) + kFirstRowGap : Twips::bottom(exam.lblAnswers(row - 1)) + kRowGap;
        // A failing QCOMPARE returns from this helper alone. The calling test is marked as failed
        // but runs on after the call.
        QCOMPARE(Twips::top(b), expectedTop);
        QCOMPARE(Twips::top(l), expectedTop);
        QCOMPARE(Twips::left(l), Twips::right(b) + kLabelGap);
        QCOMPARE(Twips::width(l), Twips::width(exam.fraQuestion) - kAnswerMargin);
    }
}

}  // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without that
// ending, which then runs once per table row. Apart from judge, which needs no window, the tests
// declare a TestEnv of their own, put the questions in and open the exam through ExamKit, so the
// database rows of one test do not reach the next.
class TestChoice : public QObject {
    Q_OBJECT
private slots:
    void optionsFollowTheDrawnOrder();
    void judge_data();
    void judge();
    void saveJudgesAndMarksAttempted_data();
    void saveJudgesAndMarksAttempted();
    void showAnsWithOptionsStoredOutOfOrder_data();
    void showAnsWithOptionsStoredOutOfOrder();
    void goneOptionIsNotCounted_data();
    void goneOptionIsNotCounted();
    void choiceChangedWhileShownStays_data();
    void choiceChangedWhileShownStays();
    void showThenNextSavesTheShownAnswer();
    void resetClearsTheScreenOnly();
    void savedResultReview();
    void afterGradingReview();
    void flashCardNoteInReview();
    void layoutAtDesignSize();
    void ampersandShowsAsWritten();
    void scrollBarFollowsTheContent();
    void resizeRelaysOutAndScrollsBack();
    void textSizeRestacksRows();
    void clampsTallContent();
};

// Checks both directions of the mapping between rows and options: from the stored order to the
// screen, and from the chosen row to the stored number and back.
void TestChoice::optionsFollowTheDrawnOrder()
{
    TestEnv env;
    // The second question gives Next a place to go, so that Previous can come back and rebuild
    // question 1 from what was stored.
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Open has already built question 1 by now. The new order shows only after the redisplay that
    // follows.
    scrambledOrder(env);
    redisplay(exam, 1);
    QCOMPARE(ExamKit::AnswerTexts(exam), (QStringList{"Option 1.4", "Option 1.2", "Option 1.1", "Option 1.3"}));
    // Element 0 belongs to no row, so the list can be indexed by row number: row 1 holds option 4
    // and row 3 holds option 1.
    QCOMPARE(exam.mintOptAnsIndex, (QList<int>{0, 4, 2, 1, 3}));

    // The stored answer is the option's number, not its row.
    exam.optAnswer(1)->setValue(true);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Row 1 shows option 4, so 4 is stored. Storing the row would give 1.
    QCOMPARE(env.scalar("SELECT group_concat(Answer) FROM AnsSelected WHERE QId = 1").toString(), QString("4"));
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(gintCurQId, 1);
    // The stored 4 has to be turned back into row 1 through the same order.
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{1});
    QCOMPARE(VbColor::backColor(exam.lblAnswers(1)), VbColor::vbWindowBackground);  // no colour outside review
}

// Both lists hold option numbers and are compared as sets: 3, 1 against 1, 3 is right. One option
// missing or one too many makes the whole answer wrong; there is no partial credit.
void TestChoice::judge_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QList<int>>("correct");
    QTest::addColumn<bool>("right");
    QTest::newRow("single right") << QList<int>{2} << QList<int>{2} << true;
    QTest::newRow("single wrong") << QList<int>{1} << QList<int>{2} << false;
    QTest::newRow("multiple exact") << QList<int>{3, 1} << QList<int>{1, 3} << true;
    QTest::newRow("multiple, one missing") << QList<int>{1} << QList<int>{1, 3} << false;
    QTest::newRow("multiple, one extra") << QList<int>{1, 2, 3} << QList<int>{1, 3} << false;
    QTest::newRow("every option chosen") << QList<int>{1, 2, 3, 4} << QList<int>{1, 3} << false;
    QTest::newRow("nothing chosen") << QList<int>{} << QList<int>{2} << false;
    QTest::newRow("no correct option") << QList<int>{1} << QList<int>{} << false;
    // Two empty lists are equal, yet the result must be false. A plain comparison of the lists
    // would not be enough; the rule also needs at least one correct option.
    QTest::newRow("no correct option, nothing chosen") << QList<int>{} << QList<int>{} << false;
}

void TestChoice::judge()
{
    QFETCH(QList<int>, chosen);
    QFETCH(QList<int>, correct);
    QFETCH(bool, right);
    QCOMPARE(AnswerJudge::IsChoiceRight(chosen, correct), right);
}

// The rows clicked, then the two QuestIds flags expected after Next. An empty answer gives
// Incorrect 1 but Attempted 0, so a skipped question counts as wrong without counting as tried.
// Option 2 is correct in S, options 1 and 2 in M.
void TestChoice::saveJudgesAndMarksAttempted_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("incorrect");
    QTest::addColumn<int>("attempted");
    QTest::newRow("S right") << "S" << QList<int>{2} << 0 << 1;
    QTest::newRow("S wrong") << "S" << QList<int>{3} << 1 << 1;
    QTest::newRow("S nothing") << "S" << QList<int>{} << 1 << 0;
    QTest::newRow("M exact") << "M" << QList<int>{1, 2} << 0 << 1;
    QTest::newRow("M extra") << "M" << QList<int>{1, 2, 4} << 1 << 1;
    QTest::newRow("M missing") << "M" << QList<int>{2} << 1 << 1;
    QTest::newRow("M nothing") << "M" << QList<int>{} << 1 << 0;
}

void TestChoice::saveJudgesAndMarksAttempted()
{
    QFETCH(QString, type);
    QFETCH(QList<int>, rows);
    QFETCH(int, incorrect);
    QFETCH(int, attempted);
    TestEnv env;
    env.addChoiceQuestions(1, 2, type);
    // Option 2 is correct from the start. Adding option 1 makes the exact answer need two ticks,
    // so that one missing and one extra can be told apart.
    if (type == "M")
        env.exec("UPDATE Answers SET CorrectAns = 1 WHERE QId = 1 AND \"Index\" IN (1, 2)");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // The order is not scrambled here; the expected flags rely on row n showing option n.
    for (int row : rows)
        QTest::mouseClick(exam.lblAnswers(row), Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // One AnsSelected row is stored per chosen option, and none for an empty choice.
    QCOMPARE(env.count("AnsSelected", "QId = 1"), rows.size());
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), incorrect);
    QCOMPARE(env.scalar("SELECT Attempted FROM QuestIds WHERE QId = 1").toInt(), attempted);
}

void TestChoice::showAnsWithOptionsStoredOutOfOrder_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("S") << "S";
    QTest::newRow("M") << "M";
}

void TestChoice::showAnsWithOptionsStoredOutOfOrder()
{
    QFETCH(QString, type);
    TestEnv env;
    env.addChoiceQuestions(1, 1, type);
    // Options 2 and 3 are correct in M, which the scrambled order puts in rows 2 and 4, not next
    // to each other.
    if (type == "M")
        env.exec("UPDATE Answers SET CorrectAns = 1 WHERE QId = 1 AND \"Index\" = 3");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    scrambledOrder(env);
    redisplay(exam, 1);
    // Shown order 4, 2, 1, 3: option 2 is row 2, option 3 row 4. The candidate chose row 3.
    QTest::mouseClick(exam.lblAnswers(3), Qt::LeftButton);

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    const QList<int> correctRows = type == "S" ? QList<int>{2} : QList<int>{2, 4};
    for (int row : correctRows)
        QCOMPARE(VbColor::backColor(exam.lblAnswers(row)), VbColor::kLightGreen);
    // In S only one button can carry the mark, so showing option 2 takes it away from row 3. In M
    // the candidate's tick in row 3 stays beside the two shown ones, and it is the colour that
    // tells the correct rows apart.
    const QList<int> chosenRows = type == "S" ? QList<int>{2} : QList<int>{2, 3, 4};
    QCOMPARE(ExamKit::ChosenRows(exam), chosenRows);

    // Off again: the correct answer goes, the candidate's choice comes back.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // In S the mark had moved to row 2, so the candidate's row 3 can only come back from what was
    // remembered when Show Ans went on.
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{3});
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(VbColor::backColor(exam.lblAnswers(row)), VbColor::vbWindowBackground);
}

// The correct rows are marked on two paths, by the Show Ans button and by opening a saved result.
// Both have to skip an option whose row is gone.
void TestChoice::goneOptionIsNotCounted_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("savedResult");
    QTest::newRow("S, Show Ans") << "S" << false;
    QTest::newRow("M, Show Ans") << "M" << false;
    QTest::newRow("S, saved result") << "S" << true;
    QTest::newRow("M, saved result") << "M" << true;
}

void TestChoice::goneOptionIsNotCounted()
{
    QFETCH(QString, type);
    QFETCH(bool, savedResult);
    TestEnv env;
    env.addChoiceQuestions(1, 1, type);
    if (type == "M")
        env.exec("UPDATE Answers SET CorrectAns = 1 WHERE QId = 1 AND \"Index\" = 4");
    // Option 1 was drawn first, and its row left the bank afterwards.
    const auto dropFirstOption = [&] { env.exec("DELETE FROM Answers WHERE QId = 1 AND \"Index\" = 1"); };
    // A pointer, because the two branches open the exam at different moments and a reference could
    // not be bound later.
    frmExam* exam = nullptr;
    if (savedResult) {
        env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
        // Index 1 goes on naming option 1 after its Answers row is deleted, so the stored order
        // has four entries for three options that still exist.
        env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 1), (4, 4, 1)");
        dropFirstOption();
        exam = &ExamKit::Open(env, Mode::SavedResult);
    } else {
        // In this branch the option must still be there while Open draws the order. It is dropped
        // afterwards, and the redisplay meets the entry that leads nowhere.
        exam = &ExamKit::Open(env, Mode::Learn);
        dropFirstOption();
        redisplay(*exam, 1);
        QTest::mouseClick(exam->cmdShowAns, Qt::LeftButton);
    }
    // Rows on screen: options 2, 3 and 4.
    QCOMPARE(ExamKit::AnswerTexts(*exam), (QStringList{"Option 1.2", "Option 1.3", "Option 1.4"}));
    // The rows close up: option 2 is row 1, option 3 row 2 and option 4 row 3. Correct options 2
    // and 4 are therefore rows 1 and 3. Counting the gone option would shift the green to rows 2
    // and 4.
    const QList<int> correctRows = type == "S" ? QList<int>{1} : QList<int>{1, 3};
    QCOMPARE(ExamKit::ChosenRows(*exam), correctRows);
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(VbColor::backColor(exam->lblAnswers(row)),
                 correctRows.contains(row) ? VbColor::kLightGreen : VbColor::vbWindowBackground);
}

void TestChoice::choiceChangedWhileShownStays_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<int>>("before");      // rows the candidate chose
    QTest::addColumn<QList<int>>("clickedWhileShown");
    QTest::addColumn<QString>("how");            // what the candidate presses while shown
    QTest::addColumn<QList<int>>("after");       // rows chosen once Show Ans is off
    // Option 2 is correct (row 2); in M also option 4. A single choice made
    // while shown stands whole; in a multiple choice each option the candidate
    // changed keeps its state and every other option gets the candidate's back.
    QTest::newRow("S, untouched") << "S" << QList<int>{1} << QList<int>{} << "text" << QList<int>{1};
    QTest::newRow("S, other option chosen") << "S" << QList<int>{1} << QList<int>{3} << "text" << QList<int>{3};
    // Row 2 already carries the mark of the shown answer, so this click changes nothing on screen.
    // It must still count as the candidate's own choice and outlast Show Ans.
    QTest::newRow("S, nothing chosen, then the shown one chosen") << "S" << QList<int>{} << QList<int>{2} << "text"
                                                                  << QList<int>{2};
    QTest::newRow("M, untouched") << "M" << QList<int>{1} << QList<int>{} << "text" << QList<int>{1};
    QTest::newRow("M, one more ticked") << "M" << QList<int>{1} << QList<int>{3} << "text" << QList<int>{1, 3};
    // Rows 2 and 4 are shown. Row 4 was changed and keeps its unticked state; row 2 was not and
    // goes back to unticked; row 1 is the candidate's.
    QTest::newRow("M, a shown one unticked") << "M" << QList<int>{1} << QList<int>{4} << "text" << QList<int>{1};
    // After two clicks row 4 looks as it did when shown, yet it was changed and so stays ticked,
    // while row 2 goes. Comparing the ticks before and after would miss this; the click itself has
    // to be noted.
    QTest::newRow("M, a shown one unticked and ticked again") << "M" << QList<int>{1} << QList<int>{4, 4} << "text"
                                                              << QList<int>{1, 4};
    QTest::newRow("M, the candidate's own unticked") << "M" << QList<int>{1, 3} << QList<int>{1} << "text"
                                                     << QList<int>{3};
    // The option's own round button or tick box counts as much as its text,
    // pressed with the mouse or with Space.
    QTest::newRow("S, other option's button clicked") << "S" << QList<int>{1} << QList<int>{3} << "button"
                                                      << QList<int>{3};
    QTest::newRow("S, other option's button, Space") << "S" << QList<int>{1} << QList<int>{3} << "Space"
                                                     << QList<int>{3};
    QTest::newRow("M, one more ticked in its box") << "M" << QList<int>{1} << QList<int>{3} << "button"
                                                   << QList<int>{1, 3};
    QTest::newRow("M, one more ticked with Space") << "M" << QList<int>{1} << QList<int>{3} << "Space"
                                                   << QList<int>{1, 3};
    QTest::newRow("M, the candidate's own unticked in its box") << "M" << QList<int>{1, 3} << QList<int>{1}
                                                                << "button" << QList<int>{3};
}

void TestChoice::choiceChangedWhileShownStays()
{
    QFETCH(QString, type);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, clickedWhileShown);
    QFETCH(QString, how);
    QFETCH(QList<int>, after);
    TestEnv env;
    env.addChoiceQuestions(1, 1, type);
    if (type == "M")
        env.exec("UPDATE Answers SET CorrectAns = 1 WHERE QId = 1 AND \"Index\" = 4");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    for (int row : before)
        QTest::mouseClick(exam.lblAnswers(row), Qt::LeftButton);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The same row can appear twice in the list, and the clicks are made in list order.
    for (int row : clickedWhileShown) {
        if (how == "text") {
            QTest::mouseClick(exam.lblAnswers(row), Qt::LeftButton);
        } else if (how == "button") {
            QTest::mouseClick(button(exam, row), Qt::LeftButton);
        } else {
            // Focus comes first, given as the Tab key would give it, so that Space finds the
            // control in the state a keyboard user meets.
            button(exam, row)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button(exam, row), Qt::Key_Space);
        }
    }
    // This second click turns Show Ans off. It is the moment when the options changed meanwhile
    // are merged with the remembered ones.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);

    QCOMPARE(ExamKit::ChosenRows(exam), after);
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(VbColor::backColor(exam.lblAnswers(row)), VbColor::vbWindowBackground);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);  // at the last question: stored, shown again
    QCOMPARE(ExamKit::ChosenRows(exam), after);
}

// Next takes the screen as it stands. Row 4 was the candidate's, but the shown option 2 is what is
// stored, and the question then counts as right.
void TestChoice::showThenNextSavesTheShownAnswer()
{
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QTest::mouseClick(exam.lblAnswers(4), Qt::LeftButton);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.scalar("SELECT group_concat(Answer) FROM AnsSelected WHERE QId = 1").toString(), QString("2"));
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), 0);
}

void TestChoice::resetClearsTheScreenOnly()
{
    // A new TestEnv in each round lets M start with an empty AnsSelected, so the unfiltered
    // queries below see one question's rows only.
    for (const char* type : {"S", "M"}) {
        TestEnv env;
        env.addChoiceQuestions(1, 2, type);
        frmExam& exam = ExamKit::Open(env, Mode::Learn);
        const QList<int> rows = QString(type) == "S" ? QList<int>{3} : QList<int>{1, 3, 4};
        for (int row : rows)
            QTest::mouseClick(exam.lblAnswers(row), Qt::LeftButton);
        // Saves without leaving the question, so that there is a stored answer which Reset could
        // touch.
        exam.SaveQuesAnswer(type);
        QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);  // colours the correct row green
        // Read just before Reset, so the later comparison is with what was really stored and not
        // with an assumed list.
        const QString stored = env.scalar("SELECT group_concat(Answer) FROM AnsSelected").toString();

        QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
        QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{});
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(VbColor::backColor(exam.lblAnswers(row)), VbColor::vbWindowBackground);
        QCOMPARE(env.scalar("SELECT group_concat(Answer) FROM AnsSelected").toString(), stored);
    }
}

// The candidate chose options 1 and 2 while 2 and 3 are correct, which gives one row of each kind:
// wrong, right, missed, and neither.
void TestChoice::savedResultReview()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1, "M");
    env.exec("UPDATE Answers SET CorrectAns = 1 WHERE QId = 1 AND \"Index\" IN (2, 3)");
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 1), (4, 4, 1)");
    env.exec("INSERT INTO AnsSelected VALUES (1, 1), (1, 2)");  // one wrong, one right
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);

    // The marks are the union of chosen and correct options: 1, 2 with 2, 3 gives 1, 2, 3. The
    // colours then separate the wrong row 1 from rows 2 and 3.
    QCOMPARE(ExamKit::ChosenRows(exam), (QList<int>{1, 2, 3}));
    QCOMPARE(VbColor::backColor(exam.lblAnswers(1)), VbColor::kLightRed);
    QCOMPARE(VbColor::backColor(exam.lblAnswers(2)), VbColor::kLightGreen);
    QCOMPARE(VbColor::backColor(exam.lblAnswers(3)), VbColor::kLightGreen);
    QCOMPARE(VbColor::backColor(exam.lblAnswers(4)), VbColor::vbWindowBackground);
    for (int row = 1; row <= 4; ++row) {
        QVERIFY(!exam.chkAnswer(row)->isEnabled());
        QVERIFY(!exam.lblAnswers(row)->isEnabled());
    }
    QVERIFY(!exam.lblQuest(1)->isEnabled());
    // isVisibleTo asks whether the label would show if the exam window did, so the check does not
    // depend on the window being on screen.
    QVERIFY(exam.lblgreen->isVisibleTo(&exam));

    // Built 100 below the last answer; the window's relayouts place it 200 below.
    const VbLabel* e = exam.lblexplninrev(0);
    QVERIFY(e->isVisibleTo(&exam));
    QCOMPARE(e->Caption(), QString("Explanation\nExplanation 1"));
    QCOMPARE(Twips::top(e), Twips::bottom(exam.lblAnswers(4)) + kExplanationRelayoutGap);
    // A bare redisplay builds the question with no relayout after it, which is the way to see the
    // smaller gap.
    redisplay(exam, 1);
    QCOMPARE(Twips::top(e), Twips::bottom(exam.lblAnswers(4)) + kExplanationGap);
    QCOMPARE(Twips::left(e), Twips::left(exam.chkAnswer(4)));
    QCOMPARE(Twips::width(e), Twips::width(exam.fraQuestion) - kQuestionMargin);
    // Looking at a saved result must not write: the two rows put in above are still the only ones.
    QCOMPARE(env.count("AnsSelected"), 2);
}

void TestChoice::afterGradingReview()
{
    TestEnv env;
    env.addChoiceQuestions(1, 3, "S");
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Incorrect) VALUES (1, 1, 0), (2, 2, 1), (3, 3, 1)");
    // Index runs on through the whole test with four options per question: option 2 of question 3
    // gets 2 + 4 * 2 = 10. Within a question the rows stay in option order.
    env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) SELECT \"Index\" + 4 * (QId - 1), \"Index\", QId FROM Answers");
    env.exec("INSERT INTO AnsSelected VALUES (2, 4), (3, 1)");
    frmExam& exam = ExamKit::Open(env, Mode::AfterGrade);
    // Narrows the review to the questions with Incorrect 1, here 2 and 3. So question 2 comes up
    // first and the counter reads 1 of 2.
    exam.rev_incorrectques();
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(exam.lblslno->Caption(), QString("1 of 2"));
    // The wrong choice keeps its red label but loses its mark to the correct option.
    QCOMPARE(VbColor::backColor(exam.lblAnswers(4)), VbColor::kLightRed);
    QCOMPARE(VbColor::backColor(exam.lblAnswers(2)), VbColor::kLightGreen);
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{2});
    QVERIFY(!exam.optAnswer(1)->isEnabled());
}

void TestChoice::flashCardNoteInReview()
{
    TestEnv env;
    // With NA in these two places and a row in tblhtmlfilepath, the label carries the note about
    // the button instead of an explanation, and the path is kept for that button.
    ExamKit::AddQuestion(env, 1, "S", "q", "NA", "NA");
    env.exec("INSERT INTO Answers VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    env.exec("INSERT INTO tblhtmlfilepath VALUES (1, 'cards/q1.htm')");
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    env.exec("INSERT INTO AnsIds VALUES (1, 1, 1), (2, 2, 1)");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    QCOMPARE(exam.lblexplninrev(0)->Caption(),
             QString("Note : Please click on Flash Card button to view the explanation for this question"));
    QCOMPARE(exam.mstrHtmlFlashPath, QString("cards/q1.htm"));
}

void TestChoice::layoutAtDesignSize()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1, "S");
    // The second question is of type M, so that tick boxes go through the same layout checks as
    // option buttons.
    ExamKit::AddQuestion(env, 2, "M", "Pick two");
    env.exec("INSERT INTO Answers VALUES (2, 1, 'a', 1), (2, 2, 'b', 1), (2, 3, 'c', 0)");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(Twips::width(exam.lblQuest(1)), Twips::width(exam.fraQuestion) - kQuestionMargin);
    checkStacking(exam);
    QCOMPARE(Twips::left(exam.optAnswer(1)), Twips::left(exam.optAnswer(0)));
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(exam.strQuestType, QString("M"));
    checkStacking(exam);
    // Templates never show.
    for (QWidget* t : QList<QWidget*>{exam.lblQuest(0), exam.lblAnswers(0), exam.optAnswer(0), exam.chkAnswer(0)})
        QVERIFY(!t->isVisibleTo(&exam));
}

// QLabel turns an ampersand into an underlined shortcut letter when it has a buddy. Having no
// buddy, together with plain text format, keeps texts such as "DHCP && DNS" as they are stored.
void TestChoice::ampersandShowsAsWritten()
{
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "M", "Routing & Switching: choose two");
    env.exec("INSERT INTO Answers VALUES (1, 1, 'DHCP && DNS', 1), (1, 2, 'A & B', 1)");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(exam.lblQuest(1)->text(), QString("Routing & Switching: choose two"));
    QCOMPARE(ExamKit::AnswerTexts(exam), (QStringList{"DHCP && DNS", "A & B"}));
    QCOMPARE(exam.lblAnswers(2)->textFormat(), Qt::PlainText);
    QVERIFY(exam.lblAnswers(2)->buddy() == nullptr);
}

void TestChoice::scrollBarFollowsTheContent()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1, "S");
    ExamKit::AddQuestion(env, 2, "S", ExamKit::LongText(60));
    // Only option 8 is correct, so the row that Show Ans has to bring into view is the last one,
    // below the frame.
    for (int i = 1; i <= 8; ++i)
        env.exec("INSERT INTO Answers VALUES (2, ?, ?, ?)", {i, ExamKit::LongText(50), i == 8 ? 1 : 0});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QVERIFY(!exam.vsbQuestion->isVisibleTo(&exam));

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Taken while the bar is at 0. After scrolling, the label's bottom would be smaller than the
    // Max it is compared with.
    const int bottom = Twips::bottom(exam.lblAnswers(8));
    QVERIFY2(bottom > Twips::height(exam.fraQuestion), "the fixture must overflow the frame");
    QVERIFY(exam.vsbQuestion->isVisibleTo(&exam));
    QCOMPARE(exam.vsbQuestion->Max(), bottom);

    // Scrolling moves the whole block up by the value.
    const int questionTop = exam.mintQuesOptTop[1];
    exam.vsbQuestion->setValue(720);
    QCOMPARE(Twips::top(exam.lblQuest(1)), questionTop - 720);
    checkStacking(exam);

    // Show Ans scrolls a correct row that lies below the frame into view.
    exam.vsbQuestion->setValue(0);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The row's present top plus the bar's value is its top before scrolling. The two sides are
    // equal when the row now stands at 0, the upper edge of the frame.
    QCOMPARE(exam.vsbQuestion->Value(), Twips::top(exam.optAnswer(8)) + exam.vsbQuestion->Value());
    QVERIFY(exam.vsbQuestion->Value() > 0);

    // Next puts the bar back to 0 and the short question hides it.
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(exam.vsbQuestion->Value(), 0);
    QVERIFY(!exam.vsbQuestion->isVisibleTo(&exam));
}

void TestChoice::resizeRelaysOutAndScrollsBack()
{
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "M", ExamKit::LongText(40));
    for (int i = 1; i <= 6; ++i)
        env.exec("INSERT INTO Answers VALUES (1, ?, ?, 1)", {i, ExamKit::LongText(40)});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    QVERIFY(exam.vsbQuestion->isVisibleTo(&exam));
    // Any value other than 0 will do: the resize below has to bring it back to 0 before it lays
    // the rows out, or they would be placed 600 too high.
    exam.vsbQuestion->setValue(600);

    // Wider: the texts wrap less, the content gets shorter; scrolled back first.
    exam.resize(exam.width() * 2, exam.height());
    TestEnv::settle();
    QCOMPARE(exam.vsbQuestion->Value(), 0);
    QCOMPARE(Twips::width(exam.lblQuest(1)), Twips::width(exam.fraQuestion) - kQuestionMargin);
    QCOMPARE(Twips::left(exam.chkAnswer(1)), Twips::left(exam.lblQuest(1)) + kButtonIndent);
    QCOMPARE(Twips::width(exam.chkAnswer(1)), 250);
    checkStacking(exam);
    const int bottom = Twips::bottom(exam.lblAnswers(6));
    // After widening, the content may or may not still overflow, depending on the fonts. So the
    // test compares the bar with the measured heights instead of expecting one outcome.
    QCOMPARE(exam.vsbQuestion->isVisibleTo(&exam), bottom > Twips::height(exam.fraQuestion));

    // Minimised: nothing moves.
    const QRect before = Twips::geometry(exam.lblAnswers(3));
    exam.setWindowStateValue(VbForm::vbMinimized);
    TestEnv::settle();
    QCOMPARE(Twips::geometry(exam.lblAnswers(3)), before);
}

void TestChoice::textSizeRestacksRows()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1, "S");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const int before = exam.lblAnswers(1)->font().pointSize();
    // The text size methods belong to the choice handler and not to the base type, hence the cast.
    // It gives null for another type, which the next line catches before the pointer is used.
    auto* choice = dynamic_cast<ChoiceQuestion*>(exam.HandlerFor("S"));
    QVERIFY(choice);
    // One step is one point, and it reaches the question, the answers and the buttons alike.
    // Taller labels mean the rows must be stacked again, which checkStacking verifies after both
    // steps.
    choice->IncChoiceFontSize();
    QCOMPARE(exam.lblAnswers(1)->font().pointSize(), before + 1);
    QCOMPARE(exam.optAnswer(2)->font().pointSize(), before + 1);
    QCOMPARE(exam.lblQuest(1)->font().pointSize(), before + 1);
    checkStacking(exam);
    choice->DecChoiceFontSize();
    QCOMPARE(exam.lblAnswers(1)->font().pointSize(), before);
    checkStacking(exam);
}

void TestChoice::clampsTallContent()
{
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "S", "A question with very many options");
    for (int i = 1; i <= 90; ++i)
        env.exec("INSERT INTO Answers VALUES (1, ?, ?, 0)", {i, ExamKit::LongText(30)});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Shows first that the content really passes 32767, so that the Max below is the limit and not
    // just the bottom of the last label.
    QVERIFY(Twips::bottom(exam.lblAnswers(90)) > kLargestScroll);
    QCOMPARE(exam.vsbQuestion->Max(), kLargestScroll);
}

// Supplies main with a QApplication. The .moc include after it is needed because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestChoice)
#include "tst_choice.moc"
