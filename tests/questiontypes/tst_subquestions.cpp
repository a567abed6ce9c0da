// Questions made of numbered sub-questions: the buttons, saving, scoring and
// judging, Show Ans, Reset, the review display and incomplete data, for every
// type built on them.

#include "AnswerJudge.h"
#include "ExamKit.h"
#include "Module1.h"
#include "SubQuestionFixture.h"
#include "TestBase.h"
#include "VbColor.h"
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

// These are Visual Basic colour numbers with blue in the high byte and red in the low one, so
// 0x00C0C0FF is a light red and not a light blue. kWindowBackground has its top bit set, which
// marks it as a system colour index and not an RGB value.
constexpr VbColor::Value kGreen = 0x0000FF00;
constexpr VbColor::Value kWhite = 0x00FFFFFF;
constexpr VbColor::Value kGrey = 0x00C0C0C0;
constexpr VbColor::Value kWindowBackground = 0x80000005;
constexpr VbColor::Value kLightGreen = 0x00C0FFC0;
constexpr VbColor::Value kLightRed = 0x00C0C0FF;

// Question 1: sub-question 1 single choice (option 2 right), 2 multiple choice
// (options 1 and 3 right), 3 multiple choice without a right option.
// Question 2: two single-choice sub-questions (option 1, option 3 right).
// Question 3: a plain single-choice question.
void addStandard(const TestEnv& env, const QString& type)
{
    // Sub-question 3 gets an empty list of right options, so question 1 as a whole stays wrong
    // however it is answered. Tests that need a question to turn right therefore move on to
    // question 2.
    SubQ::AddSet(env, type, 1, 3,
                 {Sub{1, "S", Options(4, {2})}, Sub{2, "M", Options(4, {1, 3})}, Sub{3, "M", Options(3, {})}});
    SubQ::AddSet(env, type, 2, 2, {Sub{1, "S", Options(3, {1})}, Sub{2, "S", Options(3, {3})}});
    // The plain question gives Next somewhere to go from question 2, where the sub-question
    // buttons have to go grey again.
    env.addChoiceQuestions(3, 1);
}

void addTypes()
{
    QTest::addColumn<QString>("type");
}

// Shared by the _data slots of tests that need nothing but the type, so each of those tests runs
// once for TL and once for SML. The tests read the value back with QFETCH, which needs the column
// name "type" exactly as addTypes spells it.
void typeRows()
{
    addTypes();
    QTest::newRow("TL") << "TL";
    QTest::newRow("SML") << "SML";
}

// Runs "k=rows;k;..." on the question on screen: "k" clicks button k (which
// saves the sub-question left), "k=1,3" clicks button k and then sets the
// chosen rows to exactly 1 and 3 ("k=" chooses nothing).
void run(const frmExam& exam, const QString& type, const QString& steps)
{
    // For "2=1,3;1" the first step clicks button 2 and chooses rows 1 and 3, and the second clicks
    // button 1, which stores that choice. A script that ends in a "k=..." step leaves its last
    // choice on screen and unsaved, and several tests depend on that.
    for (const QString& step : steps.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split('=');
        SubQ::Click(exam, type, parts[0].toInt());
        // Splitting on '=' keeps empty parts, so "1=" gives two parts and calls Choose with an
        // empty list, while "1" gives one part and leaves the rows as the click showed them.
        if (parts.size() > 1) {
            QList<int> rows;
            for (const QString& r : parts[1].split(',', Qt::SkipEmptyParts))
                rows << r.toInt();
            SubQ::Choose(exam, type, rows);
        }
    }
}

// isEnabled() is the effective state: a widget inside a disabled parent counts as disabled here
// too.
bool disabled(const QWidget* w)
{
    return !w->isEnabled();
}

}  // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once per row. Apart
// from setVerdict, which calls AnswerJudge directly, the tests build a fresh TestEnv, add their
// questions, and only then open the form. They drive it with clicks and compare both the controls
// and the database, because what is on screen and what is stored differ until a sub-question is
// left.
class TestSubQuestions : public QObject {
    Q_OBJECT
private slots:
    void setVerdict_data();
    void setVerdict();
    void buttonsShowTheSubQuestionOnScreen_data() { typeRows(); }
    void buttonsShowTheSubQuestionOnScreen();
    void saveAndScore_data();
    void saveAndScore();
    void questionIsRightOnlyWhenEverySubQuestionIs_data() { typeRows(); }
    void questionIsRightOnlyWhenEverySubQuestionIs();
    void leavingTheQuestionSaves_data() { typeRows(); }
    void leavingTheQuestionSaves();
    void showAnsOnAndOffWritesNothing_data() { typeRows(); }
    void showAnsOnAndOffWritesNothing();
    void showAnsThenSwitchSavesTheShownAnswer_data() { typeRows(); }
    void showAnsThenSwitchSavesTheShownAnswer();
    void resetClearsOnlyTheSubQuestionOnScreen_data() { typeRows(); }
    void resetClearsOnlyTheSubQuestionOnScreen();
    void showAnsScrollsALowCorrectOptionIntoView_data() { typeRows(); }
    void showAnsScrollsALowCorrectOptionIntoView();
    void reviewShowsColoursAndSavesNothing_data() { typeRows(); }
    void reviewShowsColoursAndSavesNothing();
    void resizeWhileScrolledTakesTheNewPlaces_data() { typeRows(); }
    void resizeWhileScrolledTakesTheNewPlaces();
    void incompleteData_data();
    void incompleteData();
};

void TestSubQuestions::setVerdict_data()
{
    QTest::addColumn<int>("noOfQus");  // -1: no question row
    QTest::addColumn<int>("sum");
    QTest::addColumn<bool>("right");
    QTest::newRow("no question row") << -1 << 0 << false;
    // A sum equal to the count is not enough: 0 of 0 matches and is still not right.
    QTest::newRow("0 sub-questions") << 0 << 0 << false;
    QTest::newRow("1 of 1") << 1 << 1 << true;
    QTest::newRow("1 of 2") << 2 << 1 << false;
    QTest::newRow("4 of 4") << 4 << 4 << true;
    // Five matches five, yet the verdict is false, in line with incompleteData, where a set of
    // five sub-questions is refused.
    QTest::newRow("5 of 5") << 5 << 5 << false;
}

void TestSubQuestions::setVerdict()
{
    QFETCH(int, noOfQus);
    QFETCH(int, sum);
    QFETCH(bool, right);
    // The int column cannot hold "no value", so -1 stands in for it and becomes nullopt here. That
    // keeps a question without a row apart from one whose count is 0.
    const std::optional<int> n = noOfQus < 0 ? std::nullopt : std::optional<int>(noOfQus);
    QCOMPARE(AnswerJudge::IsSubQuestionSetRight(n, sum), right);
}

void TestSubQuestions::buttonsShowTheSubQuestionOnScreen()
{
    QFETCH(QString, type);
    TestEnv env;
    addStandard(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(exam.strQuestType, type);
    const SubQuestionPanel& p = SubQ::Panel(exam, type);
    // A button not yet visited starts in a colour that depends on the type. Once its sub-question
    // has been shown and left, it is white for both types, as the check on button 1 after the
    // switch shows.
    const VbColor::Value start = type == "TL" ? kWindowBackground : kWhite;
    QVERIFY(p.buttons[1]->isEnabled() && p.buttons[2]->isEnabled());
    QCOMPARE(VbColor::backColor(p.buttons[1]), kGreen);
    QCOMPARE(VbColor::backColor(p.buttons[2]), start);
    // Question 2 has two sub-questions, so buttons 3 and 4 have nothing to show and must be off.
    for (int k : {3, 4}) {
        QVERIFY(!p.buttons[k]->isEnabled());
        QCOMPARE(VbColor::backColor(p.buttons[k]), kGrey);
    }
    QCOMPARE(p.text->Caption(), QString("Sub-question 1"));

    SubQ::Click(exam, type, 2);
    QCOMPARE(VbColor::backColor(p.buttons[2]), kGreen);
    QCOMPARE(VbColor::backColor(p.buttons[1]), kWhite);
    QCOMPARE(p.text->Caption(), QString("Sub-question 2"));
    QCOMPARE(p.answers(3)->Caption(), QString("Option 3"));

    // Back to a single-sub-question-free question: the buttons are grey again.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // This loop starts at 0 and so also covers the button at index 0, which the checks above leave
    // out.
    for (int k = 0; k <= 4; ++k) {
        QVERIFY(!p.buttons[k]->isEnabled());
        QCOMPARE(VbColor::backColor(p.buttons[k]), kGrey);
    }
}

// The scripts end with a click that stores the sub-question under test. The expected score is 1
// only for an exact match with the right options, while attempted is 1 as soon as something is
// stored, right or wrong.
void TestSubQuestions::saveAndScore_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("sub");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("attempted");
    for (const char* type : {"TL", "SML"}) {
        // The lambda streams the type itself and returns the row, so what follows fills the
        // columns from steps onwards in the order declared above. The type also goes into the row
        // name, which keeps the TL and SML rows apart in the output.
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString(type) + ": " + name)) << QString(type);
        };
        row("S right") << "1=2;2" << 1 << QList<int>{2} << 1 << 1;
        // Row 3 is stored first, then row 2 replaces it when sub-question 1 is left again. Stored
        // must be {2} and not {2, 3}, and the score must rise from 0 to 1.
        row("S wrong then right") << "1=3;2;1=2;2" << 1 << QList<int>{2} << 1 << 1;
        // The reverse order: the score has to fall back from 1 to 0, so a save must rewrite the
        // score and not just add to it.
        row("S right then wrong") << "1=2;2;1=3;2" << 1 << QList<int>{3} << 0 << 1;
        row("M exact") << "2=1,3;1" << 2 << QList<int>{1, 3} << 1 << 1;
        // The second save has to clear option 3 as well as keep option 1. If it wrote the ticked
        // rows alone, {1, 3} would remain stored and would still score 1.
        row("M untick after a save") << "2=1,3;1;2=1;1" << 2 << QList<int>{1} << 0 << 1;
        // Both right options are ticked, but option 2 is ticked too, so this is no exact match and
        // scores 0.
        row("M superset") << "2=1,2,3;1" << 2 << QList<int>{1, 2, 3} << 0 << 1;
        row("M everything") << "2=1,2,3,4;1" << 2 << QList<int>{1, 2, 3, 4} << 0 << 1;
        row("nothing chosen") << "1=;2" << 1 << QList<int>{} << 0 << 0;
        row("M without a right option") << "3=1;1" << 3 << QList<int>{1} << 0 << 1;
        // An empty choice equals the empty set of right options, but it must not score, nor count
        // as an attempt.
        row("M without a right option, nothing chosen") << "3=;1" << 3 << QList<int>{} << 0 << 0;
        // Clicking the button of the sub-question already on screen also stores it, and the panel
        // then shows the choice again.
        row("same button saves and shows the stored choice") << "1=2;1" << 1 << QList<int>{2} << 1 << 1;
    }
}

void TestSubQuestions::saveAndScore()
{
    QFETCH(QString, type);
    QFETCH(QString, steps);
    QFETCH(int, sub);
    QFETCH(QList<int>, stored);
    QFETCH(int, score);
    QFETCH(int, attempted);
    TestEnv env;
    addStandard(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    run(exam, type, steps);
    QCOMPARE(SubQ::Stored(env, type, 1, sub), stored);
    // A chosen option holds its own AnsId in AnsSel and one not chosen holds 0. A third kind of
    // value would make this count rise above 0.
    QCOMPARE(env.count(SubQ::AnswerTable(type), "Qid = 1 AND AnsSel <> 0 AND AnsSel <> AnsId"), 0);
    QCOMPARE(SubQ::Score(env, type, 1, sub), score);
    QCOMPARE(SubQ::Flag(env, "Attempted", 1), attempted);
    QCOMPARE(SubQ::Flag(env, "Incorrect", 1), 1);  // sub-question 3 can never be right

    // Coming back shows the stored choice.
    SubQ::Click(exam, type, sub);
    // The script left another sub-question on screen, or reloaded this one. The click makes the
    // panel show the sub-question from what was stored.
    QList<int> rows;
    for (int id : stored)
        rows << id;  // options are stored in display order
    QCOMPARE(SubQ::Panel(exam, type).ChosenRows(), rows);
}

void TestSubQuestions::questionIsRightOnlyWhenEverySubQuestionIs()
{
    QFETCH(QString, type);
    TestEnv env;
    addStandard(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);

    run(exam, type, "1=1;2");
    QCOMPARE(SubQ::Flag(env, "Incorrect", 2), 1);  // sub-question 2 never saved
    // Sub-question 1 was stored as right by the script before, so storing row 3 here makes the sum
    // 2 of 2 and clears the flag.
    run(exam, type, "2=3;1");
    QCOMPARE(SubQ::Flag(env, "Incorrect", 2), 0);
    // A right question must not stay right: storing a wrong row for one sub-question raises the
    // flag again.
    run(exam, type, "2=2;1");
    QCOMPARE(SubQ::Flag(env, "Incorrect", 2), 1);
}

void TestSubQuestions::leavingTheQuestionSaves()
{
    QFETCH(QString, type);
    TestEnv env;
    addStandard(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // No click follows the choice, so rows 1 and 3 are on screen but not yet in the database. Next
    // has to be what stores them.
    run(exam, type, "2=1,3");
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(SubQ::Stored(env, type, 1, 2), (QList<int>{1, 3}));
    QCOMPARE(SubQ::Score(env, type, 1, 2), 1);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(gintCurQId, 1);
    // The first sub-question is on screen again; the second keeps its choice.
    QCOMPARE(SubQ::Panel(exam, type).Current().id, 1);
    SubQ::Click(exam, type, 2);
    QCOMPARE(SubQ::Panel(exam, type).ChosenRows(), (QList<int>{1, 3}));
}

void TestSubQuestions::showAnsOnAndOffWritesNothing()
{
    QFETCH(QString, type);
    TestEnv env;
    addStandard(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Clicking button 2 stores row 3 for sub-question 1. Row 2 of sub-question 2 is then chosen
    // but not stored, which is the state this test needs.
    run(exam, type, "1=3;2=2");
    const SubQuestionPanel& p = SubQ::Panel(exam, type);

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The right options replace the user's row 2 on screen. Row 2 keeps its plain background: in
    // Learn mode a wrong choice is not marked red.
    QCOMPARE(p.ChosenRows(), (QList<int>{1, 3}));
    QCOMPARE(VbColor::backColor(p.answers(1)), kLightGreen);
    QCOMPARE(VbColor::backColor(p.answers(3)), kLightGreen);
    QCOMPARE(VbColor::backColor(p.answers(2)), kWindowBackground);

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // Row 2 was never stored, so it cannot have been read back from the database. The choice on
    // screen has to be remembered when Show Ans goes on.
    QCOMPARE(p.ChosenRows(), QList<int>{2});
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(VbColor::backColor(p.answers(row)), kWindowBackground);
    // Sub-question 1 keeps its stored choice and score; nothing of 2 was written.
    QCOMPARE(SubQ::Stored(env, type, 1, 1), QList<int>{3});
    QCOMPARE(SubQ::Score(env, type, 1, 1), 0);
    QCOMPARE(SubQ::Stored(env, type, 1, 2), QList<int>{});
    // The attempt counted here is the one from sub-question 1, stored before Show Ans was pressed.
    QCOMPARE(SubQ::Flag(env, "Attempted", 1), 1);
}

void TestSubQuestions::showAnsThenSwitchSavesTheShownAnswer()
{
    QFETCH(QString, type);
    TestEnv env;
    addStandard(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    run(exam, type, "2=4");
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    run(exam, type, "1");
    // Switching turns Show Ans off, so the next sub-question starts without its answer shown.
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    // The user had chosen row 4, but the rows on screen at the switch were the right ones, and
    // those are stored and scored.
    QCOMPARE(SubQ::Stored(env, type, 1, 2), (QList<int>{1, 3}));
    QCOMPARE(SubQ::Score(env, type, 1, 2), 1);

    // Show Ans then Next saves the shown answer too.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(SubQ::Stored(env, type, 1, 1), QList<int>{2});
}

void TestSubQuestions::resetClearsOnlyTheSubQuestionOnScreen()
{
    QFETCH(QString, type);
    TestEnv env;
    addStandard(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Button 2 stores row 2 for sub-question 1, button 1 stores rows 1, 3 and 4 for sub-question
    // 2, and the last click brings sub-question 2 back. Both therefore have stored choices before
    // the reset, so the test can tell which one it clears.
    run(exam, type, "1=2;2=1,3,4;1;2");
    QCOMPARE(SubQ::Score(env, type, 1, 2), 0);
    const SubQuestionPanel& p = SubQ::Panel(exam, type);
    QCOMPARE(p.ChosenRows(), (QList<int>{1, 3, 4}));

    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts().last(), QString("Do you want to reset the answers"));
    QCOMPARE(p.ChosenRows(), QList<int>{});
    QCOMPARE(SubQ::Stored(env, type, 1, 2), QList<int>{});
    QCOMPARE(SubQ::Stored(env, type, 1, 1), QList<int>{2});
    QCOMPARE(SubQ::Score(env, type, 1, 1), 1);

    // No: nothing changes.
    SubQ::Choose(exam, type, {2});
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is handled. The press above had no queued answer and did clear the choice.
    env.msgs().answers << vbNo;
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(p.ChosenRows(), QList<int>{2});
}

void TestSubQuestions::showAnsScrollsALowCorrectOptionIntoView()
{
    QFETCH(QString, type);
    TestEnv env;
    QList<SubQ::Option> options;
    // Eight long options with only the last one right put the right option below the visible part
    // of the panel.
    for (int i = 1; i <= 8; ++i)
        options << SubQ::Option{ExamKit::LongText(30), i == 8};
    SubQ::AddSet(env, type, 1, 1, {Sub{1, "S", options}});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const SubQuestionPanel& p = SubQ::Panel(exam, type);
    // Read before Show Ans, since scrolling moves the option itself.
    const int top = Twips::top(p.Option(8));
    QVERIFY2(Twips::bottom(p.Option(8)) > Twips::height(p.frame), "the fixture must overflow the panel");
    QVERIFY(p.bar->isVisibleTo(&exam));
    QCOMPARE(p.bar->Max(), Twips::bottom(p.answers(8)));

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The option ends up 150 below the top edge of the panel. With a top of 4000, the bar would go
    // to 3850 and the option to 4000 - 3850 = 150.
    QCOMPARE(p.bar->Value(), top - 150);
    QCOMPARE(Twips::top(p.Option(8)), 150);
    QCOMPARE(p.ChosenRows(), QList<int>{8});
}

void TestSubQuestions::reviewShowsColoursAndSavesNothing()
{
    QFETCH(QString, type);
    TestEnv env;
    addStandard(env, type);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1), (2, 2), (3, 3)");
    // The choices are written straight into the table in the form a save would leave, while the
    // score and Attempted are left alone. If those change later, the form wrote them.
    const QString table = SubQ::AnswerTable(type);
    // Sub-question 1: 3 chosen (wrong); sub-question 2: 1 and 2 chosen (one right, one wrong).
    env.exec("UPDATE " + table + " SET AnsSel = AnsId WHERE Qid = 1 AND ((SubQid = 1 AND AnsId = 3) OR "
             "(SubQid = 2 AND AnsId IN (1, 2)))");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    const SubQuestionPanel& p = SubQ::Panel(exam, type);
    QCOMPARE(gintCurQId, 1);
    // The ticks show the right option and not the stored one. The stored wrong row 3 can be told
    // by its red background alone.
    QCOMPARE(p.ChosenRows(), QList<int>{2});
    QCOMPARE(VbColor::backColor(p.answers(3)), kLightRed);
    QCOMPARE(VbColor::backColor(p.answers(2)), kLightGreen);
    QCOMPARE(VbColor::backColor(p.answers(1)), kWindowBackground);

    SubQ::Click(exam, type, 2);
    QCOMPARE(p.ChosenRows(), (QList<int>{1, 3}));
    QCOMPARE(VbColor::backColor(p.answers(1)), kLightGreen);
    QCOMPARE(VbColor::backColor(p.answers(2)), kLightRed);
    // Row 3 was not chosen, yet it is green: the colour marks right options whether or not the
    // user picked them.
    QCOMPARE(VbColor::backColor(p.answers(3)), kLightGreen);
    QVERIFY(disabled(p.text));
    for (int row = 1; row <= 4; ++row) {
        QVERIFY(disabled(p.Option(row)));
        QVERIFY(disabled(p.answers(row)));
    }
    // The texts and options are locked, but the buttons have to stay usable, or the other
    // sub-questions could not be looked at.
    for (int k = 1; k <= 3; ++k)
        QVERIFY(p.buttons[k]->isEnabled());
    // One stored row from sub-question 1 and two from sub-question 2. The switch above must not
    // have changed them, although outside this mode leaving a sub-question saves the ticks on
    // screen.
    QCOMPARE(env.count(table, "AnsSel <> 0"), 3);
    QCOMPARE(env.count(SubQ::SubTable(type), "score <> 0"), 0);
    QCOMPARE(SubQ::Flag(env, "Attempted", 1), 0);

    // Moving on stores nothing either.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.count(table, "AnsSel <> 0"), 3);
}

// A resize puts the sub-question bar back to 0 with the heading and the
// buttons at their places for the new size, scrolled before or not.
void TestSubQuestions::resizeWhileScrolledTakesTheNewPlaces()
{
    QFETCH(QString, type);
    TestEnv env;
    SubQ::AddSet(env, type, 1, 1, {Sub(1, "S", SubQ::LongOptions(8))});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.show();
    TestEnv::settle();
    SubQuestionPanel& p = SubQ::Panel(exam, type);
    const QSize design = exam.size();
    // The multiplication comes first, so the integer division by 2 acts on the whole height; 3 / 2
    // on its own would be 1.
    const QSize taller(design.width(), design.height() * 3 / 2);

    exam.resize(taller);
    TestEnv::settle();
    // The first visit to the taller size, unscrolled, gives the places to compare with later.
    const int heading = Twips::top(p.heading);
    const int button = Twips::top(p.buttons[1]);
    exam.resize(design);
    TestEnv::settle();
    // If the heading stood at the same place in both sizes, the final comparison would prove
    // nothing.
    QVERIFY(Twips::top(p.heading) != heading);

    QVERIFY(p.bar->isVisibleTo(&exam));
    const int designButton = Twips::top(p.buttons[1]);
    p.bar->setValue(720);
    QCOMPARE(Twips::top(p.buttons[1]), designButton - 720);
    exam.resize(taller);
    TestEnv::settle();
    // Were the scroll offset still applied while the panel is laid out, the button would stand 720
    // too high even with the bar back at 0.
    QCOMPARE(p.bar->Value(), 0);
    QCOMPARE(Twips::top(p.heading), heading);
    QCOMPARE(Twips::top(p.buttons[1]), button);
}

void TestSubQuestions::incompleteData_data()
{
    QTest::addColumn<QString>("type");
    // A QVariant can be invalid as well as hold a number, so "no question row" and a count of 0
    // stay separate cases.
    QTest::addColumn<QVariant>("noOfQus");  // invalid: no question row
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("subType");
    for (const char* type : {"TL", "SML"}) {
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString(type) + ": " + name)) << QString(type);
        };
        row("no question row") << QVariant() << QList<int>{1, 2} << "S";
        row("5 sub-questions") << QVariant(5) << QList<int>{1, 2, 3, 4, 5} << "S";
        row("0 sub-questions") << QVariant(0) << QList<int>{} << "S";
        // The count of 3 agrees with the rows, but the numbers have a gap, so comparing counts
        // alone would let this set through.
        row("numbered 1, 2, 4") << QVariant(3) << QList<int>{1, 2, 4} << "S";
        row("fewer than stated") << QVariant(3) << QList<int>{1, 2} << "M";
        // The count and the numbers are in order here; the type, neither S nor M, is what makes
        // the set incomplete.
        row("type X") << QVariant(2) << QList<int>{1, 2} << "X";
    }
}

void TestSubQuestions::incompleteData()
{
    QFETCH(QString, type);
    QFETCH(QVariant, noOfQus);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, subType);
    TestEnv env;
    // A complete question comes first so that its texts are on screen before the broken one is
    // opened. Text left behind by it can then be detected.
    SubQ::AddSet(env, type, 1, 2, {Sub{1, "S", Options(3, {1}), "Good one"}, Sub{2, "M", Options(3, {2})}});
    QList<Sub> subs;
    for (int n : numbers)
        subs << Sub{n, subType, Options(3, {1}), QString("Broken %1").arg(n)};
    SubQ::AddSet(env, type, 2, noOfQus, subs);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Row 1 is chosen but not stored until Next is pressed, so the last checks also show that
    // moving to a broken question still saves the one before.
    run(exam, type, "1=1");

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    const QString noun = type == "TL" ? "testlet" : "simlet";
    QCOMPARE(env.msgs().prompts().last(), QString("The %1 data of question 2 is incomplete").arg(noun));
    const SubQuestionPanel& p = SubQ::Panel(exam, type);
    QCOMPARE(p.text->Caption(), QString());
    QCOMPARE(p.RowCount(), 0);
    for (int k = 0; k <= 4; ++k)
        QVERIFY(!p.buttons[k]->isEnabled());
    // The search covers the labels of the whole form and not just the panel. Hidden labels are
    // skipped, as they may keep old text.
    for (const VbLabel* l : exam.findChildren<VbLabel*>()) {
        if (l->isVisibleTo(&exam))
            QVERIFY2(!l->Caption().contains("Broken") && !l->Caption().contains("Good one") &&
                         !l->Caption().contains("of question 1"),
                     qPrintable(l->objectName() + ": " + l->Caption()));
    }

    // Nothing is saved for it, whatever is pressed.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The second press switches Show Ans off again. Together with Reset and Previous, this goes
    // through the actions that write answers for a complete question.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(gintCurQId, 1);
    QCOMPARE(SubQ::Flag(env, "Attempted", 2), 0);
    QCOMPARE(env.count(SubQ::AnswerTable(type), "Qid = 2 AND AnsSel <> 0"), 0);
    QCOMPARE(SubQ::Stored(env, type, 1, 1), QList<int>{1});
    QCOMPARE(p.text->Caption(), QString("Good one"));
}

// The macro supplies main() with the application object the widgets need. The class is declared in
// a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestSubQuestions)
#include "tst_subquestions.moc"
