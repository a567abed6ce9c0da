// The exam clock and the end of a test: the countdown, Pause, the time mirrored
// into the windows open over the exam window, End Exam / close box / the review
// grid's End Exam with their one question, the close of the review modes, Exit,
// and the time-out with windows and message boxes open.

#include "Database.h"
#include "EventGuard.h"
#include "ExamChildWindows.h"
#include "ExamClock.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "SubQuestionFixture.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmExam.h"
#include "frmGrade.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Module1;
using ExamKit::Mode;

namespace {

// One log shared by all the window types below. It is static, so it outlives the windows that
// write to it, and the order of its entries is the order in which the close handlers ran.
QStringList& closedLog()
{
    static QStringList log;
    return log;
}

// A window of another issue, opened over the exam window: it records its
// close at time-out. The review grid's stand-in ends the test as its End Exam does.
template <const char* WindowName, bool HasTime>
class StandIn : public VbForm, public ExamChildWindow {
public:
    StandIn() : VbForm(WindowName)
    {
        // The label is made even when HasTime is false. TimeLabel() then returns null, and a test
        // can read the label's text to show that no tick was written into it.
        time = new QLabel(client());
        time->setObjectName("lblTime");
    }
    QLabel* TimeLabel() override { return HasTime ? time : nullptr; }
    // Logs the window before anything else, so a nested end of the test cannot change the order of
    // the log, and unloads it last.
    void CloseForTimeUp() override
    {
        closedLog() << WindowName;
        // The name is a template argument of type const char*, so it is turned into a QString to
        // compare text and not addresses.
        if (QString(WindowName) == "frmReview") {
            // The time-out is already under way when this runs, so EndExam is entered a second
            // time from inside it. The "review grid" row of the time-out test expects no end
            // question and a single time-out message from that.
            if (frmExam* exam = Forms::loaded<frmExam>())
                exam->EndExam(EndReason::ReviewGrid);
        }
        Forms::unload(this);
    }
    QLabel* time;
};

// These are named arrays because a string literal cannot be a template argument, while an array
// with static storage can. The same names serve as keys of the scripted modal windows and as
// entries of the log.
constexpr char kExhibit[] = "frmExhibit";
constexpr char kHtmlCard[] = "frmhtmlflashcard";
constexpr char kReview[] = "frmReview";
constexpr char kSimulator[] = "frmsimultor";
constexpr char kFlashCard[] = "frmFlashCard";
using Exhibit = StandIn<kExhibit, true>;
using HtmlCard = StandIn<kHtmlCard, false>;
using ReviewGrid = StandIn<kReview, true>;
using Simulator = StandIn<kSimulator, true>;
using FlashCard = StandIn<kFlashCard, true>;

const char* const kLoadBox = "The simulation data of question 1 is incomplete";

// A window whose load reports a content fault in a message box. The end of a
// test unloads the simulation window by its name, but not the exhibit.
template <const char* WindowName>
class LoadingWindow : public VbForm, public ExamChildWindow {
public:
    LoadingWindow() : VbForm(WindowName) {}
    void CloseForTimeUp() override
    {
        // The prefix tells this handler from the one of StandIn with the same window name. The
        // rows with a box in a load expect an empty log, so a call of this handler fails them.
        closedLog() << QString("loading ") + WindowName;
        Forms::unload(this);
    }
    // Static because the tests read the flags after the window has been unloaded. Each
    // instantiation has its own pair, which keeps its values between rows until a test sets them
    // back.
    static inline bool loadFinished = false;
    static inline bool unloadedInLoad = false;

protected:
    void Form_Load() override
    {
        // The box holds the load here while the test's hook lets the time run out. The next line
        // then records whether the end of the test unloaded this window underneath its own load,
        // which the tests expect not to happen.
        MsgBox(kLoadBox, vbExclamation);
        unloadedInLoad = isUnloaded();
        loadFinished = true;
    }
};
using LoadingSimulator = LoadingWindow<kSimulator>;
using LoadingExhibit = LoadingWindow<kExhibit>;

// A flash card whose load reports a content fault, then fails on the database.
class FailingFlashCard : public VbForm, public ExamChildWindow {
public:
    FailingFlashCard() : VbForm(kFlashCard) {}
    void CloseForTimeUp() override { Forms::unload(this); }

protected:
    void Form_Load() override
    {
        MsgBox(kLoadBox, vbExclamation);
        // Thrown after the box has closed, so the test has already ended when the load fails. The
        // error leaves through ShowModal and is reported by runGuarded as "3021 - No current
        // record."
        throw DbError(3021, "No current record.");
    }
};

// Opens the exam window on three choice questions, with the question count set before the window
// loads. The limit is in minutes, and opening already takes one second off: 90 shows 01:29:59.
frmExam& openThree(const TestEnv& env, Mode mode, int limit = 90)
{
    env.addChoiceQuestions(1, 3);
    gintExamQuesCount = 3;
    return ExamKit::Open(env, mode, limit);
}

// Makes the next tick the one that ends the test. The time must be 0:0:0 for that, because a tick
// at 0:0:1 only brings the display to 00:00:00 and the exam goes on.
void runOut(frmExam& exam)
{
    exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
    exam.tmrExamTime_Timer();
}

// Counts the boxes whose text begins with `start`, so a test can require an exact number of one
// message whatever other boxes were shown around it.
int count(const QStringList& prompts, const QString& start)
{
    int n = 0;
    for (const QString& p : prompts)
        n += p.startsWith(start) ? 1 : 0;
    return n;
}

const char* const kTimeUp = "Sorry! You have exceeded the given time. The exam will end now";
const char* const kEndQuestion = "Do you want to end the exam";
const char* const kTestletFault = "The testlet data of question 1 is incomplete";

// Question 1 a testlet whose main row states five sub-questions where two
// exist, then two choice questions.
void addFaultyFirstQuestion(const TestEnv& env)
{
    using namespace SubQ;
    AddSet(env, "TL", 1, 2, {Sub(1, "S", Options(2, {1})), Sub(2, "S", Options(2, {2}))});
    // The set was added with two sub-questions, so a stated five contradicts it and showing
    // question 1 raises the kTestletFault box. The statement has no WHERE clause and changes every
    // row of the table, so it relies on this set being the only one there.
    env.exec("UPDATE Testlet_ScmQus SET NoofQus = 5");
    env.addChoiceQuestions(2, 2);
    gintExamQuesCount = 3;
}

// While the content-error box of the first question is open, the exam window is
// still loading: notes whether its clock runs, and ticks it as the timer would.
void tickInsideTheFaultBox(TestEnv& env, bool& clockRan)
{
    // The hook stays installed after this function returns and writes through the reference, so
    // the caller's variable must live as long as boxes can still open.
    env.msgs().whileOpen = [&clockRan](const ScriptedMessageBoxes::Shown& box) {
        // The hook is called for each box, including the end question and the time-out message
        // that come later in the same test, and those must not tick the clock.
        if (box.prompt != kTestletFault)
            return;
        // ExamKit::Open has not returned yet, so the test has no reference to the window and has
        // to look it up among the loaded forms.
        frmExam* loading = Forms::loaded<frmExam>();
        QVERIFY(loading);
        // Read before the tick below, so that the note shows the state the load itself left and
        // not an effect of the tick.
        clockRan = loading->tmrExamTime->isActive();
        // A tick that reached the window now would find no time set.
        loading->tmrExamTime_Timer();
    };
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row its _data function adds. Each test
// builds its own TestEnv, and most call tmrExamTime_Timer() directly instead of waiting for real
// seconds.
class TestExamEnd : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test and every data row. The log is static, so without this
    // the entries of one row would be compared in the next.
    void init() { closedLog().clear(); }
    void countdown_data();
    void countdown();
    void timeOutAfterTheLimit_data();
    void timeOutAfterTheLimit();
    void pauseAndRestart();
    void tickMirrorsIntoOpenWindows();
    void clockRunsWhileModalsAreOpen();
    void endExam_data();
    void endExam();
    void reviewModeClosesWithoutQuestion_data();
    void reviewModeClosesWithoutQuestion();
    void exitEndsWithoutSaving();
    void helpMenus();
    void systemUnloadEndsNothing();
    void timeOutClosesWhatIsOpen_data();
    void timeOutClosesWhatIsOpen();
    void answerOnScreenIsGradedAtTimeOut();
    void boxAtTheFirstQuestionStartsNoClock_data();
    void boxAtTheFirstQuestionStartsNoClock();
    void savedResultWithABoxHasNoClock_data();
    void savedResultWithABoxHasNoClock();
};

void TestExamEnd::countdown_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("s");
    QTest::addColumn<QString>("next");  // empty: the time is over
    QTest::newRow("hour boundary") << 1 << 0 << 0 << "00:59:59";
    QTest::newRow("minute boundary") << 0 << 1 << 0 << "00:00:59";
    QTest::newRow("plain second") << 1 << 5 << 10 << "01:05:09";
    QTest::newRow("last second") << 0 << 0 << 1 << "00:00:00";
    // With nothing left, tick() returns false instead of going below zero. The empty text stands
    // for that result in both halves of the test.
    QTest::newRow("over") << 0 << 0 << 0 << "";
}

void TestExamEnd::countdown()
{
    QFETCH(int, h);
    QFETCH(int, m);
    QFETCH(int, s);
    QFETCH(QString, next);
    // The counter is checked by itself first. Its text is compared only when tick() returned true,
    // since there is no next time to show once the time is over.
    Countdown c{h, m, s};
    QCOMPARE(c.tick(), !next.isEmpty());
    if (!next.isEmpty())
        QCOMPARE(c.text(), next);

    // The window shows the same.
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Learn);
    QCOMPARE(exam.lblTime->Caption(), QString("01:29:59"));
    exam.mintExamHrs = h;
    exam.mintExamMins = m;
    exam.mintExamSecs = s;
    exam.tmrExamTime_Timer();
    if (next.isEmpty()) {
        // The window has ended itself inside the tick, so this branch asks the list of forms and
        // does not read the label.
        QVERIFY(!Forms::isLoaded<frmExam>());
    } else {
        QCOMPARE(exam.lblTime->Caption(), next);
        QVERIFY(Forms::isLoaded<frmExam>());
    }
}

void TestExamEnd::timeOutAfterTheLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("first");
    QTest::newRow("1 minute") << 1 << "00:00:59";
    QTest::newRow("2 minutes") << 2 << "00:01:59";
    QTest::newRow("61 minutes") << 61 << "01:00:59";
}

void TestExamEnd::timeOutAfterTheLimit()
{
    QFETCH(int, limit);
    QFETCH(QString, first);
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Exam, limit);
    QCOMPARE(exam.lblTime->Caption(), first);
    // Opening used the first second, so limit * 60 - 1 ticks reach zero. For a limit of 1 the
    // display starts at 00:00:59 and 59 ticks bring it to 00:00:00.
    for (int i = 1; i < limit * 60; ++i)
        exam.tmrExamTime_Timer();
    QCOMPARE(exam.lblTime->Caption(), QString("00:00:00"));
    QVERIFY(Forms::isLoaded<frmExam>());
    // Reaching 00:00:00 is not yet the end: no message has appeared, and it takes one more tick to
    // end the exam.
    QVERIFY(env.msgs().shown.isEmpty());
    exam.tmrExamTime_Timer();
    QVERIFY(!Forms::isLoaded<frmExam>());
    QCOMPARE(env.msgs().prompts(), QStringList{kTimeUp});
    QCOMPARE(env.msgs().shown[0].title, QString("Exam Time..."));
    QCOMPARE(env.msgs().shown[0].buttons, int(vbInformation));
    QVERIFY(Forms::isLoaded<frmGrade>());
}

void TestExamEnd::pauseAndRestart()
{
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Learn);
    // The caption at opening has a leading blank, and the one set when the clock is restarted does
    // not. The comparisons are exact, so the two differ on purpose.
    QCOMPARE(exam.cmdPauseTim->text(), QString(" P&ause Timer"));
    QVERIFY(exam.tmrExamTime->isActive());
    exam.tmrExamTime_Timer();
    const QString paused = exam.lblTime->Caption();

    QTest::mouseClick(exam.cmdPauseTim, Qt::LeftButton);
    QVERIFY(!exam.tmrExamTime->isActive());
    QCOMPARE(exam.cmdPauseTim->text(), QString("&Restart Timer"));
    QCOMPARE(exam.lblTime->Caption(), paused);

    QTest::mouseClick(exam.cmdPauseTim, Qt::LeftButton);
    QVERIFY(exam.tmrExamTime->isActive());
    QCOMPARE(exam.cmdPauseTim->text(), QString("P&ause Timer"));
    QCOMPARE(exam.lblTime->Caption(), paused);
    exam.tmrExamTime_Timer();
    // The display opened at 01:29:59, one tick before the pause made it 58 and one after it 57, so
    // neither pausing nor restarting cost a second.
    QCOMPARE(exam.lblTime->Caption(), QString("01:29:57"));

    QTest::mouseClick(exam.cmdPauseTim, Qt::LeftButton);
    QCOMPARE(exam.cmdPauseTim->text(), QString("&Restart Timer"));
}

// Two windows are stacked by opening the second from inside the script of the first, because a
// script runs while its window counts as open. The time is ticked once at each depth.
void TestExamEnd::tickMirrorsIntoOpenWindows()
{
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Learn);
    Exhibit& exhibit = Forms::get<Exhibit>();
    HtmlCard& card = Forms::get<HtmlCard>();
    QStringList seen;
    env.modal().scripts[kExhibit] = [&](VbForm&) {
        QVERIFY(ExamChildWindows::IsOpen(exhibit));
        exam.tmrExamTime_Timer();
        seen << exhibit.time->text();
        // The owner is the exhibit and not the exam window, so the tick made in the card's script
        // has to reach a window that lies below the top one.
        ExamChildWindows::ShowModal(card, &exhibit);
    };
    env.modal().scripts[kHtmlCard] = [&](VbForm&) {
        exam.tmrExamTime_Timer();
        seen << exhibit.time->text() << card.time->text();
    };
    ExamChildWindows::ShowModal(exhibit, &exam);
    // The exhibit shows 01:29:58 while alone and 01:29:57 under the card. The card's label stays
    // empty because its TimeLabel() is null.
    QCOMPARE(seen, (QStringList{"01:29:58", "01:29:57", ""}));
    QCOMPARE(ExamChildWindows::Count(), 0);

    // Closed windows receive nothing more.
    exam.tmrExamTime_Timer();
    // The exam window goes on to 01:29:56, while the closed exhibit keeps the last time it was
    // given.
    QCOMPARE(exhibit.time->text(), QString("01:29:57"));
}

void TestExamEnd::clockRunsWhileModalsAreOpen()
{
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Learn);
    Exhibit& exhibit = Forms::get<Exhibit>();
    const QString start = exam.lblTime->Caption();
    bool ticked = false;
    env.modal().scripts[kExhibit] = [&](VbForm&) {
        // The real one-second timer, inside the window's modal show.
        QTRY_VERIFY_WITH_TIMEOUT(exam.lblTime->Caption() != start, 5000);
        QCOMPARE(exhibit.time->text(), exam.lblTime->Caption());
        ticked = true;
    };
    ExamChildWindows::ShowModal(exhibit, &exam);
    // A failing QVERIFY or QTRY check inside a lambda leaves only the lambda. The flag, set on its
    // last line, shows that the script ran and got to its end.
    QVERIFY(ticked);

    // Read again because real time passed while the exhibit was open. With the earlier start value
    // the wait in the box would succeed at once without a new tick.
    const QString before = exam.lblTime->Caption();
    bool tickedInBox = false;
    env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) {
        QTRY_VERIFY_WITH_TIMEOUT(exam.lblTime->Caption() != before, 5000);
        tickedInBox = true;
    };
    env.msgs().answers = {vbNo};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QVERIFY(tickedInBox);
}

void TestExamEnd::endExam_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    for (const char* how : {"End Exam", "close box", "review grid"}) {
        QTest::newRow(qPrintable(QString(how) + ", No")) << how << false;
        QTest::newRow(qPrintable(QString(how) + ", Yes")) << how << true;
    }
}

// The three ways to end must ask the same single question. After No everything is as it was
// before; after Yes the answer on screen is saved, the bookmarks are cleared up and the grade form
// opens.
void TestExamEnd::endExam()
{
    QFETCH(QString, how);
    QFETCH(bool, yes);
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Exam);
    // Two exam bookmarks, one live and one deleted learn-mode bookmark.
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (2), (3)");
    // One live and one deleted row tell the outcomes apart: No keeps the deleted row, and Yes
    // removes it and leaves only the row of question 2.
    env.exec("INSERT INTO BookMark (QId, Deleted) VALUES (2, 0), (3, 1)");
    // The window state 2 is the maximized one, and the grade form is expected to take it over
    // after Yes.
    gstrWinState = "2";
    exam.optAnswer(2)->setValue(true);  // chosen, not saved
    exam.BookMark->setValue(1);
    // Counted after the BookMark box is set, since setting it may itself change the table. No must
    // leave exactly this number of rows.
    const int bookmarkRows = env.count("BookMarkExam");
    env.msgs().answers = {yes ? vbYes : vbNo};

    auto end = [&] {
        if (how == "End Exam") {
            QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
        } else if (how == "close box") {
            exam.close();
        } else {
            ReviewGrid& grid = Forms::get<ReviewGrid>();
            // The end is asked for while the grid is still showing, so the question opens over the
            // grid. No leaves the grid loaded, and Yes has to close it together with the exam
            // window.
            env.modal().scripts[kReview] = [&](VbForm&) { exam.EndExam(EndReason::ReviewGrid); };
            ExamChildWindows::ShowModal(grid, &exam);
        }
    };
    // Taken before the end, because afterwards it is the means to tell whether the window object
    // still exists.
    QPointer<frmExam> window(&exam);
    end();

    QCOMPARE(env.msgs().prompts(), QStringList{kEndQuestion});
    QCOMPARE(env.msgs().shown[0].title, QString("End Exam"));
    // The mask keeps the bits that choose the buttons and drops those for the icon and the default
    // button.
    QCOMPARE(env.msgs().shown[0].buttons & 0x7, int(vbYesNo));
    if (!yes) {
        QVERIFY(Forms::isLoaded<frmExam>());
        QCOMPARE(gintCurQId, 1);
        QVERIFY(exam.optAnswer(2)->Value());
        QCOMPARE(exam.BookMark->Value(), 1);
        QVERIFY(exam.tmrExamTime->isActive());
        QCOMPARE(env.count("AnsSelected"), 0);
        QCOMPARE(env.count("BookMarkExam"), bookmarkRows);
        QCOMPARE(env.count("BookMark", "Deleted = 1"), 1);
        QVERIFY(!Forms::isLoaded<frmGrade>());
        if (how == "review grid")
            QVERIFY(Forms::isLoaded<ReviewGrid>());
        return;
    }
    QVERIFY(!Forms::isLoaded<frmExam>());
    QVERIFY(!Forms::isLoaded<ReviewGrid>());
    QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = 1").toInt(), 2);
    QCOMPARE(env.count("BookMarkExam"), 0);
    QCOMPARE(env.count("BookMark"), 1);
    QCOMPARE(env.count("BookMark", "QId = 2 AND Deleted = 0"), 1);
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade);
    QVERIFY(grade->isVisible());
    QVERIFY(grade->isMaximized());
    // Reviewing the incorrect questions is open to a candidate who ended the exam. After a
    // time-out the same button is disabled.
    QVERIFY(grade->cmdrevincor->isEnabled());
    // One right answer out of three questions is 33.3 percent, kept as the whole number 33.
    QCOMPARE(grade->mintPerObt, 33);
    // The unloaded window is deleted later through the event loop, so events must be processed
    // before the pointer can be expected to be null.
    TestEnv::settle();
    QVERIFY(!window);
}

void TestExamEnd::reviewModeClosesWithoutQuestion_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("after grading") << Mode::AfterGrade;
    QTest::newRow("saved result") << Mode::SavedResult;
}

void TestExamEnd::reviewModeClosesWithoutQuestion()
{
    QFETCH(Mode, mode);
    TestEnv env;
    openThree(env, Mode::Learn);
    // Unloading with mode 2 takes the window away without ending the test, so no answer is saved
    // and no question is asked before the review is set up.
    Forms::unload(Forms::loaded<frmExam>(), 2);
    TestEnv::settle();
    env.exec("INSERT INTO AnsSelected (QId, Answer) VALUES (1, 1)");
    frmGrade& grade = Forms::get<frmGrade>();
    // Counted once the grade form exists and compared after the review closes, to show that
    // closing a review does not grade the answers again.
    const int incorrect = env.count("QuestIds", "Incorrect = 1");

    frmExam& exam = ExamKit::Open(env, mode);
    exam.setWindowStateValue(VbForm::vbMaximized);  // the grade form takes it back
    // The change of window state arrives with an event, so the value is waited for and not read at
    // once.
    QTRY_COMPARE(gstrWinState, QString("2"));
    // Set by hand so that the check below proves the close puts it back to false.
    gblnRevIncorrectOnly = true;
    QCOMPARE(exam.cmdEndExam->text(), QString("&Close"));
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    QVERIFY(!Forms::isLoaded<frmExam>());
    QCOMPARE(gblnRevAfterGrade, false);
    QCOMPARE(gblnRevIncorrectOnly, false);
    QVERIFY(grade.isMaximized());
    QCOMPARE(env.count("AnsSelected"), 1);
    QCOMPARE(env.count("QuestIds", "Incorrect = 1"), incorrect);
    TestEnv::settle();

    // Review Incorrect questions works again.
    if (mode == Mode::AfterGrade) {
        QTest::mouseClick(grade.cmdrevincor, Qt::LeftButton);
        QVERIFY(Forms::isLoaded<frmExam>());
        // Question 1 was answered with option 1 while option 2 is right, so it is among the
        // incorrect questions and the review starts with it.
        QCOMPARE(gintCurQId, 1);
    }
}

void TestExamEnd::exitEndsWithoutSaving()
{
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Exam);
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (2)");
    exam.optAnswer(2)->setValue(true);
    exam.findChild<QAction*>("mnuExit")->trigger();
    // TestEnv counts the request to end the program, so the test can go on and look at what was
    // left in the tables.
    QCOMPARE(env.processes().ends, 1);
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(env.count("AnsSelected"), 0);
    QCOMPARE(env.count("BookMarkExam"), 1);
    // Exit goes past the whole end of a test: no question, no saved answer, no clearing of
    // bookmarks and no grade form.
    QVERIFY(!Forms::isLoaded<frmGrade>());
}

void TestExamEnd::helpMenus()
{
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Exam);
    exam.findChild<QAction*>("mnuContents")->trigger();
    exam.findChild<QAction*>("mnuDisclaimer")->trigger();
    QCOMPARE(env.help().requests.size(), 2);
    QVERIFY(env.help().requests[0].startsWith("contents:"));
    QVERIFY(env.help().requests[1].endsWith("#software_license_agreement.htm"));
    exam.findChild<QAction*>("mnuAbout")->trigger();
    // The two forms are the exam window and the one opened by the About command. The clock is
    // expected to keep running beside it.
    QVERIFY(Forms::all().size() == 2);
    QVERIFY(exam.tmrExamTime->isActive());
}

void TestExamEnd::systemUnloadEndsNothing()
{
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Exam);
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (2)");
    exam.optAnswer(2)->setValue(true);
    // Mode 2 is not the candidate's own close, which exam.close() stands for in the endExam test,
    // so nothing is asked, saved or graded here.
    Forms::unload(&exam, 2);
    QVERIFY(!Forms::isLoaded<frmExam>());
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(env.count("AnsSelected"), 0);
    QCOMPARE(env.count("BookMarkExam"), 1);
    QVERIFY(!Forms::isLoaded<frmGrade>());
}

void TestExamEnd::timeOutClosesWhatIsOpen_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("closed");  // close handlers run, top first
    QTest::addColumn<int>("endQuestions");
    QTest::newRow("exhibit") << "exhibit" << QStringList{kExhibit} << 0;
    QTest::newRow("html flash card") << "html flash card" << QStringList{kHtmlCard} << 0;
    QTest::newRow("review grid") << "review grid" << QStringList{kReview} << 0;
    // The card lies over the simulation, so its handler must run first. The list is compared in
    // order.
    QTest::newRow("flash card over a simulation") << "nested" << QStringList{kFlashCard, kSimulator} << 0;
    // The one end question is the candidate's own, open when the time runs out. The time-out adds
    // no second one and does not wait for an answer to it.
    QTest::newRow("end question open") << "end question" << QStringList{} << 1;
    QTest::newRow("reset question open") << "reset question" << QStringList{} << 0;
    QTest::newRow("message box over a simulation") << "box over window" << QStringList{kSimulator} << 0;
    QTest::newRow("message box in a window's load") << "box in load" << QStringList{} << 0;
    QTest::newRow("message box in an exhibit's load") << "box in exhibit load" << QStringList{} << 0;
    QTest::newRow("message box in a load that then fails") << "box in failing load" << QStringList{} << 0;
}

// Each branch opens something over the exam window and lets the time run out from inside it. The
// checks after the branches are the same for all: one time-out message, nothing left open, and the
// answer on screen saved and graded.
void TestExamEnd::timeOutClosesWhatIsOpen()
{
    QFETCH(QString, open);
    QFETCH(QStringList, closed);
    QFETCH(int, endQuestions);
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Exam);
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (3)");
    exam.optAnswer(2)->setValue(true);  // the right answer, not saved yet
    QPointer<frmExam> window(&exam);

    auto timeOut = [&](VbForm&) { runOut(exam); };
    if (open == "exhibit") {
        env.modal().scripts[kExhibit] = timeOut;
        ExamChildWindows::ShowModal(Forms::get<Exhibit>(), &exam);
    } else if (open == "html flash card") {
        env.modal().scripts[kHtmlCard] = timeOut;
        ExamChildWindows::ShowModal(Forms::get<HtmlCard>(), &exam);
    } else if (open == "review grid") {
        env.modal().scripts[kReview] = timeOut;
        ExamChildWindows::ShowModal(Forms::get<ReviewGrid>(), &exam);
    } else if (open == "nested") {
        env.modal().scripts[kSimulator] = [&](VbForm& sim) {
            // This call returns once the time-out has closed both windows, so the lines after it
            // run with the test already over. The exam object can still be read because it is
            // deleted only when events are processed.
            ExamChildWindows::ShowModal(Forms::get<FlashCard>(), &sim);
            // The simulation's handler resumes after the test ended.
            QVERIFY(exam.TestEnded());
        };
        env.modal().scripts[kFlashCard] = timeOut;
        ExamChildWindows::ShowModal(Forms::get<Simulator>(), &exam);
    } else if (open == "end question") {
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            // Running the time out opens the time-out message, which calls this same hook again.
            // The check of the prompt keeps that second call from running the time out once more.
            if (box.prompt == kEndQuestion)
                runOut(exam);
        };
        QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    } else if (open == "reset question") {
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            if (box.prompt == "Do you want to reset the answers")
                runOut(exam);
        };
        QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    } else if (open == "box over window") {
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            if (box.prompt == "A question of the simulation")
                runOut(exam);
        };
        env.modal().scripts[kSimulator] = [&](VbForm&) { MsgBox("A question of the simulation", vbYesNo); };
        ExamChildWindows::ShowModal(Forms::get<Simulator>(), &exam);
    } else if (open == "box in load") {
        // The flags are static and may hold the values of an earlier run, so they are set back
        // before the window loads.
        LoadingSimulator::loadFinished = LoadingSimulator::unloadedInLoad = false;
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            if (box.prompt == kLoadBox)
                runOut(exam);
        };
        // As the exam window's Simulator button opens its window.
        ExamChildWindows::ShowModal(Forms::get<LoadingSimulator>(), &exam);
        QVERIFY(LoadingSimulator::loadFinished);
        // The load has to run to its end on a window that still exists. The time-out may only mark
        // the test as ended, and the window is gone once ShowModal has returned.
        QVERIFY(!LoadingSimulator::unloadedInLoad);
        // The test ended before the window could be shown over the grade form.
        QVERIFY(env.modal().shown.isEmpty());
        QVERIFY(!Forms::isLoaded<LoadingSimulator>());
        QCOMPARE(env.msgs().prompts(), (QStringList{kLoadBox, kTimeUp}));
    } else if (open == "box in exhibit load") {
        LoadingExhibit::loadFinished = LoadingExhibit::unloadedInLoad = false;
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            if (box.prompt == kLoadBox)
                runOut(exam);
        };
        // The end does not know this window by name: only its owner's close stops its show.
        ExamChildWindows::ShowModal(Forms::get<LoadingExhibit>(), &exam);
        QVERIFY(LoadingExhibit::loadFinished);
        QVERIFY(!LoadingExhibit::unloadedInLoad);
        QVERIFY(env.modal().shown.isEmpty());
        QVERIFY(!Forms::isLoaded<LoadingExhibit>());
        QCOMPARE(env.msgs().prompts(), (QStringList{kLoadBox, kTimeUp}));
    } else if (open == "box in failing load") {
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            if (box.prompt == kLoadBox)
                runOut(exam);
        };
        // As a button's guarded handler opens the window: the failure is reported.
        runGuarded([&] { ExamChildWindows::ShowModal(Forms::get<FailingFlashCard>(), &exam); });
        QVERIFY(env.modal().shown.isEmpty());
        QVERIFY(!Forms::isLoaded<FailingFlashCard>());
        // The order shows the nesting: the box of the load is open when the time-out message
        // appears, and the database error follows when the load goes on after both.
        QCOMPARE(env.msgs().prompts(), (QStringList{kLoadBox, kTimeUp, "3021 - No current record."}));
    }

    QCOMPARE(closedLog(), closed);
    QCOMPARE(count(env.msgs().prompts(), kTimeUp), 1);
    QCOMPARE(count(env.msgs().prompts(), kEndQuestion), endQuestions);
    QCOMPARE(ExamChildWindows::Count(), 0);
    QVERIFY(!Forms::isLoaded<frmExam>());
    // The window is no longer loaded, but its object remains until events are processed below, so
    // this read has to come before settle().
    QVERIFY(exam.TestEnded());
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade);
    QVERIFY(grade->isVisible());
    QVERIFY(!grade->cmdrevincor->isEnabled());
    // The answer on screen was saved (a reset asked at time-out changes nothing) and graded.
    QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = 1").toInt(), 2);
    // Option 2 is right for question 1. An answer saved only after grading would leave the
    // question marked as incorrect.
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), 0);
    QCOMPARE(env.count("BookMarkExam"), 0);
    for (const char* name : {kExhibit, kHtmlCard, kReview, kSimulator, kFlashCard}) {
        for (VbForm* f : Forms::all())
            QVERIFY2(f->Name() != name, name);
    }
    TestEnv::settle();
    QVERIFY(!window);
}

void TestExamEnd::answerOnScreenIsGradedAtTimeOut()
{
    TestEnv env;
    frmExam& exam = openThree(env, Mode::Learn);
    // Question 1 is left without an answer, so the only right answer is the one on screen at
    // question 2 when the time runs out. One of three gives 33, shown as a score of 330.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    exam.optAnswer(2)->setValue(true);
    runOut(exam);
    QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = 2").toInt(), 2);
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade);
    QCOMPARE(grade->mintPerObt, 33);
    QCOMPARE(grade->lblScoreObt->Caption(), QString("Score Obtained : 330"));
}

void TestExamEnd::boxAtTheFirstQuestionStartsNoClock_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("candidateEnds");  // else the full time runs out
    QTest::newRow("exam mode, full time") << Mode::Exam << false;
    QTest::newRow("exam mode, End Exam") << Mode::Exam << true;
    QTest::newRow("learn mode, full time") << Mode::Learn << false;
}

void TestExamEnd::boxAtTheFirstQuestionStartsNoClock()
{
    QFETCH(Mode, mode);
    QFETCH(bool, candidateEnds);
    TestEnv env;
    addFaultyFirstQuestion(env);
    // Starts as true so that the test also fails when the box never opens and the hook never
    // writes to it.
    bool clockRanInBox = true;
    tickInsideTheFaultBox(env, clockRanInBox);
    frmExam& exam = ExamKit::Open(env, mode, 180);
    QVERIFY(!clockRanInBox);
    QCOMPARE(env.msgs().prompts(), QStringList{kTestletFault});
    QVERIFY(Forms::isLoaded<frmExam>());
    QVERIFY(exam.tmrExamTime->isActive());
    // Only the second taken at opening is gone from the 180 minutes. The tick made while the box
    // was open neither counted nor ended the exam.
    QCOMPARE(exam.lblTime->Caption(), QString("02:59:59"));
    QVERIFY(!Forms::isLoaded<frmGrade>());
    // Drops the content-error box from the record, so the checks below see only the boxes of the
    // exam's end.
    env.msgs().clear();

    if (candidateEnds) {
        exam.tmrExamTime_Timer();
        QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
        QCOMPARE(env.msgs().prompts(), QStringList{kEndQuestion});
    } else {
        // From 02:59:59 to zero is 2 * 3600 + 59 * 60 + 59 = 10799 ticks, which is 180 * 60 - 1.
        // The whole time is available although a box interrupted the load.
        for (int i = 1; i < 180 * 60; ++i)
            exam.tmrExamTime_Timer();
        QCOMPARE(exam.lblTime->Caption(), QString("00:00:00"));
        QVERIFY(Forms::isLoaded<frmExam>());
        QVERIFY(env.msgs().shown.isEmpty());
        exam.tmrExamTime_Timer();
        QCOMPARE(env.msgs().prompts(), QStringList{kTimeUp});
    }
    QVERIFY(!Forms::isLoaded<frmExam>());
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade && grade->isVisible());
    QCOMPARE(grade->cmdrevincor->isEnabled(), candidateEnds);
}

void TestExamEnd::savedResultWithABoxHasNoClock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close") << "Close";
    QTest::newRow("close box") << "close box";
}

void TestExamEnd::savedResultWithABoxHasNoClock()
{
    QFETCH(QString, how);
    TestEnv env;
    addFaultyFirstQuestion(env);
    ExamKit::Open(env, Mode::Learn);
    Forms::unload(Forms::loaded<frmExam>(), 2);
    TestEnv::settle();
    frmGrade& grade = Forms::get<frmGrade>();
    Forms::show(grade);
    // Opening the exam above already showed the content-error box once. It is cleared so that the
    // single prompt expected below is the one from the review.
    env.msgs().clear();

    // The grade form of a reopened result shows its questions modally over itself.
    gblnSavedResultView = true;
    bool clockRanInBox = true;
    tickInsideTheFaultBox(env, clockRanInBox);
    bool closed = false;
    env.modal().scripts["frmExam"] = [&](VbForm& f) {
        auto& review = static_cast<frmExam&>(f);
        QVERIFY(review.isLoaded());
        QVERIFY(!review.tmrExamTime->isActive());
        // A saved result has no time set, and in an exam a tick with no time left ends the test.
        // In this mode the tick must do nothing, and the window must stay loaded.
        review.tmrExamTime_Timer();
        QVERIFY(review.isLoaded());
        if (how == "Close")
            QTest::mouseClick(review.cmdEndExam, Qt::LeftButton);
        else
            review.close();
        // Noted inside the script, while the modal show has not returned, so it proves that the
        // button or the close box unloaded the window and not the end of the show.
        closed = !Forms::isLoaded<frmExam>();
    };
    QTest::mouseClick(grade.cmdSave, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmExam"});
    QVERIFY(!clockRanInBox);
    QVERIFY(closed);
    // Only the content-error box was shown: the stray ticks brought no time-out message and the
    // close asked no end question.
    QCOMPARE(env.msgs().prompts(), QStringList{kTestletFault});
    QVERIFY(Forms::isLoaded<frmGrade>());
    QVERIFY(grade.isVisible());
    TestEnv::settle();

    // The grade form is in charge again: its own Close works.
    QTest::mouseClick(grade.cmdClose, Qt::LeftButton);
    QVERIFY(!Forms::isLoaded<frmGrade>());
}

QTEST_MAIN(TestExamEnd)
#include "tst_exam_end.moc"
