// The exam window's Next and Previous, the review lists they walk, the answer
// labels and the Review button's explanation panel.

#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "QuestionTypeHandler.h"
#include "TestBase.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmExam.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QEnterEvent>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Module1;
using ExamKit::Mode;

namespace {

// All and AfterGrade raise no review flag in startList. The other three name the flag that makes
// Next and Previous keep to a list.
enum class List { All, Bookmarked, Unanswered, Incorrect, AfterGrade };

// Five single-choice questions, Index = QId:
//   answered 1 (right) and 3 (wrong)  -> unanswered 2, 4, 5
//   incorrect 3 and 4
//   bookmarked 3 and 5
// In the review modes the exam is over: its bookmark tables hold nothing.
frmExam& openFive(const TestEnv& env, Mode mode)
{
    env.addChoiceQuestions(1, 5);
    const bool review = mode == Mode::SavedResult || mode == Mode::AfterGrade;
    if (review) {
        for (int q = 1; q <= 5; ++q) {
            // The review modes need these rows before the window opens. Index and QId get the same
            // number, so position 4 is question 4, and each of the five questions keeps its four
            // answers in their stored order.
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
            for (int a = 1; a <= 4; ++a)
                env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (?, ?, ?)", {a, a, q});
        }
    }
    frmExam& exam = ExamKit::Open(env, mode);
    // Each IN test gives 1 or 0, so all three flags of every row are overwritten. Question 3 ends
    // as 1, 1, 1 and question 4 as 0, 1, 0. The flags are independent, which is why question 4 is
    // on both the unanswered and the incorrect list.
    env.exec("UPDATE QuestIds SET Attempted = (QId IN (1, 3)), Incorrect = (QId IN (3, 4)), "
             "Bookmarked = (QId IN (3, 5))");
    env.exec("INSERT INTO AnsSelected (QId, Answer) VALUES (1, 2), (3, 1)");
    if (!review) {
        // Both tables get the same two bookmarks, so the fixture serves learn mode, which keeps
        // them in BookMark, and exam mode, which uses BookMarkExam.
        env.exec("INSERT INTO BookMark (QId) VALUES (3), (5)");
        env.exec("INSERT INTO BookMarkExam (QId) VALUES (3), (5)");
    }
    // The question on screen was built before its answer was stored: build it again.
    if (exam.strQuestType != "UA") {
        exam.ClearQuesControls(exam.strQuestType);
        exam.DispQuestNOpts(gintCurQId);
    }
    return exam;
}

// The flag is raised before the matching rev_ method runs. AfterGrade calls the same method as
// Incorrect but leaves gblnRevIncorrectOnly alone. All does nothing, and the walk stays on the
// whole test.
void startList(frmExam& exam, List list)
{
    switch (list) {
    case List::All: break;
    case List::Bookmarked:
        gblnRevBookmarkOnly = true;
        exam.rev_bookmarkques();
        break;
    case List::Unanswered:
        gblnRevUnansOnly = true;
        exam.rev_unansques();
        break;
    case List::Incorrect:
        gblnRevIncorrectOnly = true;
        exam.rev_incorrectques();
        break;
    case List::AfterGrade: exam.rev_incorrectques(); break;
    }
}

// This is a real click on the button and not a call to its slot, so a disabled button ignores it,
// as it would for a user. Loops that press more often than there are questions rely on that.
void next(frmExam& exam)
{
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
}

void previous(frmExam& exam)
{
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
}

// What the window may not change in the review modes.
QString storedState(const TestEnv& env)
{
    // After openFive this reads "1:2,3:1 / 1:100,2:000,3:111,4:010,5:001", the digits being
    // Attempted, Incorrect and Bookmarked. The inner ORDER BY feeds the flags in Index order. With
    // no stored answer the first half would be NULL and so would the whole text, so the fixture
    // must leave at least one answer.
    return env.scalar("SELECT (SELECT group_concat(QId || ':' || Answer, ',') FROM AnsSelected) || ' / ' || "
                      "(SELECT group_concat(QId || ':' || Attempted || Incorrect || Bookmarked, ',') FROM "
                      "(SELECT * FROM QuestIds ORDER BY \"Index\"))")
        .toString();
}

// isVisibleTo asks whether the widget, or a parent below the window, has been hidden. It does not
// depend on the window itself being on screen, as isVisible would.
bool shown(const QWidget* w)
{
    return w->isVisibleTo(w->window());
}

// The pointer moved onto `w` (its middle unless `at` is given), through the
// window, so that the control under it gets the move as from the window system.
void hover(QWidget* w, QPoint at = QPoint(-1, -1))
{
    QWidget* top = w->window();
    // The point (-1, -1) stands for "not given", so that exact position cannot be asked for.
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    // The move goes to the native window in window coordinates, and Qt then picks the control. The
    // window handle must exist by now, so the tests that hover wait for the window to be exposed
    // first.
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, at));
}

// The window has two bookmark boxes, and the global exam-mode flag decides which one is in use.
// Call this only after the window has been opened in its mode.
VbCheckBox* bookmarkBox(frmExam& exam)
{
    return gblnExamMode ? exam.BookMark : exam.chkBookMark;
}

// A question type that only notes which of the window's steps reached it.
class TypeProbe : public QuestionTypeHandler {
public:
    using QuestionTypeHandler::QuestionTypeHandler;
    void Display() override {}
    void ClearWindow() override { ++clears; }
    void ResetScrollBars() override
    {
        ++resets;
        // The colour is sampled during the call, so the list records what a handler sees at that
        // moment. White means the answer is being shown, and a reset arriving after the button had
        // its normal colour back would note false.
        answerShownAtReset << (VbColor::backColor(exam.cmdShowAns) == VbColor::vbWhite);
    }
    int clears = 0;
    int resets = 0;
    QList<bool> answerShownAtReset;
};

}  // namespace

// The data tables carry these enums through Qt's meta-type system. The macro has to stand at
// global scope, hence its place after the unnamed namespace is closed.
Q_DECLARE_METATYPE(ExamKit::Mode)
Q_DECLARE_METATYPE(List)

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each of these slots as a test, and runs the slot of the same name ending in
    // _data first to fill its rows. A pair must be renamed together, or QFETCH finds no columns.
    void walkStopsAtBothEnds_data();
    void walkStopsAtBothEnds();
    void emptyListKeepsTheQuestion_data();
    void emptyListKeepsTheQuestion();
    void questionLeavingTheListEndsTheMove_data();
    void questionLeavingTheListEndsTheMove();
    void movesStoreAnswerAndBookmark_data();
    void movesStoreAnswerAndBookmark();
    void reviewModeControls();
    void previousSwitchOffHoldsForTheTest_data();
    void previousSwitchOffHoldsForTheTest();
    void timeUpDuringEndMessage_data();
    void timeUpDuringEndMessage();
    void answerLabelClicks_data();
    void answerLabelClicks();
    void reviewPanel_data();
    void reviewPanel();
    void reviewPanelLeavesWithThePointer_data();
    void reviewPanelLeavesWithThePointer();
    void everyTypeClearsAndResetsItsOwn();
};

// A move runs both the reset and the clear step on a registered handler, while ResetQuesView runs
// only the reset. The counts of resets and clears therefore go 1 and 1 after Next, 2 and 1 after
// ResetQuesView, and 3 and 2 after Previous.
void TestNavigation::everyTypeClearsAndResetsItsOwn()
{
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Not the type on screen: the steps reach every type.
    auto owned = std::make_unique<TypeProbe>(exam);
    // The reference is bound before the pointer is moved away, because `owned` is empty
    // afterwards. It stays valid only as long as the window keeps the handler.
    TypeProbe& probe = *owned;
    exam.RegisterHandler("ZZ", std::move(owned));

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    next(exam);
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(probe.resets, 1);
    QCOMPARE(probe.clears, 1);
    // The type can still tell that an answer was shown, to put its colours back.
    QCOMPARE(probe.answerShownAtReset, QList<bool>{true});
    // The move has put the button's colour back, so the next reset, with no answer shown in
    // between, must note false.
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);

    exam.ResetQuesView();  // what Review does first
    QCOMPARE(probe.resets, 2);
    QCOMPARE(probe.answerShownAtReset, (QList<bool>{true, false}));
    previous(exam);
    QCOMPARE(probe.resets, 3);
    QCOMPARE(probe.clears, 2);
}

void TestNavigation::walkStopsAtBothEnds_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<List>("list");
    // Each row needs at least two visits, since the test ends by pressing Next from the first
    // question and expecting the second.
    QTest::addColumn<QList<int>>("visits");  // QIds in order; Index = QId
    QTest::newRow("all questions") << Mode::Learn << List::All << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("bookmarked") << Mode::Learn << List::Bookmarked << QList<int>{3, 5};
    QTest::newRow("bookmarked, exam mode") << Mode::Exam << List::Bookmarked << QList<int>{3, 5};
    QTest::newRow("unanswered") << Mode::Learn << List::Unanswered << QList<int>{2, 4, 5};
    QTest::newRow("incorrect") << Mode::Learn << List::Incorrect << QList<int>{3, 4};
    QTest::newRow("after grading") << Mode::AfterGrade << List::AfterGrade << QList<int>{3, 4};
    QTest::newRow("saved result") << Mode::SavedResult << List::All << QList<int>{1, 2, 3, 4, 5};
}

void TestNavigation::walkStopsAtBothEnds()
{
    QFETCH(Mode, mode);
    QFETCH(List, list);
    QFETCH(QList<int>, visits);
    TestEnv env;
    frmExam& exam = openFive(env, mode);
    startList(exam, list);
    const bool review = mode == Mode::SavedResult || mode == Mode::AfterGrade;
    // The snapshot is taken after the list has started, so the comparison at the end covers the
    // moves alone.
    const QString before = storedState(env);
    // On the whole test the counter shows the question's own place; on a list it shows the place
    // within the list. For bookmarked {3, 5} the second stop reads "2 of 2", while the second stop
    // of the whole test reads "2 of 5".
    auto counter = [&](int pos) {
        return list == List::All ? QString("%1 of 5").arg(visits[pos])
                                 : QString("%1 of %2").arg(pos + 1).arg(visits.size());
    };
    // mintCurQuesInd can be compared with a QId only because the fixture makes Index and QId
    // equal. A QCOMPARE that fails in here leaves the lambda and not the test, so the walk goes on
    // and may report further failures.
    auto at = [&](int pos) {
        QCOMPARE(gintCurQId, visits[pos]);
        QCOMPARE(exam.mintCurQuesInd, visits[pos]);
        QCOMPARE(exam.lblslno->Caption(), counter(pos));
        QCOMPARE(exam.intAnsLbls, 4);
    };
    const int last = visits.size() - 1;

    at(0);
    for (int pos = 1; pos <= last; ++pos) {
        next(exam);
        at(pos);
        QVERIFY(exam.cmdPrev->isEnabled());
    }
    QVERIFY(env.msgs().shown.isEmpty());

    // Past the end: one message, Next off, the same question built again with
    // what it stores.
    const QPointer<VbLabel> oldLabel = exam.lblAnswers(1);
    // The choice is on screen but not yet stored, so it survives the rebuild only if the press of
    // Next saves it. Option 4 is a wrong answer, which keeps question 4 among the incorrect ones.
    // The unanswered list is left out because an answer would take question 5 off it.
    if (!review && list != List::Unanswered)
        exam.optAnswer(4)->setValue(true);  // keeps the question on its list
    const QList<int> chosen = ExamKit::ChosenRows(exam);
    next(exam);
    QCOMPARE(env.msgs().prompts(), QStringList{"You are at the last question"});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbInformation));
    QCOMPARE(env.msgs().shown[0].title, programTitle());
    QVERIFY(!exam.cmdnext->isEnabled());
    at(last);
    // The old label may be deleted already, or only taken out of its parent and waiting to be
    // deleted. Either one shows that the controls were replaced and not reused.
    QVERIFY2(!oldLabel || !oldLabel->parent(), "the question is built anew");
    QCOMPARE(ExamKit::AnswerTexts(exam)[0], QString("Option %1.1").arg(visits[last]));
    QCOMPARE(ExamKit::ChosenRows(exam), chosen);

    env.msgs().clear();
    // The question on screen is still the last one, so the first press of Previous must lead to
    // last - 1. It must also switch Next back on, which the end message had switched off.
    for (int pos = last - 1; pos >= 0; --pos) {
        previous(exam);
        at(pos);
        QVERIFY(exam.cmdnext->isEnabled());
    }
    QVERIFY(env.msgs().shown.isEmpty());

    previous(exam);
    QCOMPARE(env.msgs().prompts(), QStringList{"You are at the first question"});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbInformation));
    QCOMPARE(env.msgs().shown[0].title, programTitle());
    QVERIFY(!exam.cmdPrev->isEnabled());
    at(0);

    next(exam);
    QVERIFY(exam.cmdPrev->isEnabled());
    at(1);

    if (review)
        QCOMPARE(storedState(env), before);
}

void TestNavigation::emptyListKeepsTheQuestion_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<List>("list");
    QTest::addColumn<QString>("emptying");
    QTest::addColumn<QString>("message");
    // Each statement changes the column its list is chosen by, for every question. For the
    // unanswered list that means setting Attempted to 1, where the other lists need their flag set
    // to 0.
    QTest::newRow("bookmarked") << Mode::Learn << List::Bookmarked << "UPDATE QuestIds SET Bookmarked = 0"
                                << "Bookmarked questions are not available";
    QTest::newRow("unanswered") << Mode::Learn << List::Unanswered << "UPDATE QuestIds SET Attempted = 1"
                                << "Unanswered questions are not available";
    QTest::newRow("incorrect") << Mode::Learn << List::Incorrect << "UPDATE QuestIds SET Incorrect = 0"
                               << "Incorrect questions are not available";
    QTest::newRow("after grading") << Mode::AfterGrade << List::AfterGrade << "UPDATE QuestIds SET Incorrect = 0"
                                   << "Incorrect questions are not available";
}

void TestNavigation::emptyListKeepsTheQuestion()
{
    QFETCH(Mode, mode);
    QFETCH(List, list);
    QFETCH(QString, emptying);
    QFETCH(QString, message);
    TestEnv env;
    frmExam& exam = openFive(env, mode);
    // Learn mode moves on to question 2 first. Staying where it was can then be told apart from
    // starting again at question 1.
    if (mode == Mode::Learn) {
        next(exam);
        QCOMPARE(gintCurQId, 2);
    }
    env.exec(emptying);
    const int qid = gintCurQId;
    const QString counter = exam.lblslno->Caption();
    const int answers = exam.intAnsLbls;

    startList(exam, list);
    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly));
    QCOMPARE(env.msgs().shown[0].title, programTitle());
    // gblnRevAfterGrade is checked as well, although startList never sets it: an empty list must
    // leave no review flag of any kind behind.
    QVERIFY(!gblnRevBookmarkOnly && !gblnRevUnansOnly && !gblnRevIncorrectOnly && !gblnRevAfterGrade);
    QCOMPARE(gintCurQId, qid);
    QCOMPARE(exam.lblslno->Caption(), counter);
    QCOMPARE(exam.intAnsLbls, answers);

    if (mode == Mode::Learn) {
        // The flag is gone: Next walks every question again.
        next(exam);
        QCOMPARE(gintCurQId, 3);
        QCOMPARE(exam.lblslno->Caption(), QString("3 of 5"));
    }
}

void TestNavigation::questionLeavingTheListEndsTheMove_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("on");         // the question the change is made on
    QTest::addColumn<QString>("change");  // "choose 2" or "unbookmark"
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("shownQId");
    QTest::addColumn<QString>("counter");
    // The counter still uses the list as it was before the change. With {2, 4, 5}, answering 5 and
    // pressing Next finds nothing further on, so question 4 is shown as "2 of 3" and not "2 of 2".
    // At the front it works the same way: answering 2 and pressing Previous also shows 4.
    QTest::newRow("last unanswered answered, Next")
        << List::Unanswered << "" << 5 << "choose 2" << +1 << 4 << "2 of 3";
    QTest::newRow("first unanswered answered, Previous")
        << List::Unanswered << "" << 2 << "choose 2" << -1 << 4 << "2 of 3";
    QTest::newRow("last incorrect put right, Next") << List::Incorrect << "" << 4 << "choose 2" << +1 << 3 << "1 of 2";
    QTest::newRow("first incorrect put right, Previous")
        << List::Incorrect << "" << 3 << "choose 2" << -1 << 4 << "2 of 2";
    QTest::newRow("last bookmark removed, Next") << List::Bookmarked << "" << 5 << "unbookmark" << +1 << 3 << "1 of 2";
    // The setup leaves a single question on the list. With no neighbour to fall back on, the same
    // question is shown again, although it no longer belongs there.
    QTest::newRow("only unanswered answered, Next")
        << List::Unanswered << "UPDATE QuestIds SET Attempted = 1 WHERE QId <> 5" << 5 << "choose 2" << +1 << 5
        << "1 of 1";
    QTest::newRow("only bookmark removed, Next")
        << List::Bookmarked << "UPDATE QuestIds SET Bookmarked = 0 WHERE QId <> 3" << 3 << "unbookmark" << +1 << 3
        << "1 of 1";
}

void TestNavigation::questionLeavingTheListEndsTheMove()
{
    QFETCH(List, list);
    QFETCH(QString, setup);
    QFETCH(int, on);
    QFETCH(QString, change);
    QFETCH(int, direction);
    QFETCH(int, shownQId);
    QFETCH(QString, counter);
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Learn);
    // The setup must run before the list is started, so that the list is drawn from the changed
    // flags.
    if (!setup.isEmpty())
        env.exec(setup);
    startList(exam, list);
    // To the last question of the list (which enables Previous), then back to `on`.
    for (int guard = 0; guard < 5 && exam.cmdnext->isEnabled(); ++guard) {
        const int before = gintCurQId;
        // Stopping at the last position, before another press, keeps the end message from
        // appearing; the check for an empty message log below depends on it. A list of one
        // question stops here at once.
        if (exam.mintRevQuesPos == exam.mintRevQuesCount)
            break;
        next(exam);
        QVERIFY(gintCurQId != before);
    }
    for (int guard = 0; guard < 5 && gintCurQId != on; ++guard)
        previous(exam);
    QCOMPARE(gintCurQId, on);
    QVERIFY(env.msgs().shown.isEmpty());

    if (change == "choose 2")
        exam.optAnswer(2)->setValue(true);
    else
        bookmarkBox(exam)->setValue(0);
    // Up to here only the control on screen has changed. Storing the change, and finding that the
    // question has left the list, are both work for this one press.
    direction > 0 ? next(exam) : previous(exam);

    QCOMPARE(env.msgs().prompts(),
             QStringList{direction > 0 ? "You are at the last question" : "You are at the first question"});
    QVERIFY(!(direction > 0 ? exam.cmdnext : exam.cmdPrev)->isEnabled());
    QCOMPARE(gintCurQId, shownQId);
    QCOMPARE(exam.mintCurQuesInd, shownQId);
    QCOMPARE(exam.lblslno->Caption(), counter);
    QCOMPARE(exam.intAnsLbls, 4);
    // What was changed on the question left is stored.
    if (change == "choose 2") {
        // Option 2 is the right answer, so the flags must read attempted and not incorrect.
        // Question 3 goes from 11 to 10, and question 5 from 00 to 10.
        QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = ?", {on}).toInt(), 2);
        QCOMPARE(env.scalar("SELECT Attempted || Incorrect FROM QuestIds WHERE QId = ?", {on}).toString(),
                 QString("10"));
    } else {
        QCOMPARE(env.count("BookMark", QString("QId = %1").arg(on)), 0);
        QCOMPARE(env.scalar("SELECT Bookmarked FROM QuestIds WHERE QId = ?", {on}).toInt(), 0);
    }
    // The boxes show the bookmark of the question on screen.
    QCOMPARE(bookmarkBox(exam)->Value(), env.count("BookMark", QString("QId = %1").arg(shownQId)) ? 1 : 0);
    // Where the same question stays on screen it has been built again, so the tick proves that the
    // new answer was read back from the store.
    if (shownQId == on && change == "choose 2")
        QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{2});
}

void TestNavigation::movesStoreAnswerAndBookmark_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("table");
    QTest::newRow("learn mode") << Mode::Learn << "BookMark";
    QTest::newRow("exam mode") << Mode::Exam << "BookMarkExam";
}

void TestNavigation::movesStoreAnswerAndBookmark()
{
    QFETCH(Mode, mode);
    QFETCH(QString, table);
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    frmExam& exam = ExamKit::Open(env, mode);
    // One box serves all questions of a mode, so the pointer can be kept across moves. The option
    // buttons are built anew for each question and have to be fetched again through optAnswer.
    VbCheckBox* box = bookmarkBox(exam);
    auto flags = [&](int qid) {
        return env.scalar("SELECT Attempted || Incorrect || Bookmarked FROM QuestIds WHERE QId = ?", {qid}).toString();
    };

    exam.optAnswer(3)->setValue(true);
    box->setValue(1);
    next(exam);
    QCOMPARE(gintCurQId, 2);
    // Joining all rows also shows that there is just one: a second row stored for the question
    // would give "3,3".
    QCOMPARE(env.scalar("SELECT group_concat(Answer) FROM AnsSelected WHERE QId = 1").toString(), QString("3"));
    QCOMPARE(env.count(table, "QId = 1"), 1);
    // The digits are Attempted, Incorrect and Bookmarked. Option 3 is wrong and the box was
    // ticked, hence 111. Question 2 gets the right option and no bookmark, hence 100.
    QCOMPARE(flags(1), QString("111"));
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{});
    // The box was ticked for question 1 and must be cleared for question 2, or leaving question 2
    // would store a bookmark nobody set.
    QCOMPARE(box->Value(), 0);

    exam.optAnswer(2)->setValue(true);
    previous(exam);
    QCOMPARE(gintCurQId, 1);
    QCOMPARE(env.scalar("SELECT group_concat(Answer) FROM AnsSelected WHERE QId = 2").toString(), QString("2"));
    QCOMPARE(flags(2), QString("100"));
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{3});
    QCOMPARE(box->Value(), 1);

    // The bookmark taken off goes with the move, from the table and the flag.
    box->setValue(0);
    next(exam);
    QCOMPARE(env.count(table, "QId = 1"), 0);
    QCOMPARE(flags(1), QString("110"));
}

void TestNavigation::reviewModeControls()
{
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // This check gives the later one its meaning: the timer has to be running before
    // SetReviewModeControls can be shown to stop it.
    QVERIFY(exam.tmrExamTime->isActive());
    exam.SetReviewModeControls();
    QVERIFY(!exam.tmrExamTime->isActive());
    QVERIFY(!exam.cmdReview->isEnabled());
    QVERIFY(!exam.cmdShowAns->isEnabled());
    // Both bookmark boxes are listed, though only one is in use in any mode, because neither may
    // remain in a review.
    for (QWidget* w : QList<QWidget*>{exam.lblTime, exam.cmdPauseTim, exam.chkBookMark, exam.BookMark, exam.cmdreset,
                                      exam.cmdFlash})
        QVERIFY2(!shown(w), qPrintable(w->objectName()));
    QCOMPARE(exam.cmdEndExam->text(), QString("&Close"));
    QVERIFY(exam.cmdnext->isEnabled());
}

void TestNavigation::previousSwitchOffHoldsForTheTest_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<List>("list");
    QTest::newRow("learn mode") << Mode::Learn << List::Unanswered;
    QTest::newRow("exam mode") << Mode::Exam << List::Bookmarked;
    QTest::newRow("after grading") << Mode::AfterGrade << List::AfterGrade;
}

void TestNavigation::previousSwitchOffHoldsForTheTest()
{
    QFETCH(Mode, mode);
    QFETCH(List, list);
    TestEnv env;
    env.addConfiguration();
    // An UPDATE changes only rows that exist, so addConfiguration has to come first. The setting
    // is in place before the window opens.
    env.exec("UPDATE AdminConfig SET Previous = 0");
    frmExam& exam = openFive(env, mode);
    QVERIFY(!exam.cmdPrev->isEnabled());
    // In learn and exam mode four presses lead from question 1 to question 5 and the fifth brings
    // the message. A normal move switches Previous on, so the button is checked after each press
    // and not just at the end.
    for (int i = 0; i < 5; ++i) {
        next(exam);  // the last press reaches the end
        QVERIFY(!exam.cmdPrev->isEnabled());
    }
    QCOMPARE(env.msgs().prompts(), QStringList{"You are at the last question"});
    if (mode != Mode::AfterGrade) {
        exam.ResetQuesView();  // what Review does first
        QVERIFY(exam.cmdnext->isEnabled());
        QVERIFY(!exam.cmdPrev->isEnabled());
    }
    startList(exam, list);
    // Three presses run past the end of these lists. Unanswered {2, 4, 5} goes to 4, to 5 and then
    // to the message; bookmarked {3, 5} is at its end after two, and the third press meets a
    // disabled Next.
    for (int i = 0; i < 3; ++i) {
        next(exam);
        QVERIFY(!exam.cmdPrev->isEnabled());
    }
}

void TestNavigation::timeUpDuringEndMessage_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<int>("on");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("direction");
    QTest::newRow("end of the test") << List::All << 5 << false << +1;
    QTest::newRow("start of the test") << List::All << 1 << false << -1;
    QTest::newRow("last unanswered answered") << List::Unanswered << 5 << true << +1;
    QTest::newRow("first unanswered answered") << List::Unanswered << 2 << true << -1;
}

void TestNavigation::timeUpDuringEndMessage()
{
    QFETCH(List, list);
    QFETCH(int, on);
    QFETCH(bool, answer);
    QFETCH(int, direction);
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Learn);
    startList(exam, list);
    // This goes forward to the last question, by number for the whole test and by position for a
    // list, without the press that would open the end message. The next loop comes back to the
    // wanted question, which needs the Previous button that the forward moves switched on.
    while (gintCurQId < 5 && exam.cmdnext->isEnabled() &&
           !(list != List::All && exam.mintRevQuesPos == exam.mintRevQuesCount))
        next(exam);
    while (gintCurQId != on && exam.cmdPrev->isEnabled())
        previous(exam);
    QCOMPARE(gintCurQId, on);
    if (answer)
        exam.optAnswer(2)->setValue(true);

    // The guarded pointer turns null when the window is deleted, which lets the test tell a closed
    // window from one that is really gone.
    QPointer<frmExam> window(&exam);
    // The time runs out while the end-of-list message is open: the move
    // finishes, then the test ends once, with the answer on screen saved.
    env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
        // The time-up message passes through this hook too. Without this test the hook would run
        // the timer again from inside that second message.
        if (!box.prompt.startsWith("You are at"))
            return;
        // Setting the clock to zero and calling the timer's handler directly makes the time run
        // out at this exact point, with no waiting.
        exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
        exam.tmrExamTime_Timer();
        // The window must still be loaded here, because the move that opened the message has yet
        // to finish and goes on using it.
        QVERIFY(Forms::isLoaded<frmExam>());
    };
    direction > 0 ? next(exam) : previous(exam);

    // Two messages in all: the end of the list, then the time. A third would mean that the test
    // had been ended twice.
    QCOMPARE(env.msgs().shown.size(), 2);
    QVERIFY(env.msgs().shown[1].prompt.startsWith("Sorry! You have exceeded the given time"));
    QVERIFY(!Forms::isLoaded<frmExam>());
    // The question number is a global, so it can still be read after the window has been unloaded.
    // In the answered rows the move may have gone to a neighbour, so the stored answer is checked
    // instead.
    if (!answer)
        QCOMPARE(gintCurQId, on);  // the move showed the same question again
    else
        QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = ?", {on}).toInt(), 2);
    TestEnv::settle();
    QVERIFY(!window);
}

void TestNavigation::answerLabelClicks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("rebuilt");  // the question built again at the end of the test first
    QTest::addColumn<QList<int>>("result");
    // Type S uses option buttons, where a click selects one row and a second click changes
    // nothing. Type M uses check boxes, where each click flips its own row and leaves the others
    // as they were.
    QTest::newRow("S: label 2 selects option 2 only") << "S" << QList<int>{3} << QList<int>{2} << false << QList<int>{2};
    QTest::newRow("S: label 2 twice") << "S" << QList<int>{} << QList<int>{2, 2} << false << QList<int>{2};
    QTest::newRow("S: after rebuilding") << "S" << QList<int>{1} << QList<int>{4} << true << QList<int>{4};
    QTest::newRow("M: label 3 ticks") << "M" << QList<int>{1} << QList<int>{3} << false << QList<int>{1, 3};
    QTest::newRow("M: label 3 twice") << "M" << QList<int>{1} << QList<int>{3, 3} << false << QList<int>{1};
    QTest::newRow("M: label of a ticked box") << "M" << QList<int>{1, 4} << QList<int>{1} << false << QList<int>{4};
    // This row would catch a label that reacts twice after the rebuild. One click on label 3 would
    // then tick and untick the box, giving {1} and not {1, 3}.
    QTest::newRow("M: after rebuilding") << "M" << QList<int>{1} << QList<int>{3} << true << QList<int>{1, 3};
    QTest::newRow("M: twice after rebuilding") << "M" << QList<int>{1} << QList<int>{3, 3} << true << QList<int>{1};
}

void TestNavigation::answerLabelClicks()
{
    QFETCH(QString, type);
    QFETCH(QList<int>, chosen);
    QFETCH(QList<int>, clicks);
    QFETCH(bool, rebuilt);
    QFETCH(QList<int>, result);
    TestEnv env;
    env.addChoiceQuestions(1, 1, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QVERIFY(QTest::qWaitForWindowExposed(&exam));
    for (int row : chosen) {
        if (type == "S")
            exam.optAnswer(row)->setValue(true);
        else
            exam.chkAnswer(row)->setValue(1);
    }
    if (rebuilt) {
        // The test has a single question, so the first press of Next is already past the end and
        // builds that question again.
        next(exam);
        QCOMPARE(env.msgs().prompts(), QStringList{"You are at the last question"});
        QCOMPARE(ExamKit::ChosenRows(exam), chosen);
    }
    for (int row : clicks) {
        // The label is looked up on each click, after any rebuild, since a pointer taken earlier
        // could belong to controls that have been replaced.
        VbLabel* label = exam.lblAnswers(row);
        QVERIFY(label && label->isVisible());
        QTest::mouseClick(label, Qt::LeftButton);
    }
    QCOMPARE(ExamKit::ChosenRows(exam), result);
}

void TestNavigation::reviewPanel_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("reviewAllowed");
    QTest::newRow("normal window") << false << true;
    QTest::newRow("maximised window") << true << true;
    QTest::newRow("Review switched off") << false << false;
}

void TestNavigation::reviewPanel()
{
    QFETCH(bool, maximised);
    QFETCH(bool, reviewAllowed);
    TestEnv env;
    env.addConfiguration();
    env.exec("UPDATE AdminConfig SET Review = ?", {reviewAllowed ? 1 : 0});
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    if (maximised)
        exam.setWindowStateValue(VbForm::vbMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&exam));
    // Maximising is carried out by the window system and may take a moment, so the state is polled
    // and not read once.
    if (maximised)
        QTRY_VERIFY(exam.isMaximized());
    QFrame* panel = exam.findChild<QFrame*>("frarevtooltip");
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    auto* label = exam.findChild<VbLabel*>("lblrevtooltip");
    QVERIFY(label);

    // The pointer comes into the window over a bare spot of the bottom bar.
    hover(exam.Frame1, QPoint(2, 2));
    QVERIFY(!panel->isVisible());
    hover(exam.cmdReview);
    if (!reviewAllowed) {
        // A disabled button gets no mouse move.
        QVERIFY(!exam.cmdReview->isEnabled());
        // Pending events are given time to run first, so a panel that came up late would still be
        // noticed. The remaining checks need a visible panel, so this row ends here.
        TestEnv::settle();
        QVERIFY(!panel->isVisible());
        return;
    }
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(label->isVisible());
    // The whole text shows, inside the panel.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QVERIFY2(QRect(QPoint(0, 0), panel->size()).contains(label->geometry()),
             qPrintable(QString("label %1,%2 %3x%4 in a panel of %5x%6")
                            .arg(label->x()).arg(label->y()).arg(label->width()).arg(label->height())
                            .arg(panel->width()).arg(panel->height())));
    QCOMPARE(Twips::width(panel), 3035);
    QVERIFY(Twips::height(panel) >= 1935);
    // A panel taller than its designed 1935 grows upwards: its lower edge stays.
    if (maximised) {
        // Maximised, the panel starts at the Review button's left edge, and its lower edge lies
        // 135 twips below the top of the bottom bar (-1800 + 1935).
        QCOMPARE(Twips::left(panel), Twips::left(exam.cmdReview));
        QCOMPARE(Twips::bottom(panel), Twips::top(exam.Frame1) - 1800 + 1935);
    } else {
        // In the normal window the place is fixed and the lower edge is at 5040 + 1935 = 6975
        // twips. A panel 2100 high would therefore start at 4875 and not at 5040.
        QCOMPARE(Twips::left(panel), 8760);
        QCOMPARE(Twips::bottom(panel), 5040 + 1935);
    }

    // Hiding is checked at once after the move, while showing is polled. Both a neighbouring
    // button and the bare bar have to take the panel away.
    hover(exam.cmdnext);
    QVERIFY(!panel->isVisible());
    hover(exam.cmdReview);
    QTRY_VERIFY(panel->isVisible());
    hover(exam.Frame1, QPoint(2, 2));
    QVERIFY(!panel->isVisible());
}

void TestNavigation::reviewPanelLeavesWithThePointer_data()
{
    QTest::addColumn<QString>("how");
    // Out of the window over its title bar, as on the way to maximise it.
    QTest::newRow("pointer out of the window") << "out";
    QTest::newRow("window maximised") << "maximise";
    // The grid opens over the window and jumps to another question.
    QTest::newRow("jump from the review grid") << "grid";
}

void TestNavigation::reviewPanelLeavesWithThePointer()
{
    QFETCH(QString, how);
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 3);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QVERIFY(QTest::qWaitForWindowExposed(&exam));
    QFrame* panel = exam.findChild<QFrame*>("frarevtooltip");
    QVERIFY(panel);
    // In over a bare spot of the bottom bar, as in reviewPanel.
    hover(exam.Frame1, QPoint(2, 2));
    hover(exam.cmdReview);
    QTRY_VERIFY(panel->isVisible());

    if (how == "out") {
        // What the window system tells a window the pointer has left.
        QEvent leave(QEvent::Leave);
        // The event goes to the native window and not to the widget, because that is where the
        // window system delivers it; Qt passes the effect on to the controls.
        QCoreApplication::sendEvent(exam.windowHandle(), &leave);
    } else if (how == "maximise") {
        exam.setWindowStateValue(VbForm::vbMaximized);
        QTRY_VERIFY(exam.isMaximized());
    } else {
        // The script has to be in place before the click, since the grid is modal and runs its
        // course inside that click. By the next line it has closed and the jump is done.
        env.modal().scripts["frmReview"] = [](VbForm& grid) {
            auto* view = grid.findChild<QAbstractItemView*>("msgReview");
            QVERIFY(view);
            emit view->doubleClicked(view->model()->index(3, 0));  // row 0 is the heading
        };
        QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
        QCOMPARE(env.modal().shown, QStringList{"frmReview"});
        QCOMPARE(gintCurQId, 3);
        // The grid closed with the pointer over the question; the window
        // system's enter still names Review with the place the pointer had
        // there before the grid opened.
        const QPoint question = exam.fraQuestion->mapToGlobal(exam.fraQuestion->rect().center());
        QCursor::setPos(question);
        // The pointer's new place is polled, because the window system may report it late. The
        // check of the stale enter below means something only once the real pointer is over the
        // question.
        QTRY_COMPARE(QCursor::pos(), question);
        const QPointF before = exam.cmdReview->rect().center();
        // The event claims the middle of Review while QCursor::pos() gives the question area. The
        // panel must stay hidden, so the position carried by the event cannot be what decides.
        QEnterEvent stale(before, before, exam.cmdReview->mapToGlobal(before));
        QCoreApplication::sendEvent(exam.cmdReview, &stale);
    }
    // The wait gives a panel that was wrongly asked for the time to appear before it is checked.
    TestEnv::settle();
    QVERIFY(!panel->isVisible());
    // Back over Review, it shows again by the button.
    hover(exam.Frame1, QPoint(2, 2));
    hover(exam.cmdReview);

    QTRY_VERIFY(panel->isVisible());
    // The panel must also come back in the right place: beside the button if the window was
    // maximised in this row, otherwise at its fixed 8760 twips.
    QCOMPARE(Twips::left(panel), exam.isMaximized() ? Twips::left(exam.cmdReview) : 8760);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class is complete.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
