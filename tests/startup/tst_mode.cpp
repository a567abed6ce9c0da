// The mode window and the exam configuration window.

#include "Forms.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "TestBase.h"
#include "VbOptionButton.h"
#include "frmAdminConfig.h"
#include "frmExam.h"
#include "frmLogin.h"
#include "frmMode.h"
#include "VbLabel.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Module1;

namespace {

// A copy of what one exam button shows, with positions and sizes in twips. Because it holds values
// and no pointer, a list taken earlier stays usable after the window has rebuilt its buttons;
// configChecks() compares such a list with a later one.
struct Option {
    QString caption;
    int left, top, width;
    bool enabled;
    bool chosen;
    // Compares member by member, so a button that differs only in its position or its enabled
    // state also fails a comparison of lists.
    bool operator==(const Option&) const = default;
};

// Entry 0 of the control array is skipped: it stays hidden and offers no exam. The exams start at
// index 1, and the final exam comes last.
QList<Option> examOptions(const frmMode& mode)
{
    QList<Option> out;
    for (int i : mode.optExamNum.indexes()) {
        if (i == 0)
            continue;
        const VbOptionButton* b = mode.optExamNum(i);
        out << Option{b->text(), Twips::left(b), Twips::top(b), Twips::width(b), b->isEnabled(), b->Value()};
    }
    return out;
}

// Hidden entries are left out, so the result is what the user would see on opening the menu.
QStringList examMenu(const frmMode& mode)
{
    QStringList out;
    for (const QAction* a : mode.mnuCMLin->actions()) {
        if (a->isVisible())
            out << a->text();
    }
    return out;
}

// The text becomes part of the statement as it stands, and there is no WHERE clause, so every row
// of AdminConfig changes. Call it after addConfiguration() and before the window that reads the
// values is loaded.
void setConfig(const TestEnv& env, const QString& assignments)
{
    env.exec("UPDATE AdminConfig SET " + assignments);
}

}  // namespace

// QCOMPARE prints a failing Option.
namespace QTest {
template <>
char* toString(const Option& o)
{
    // QTest releases the returned text with delete[], so it has to be a copy made by qstrdup().
    // The first button of a usual list prints as "Exam1 @240,300 w1335 disabled chosen".
    return qstrdup(QString("%1 @%2,%3 w%4 %5%6")
                       .arg(o.caption)
                       .arg(o.left)
                       .arg(o.top)
                       .arg(o.width)
                       .arg(o.enabled ? "enabled" : "disabled")
                       .arg(o.chosen ? " chosen" : "")
                       .toUtf8());
}
}  // namespace QTest

class TestMode : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and every data row. With the clock fixed at 7, the draw of questions
    // starts from the same seed each time, so a failure can be repeated.
    void init() { QuestionDraw::SetSeedClock([] { return 7u; }); }
    void loadRewritesConfigurationAndBuildsExams();
    void switchedOffModes();
    void examMenuAndOptionsAtLoad_data();
    void examMenuAndOptionsAtLoad();
    void smallBankOffersExam1AndFinal_data();
    void smallBankOffersExam1AndFinal();
    void nextWithNothingChosen();
    void nextStartsTheChosenExam();
    void examAndLearnClicks();
    void menuExamItemStartsThatExam();
    void configChecks_data();
    void configChecks();
    void configOkWritesAndRebuilds();
    void configDefaultsChangeNothingUntilOk();
    void configSwitchesOffModes();
    void configCancel();
};

// Loading the mode window is not a plain read: it counts the questions and writes the number of
// exams back. Exams have 60 questions, so 130 questions give 130 / 60 = 2 whole exams, and the ten
// left over can only turn up in the final exam.
void TestMode::loadRewritesConfigurationAndBuildsExams()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    // Both tables start with figures that do not fit the bank, so the 60/2 expected below can only
    // come from the load.
    env.exec("UPDATE AdminConfig SET NofQues = 25, Exams = 1");
    env.exec("UPDATE AdminDef SET NofQuesDef = 25, ExamsDef = 9");
    // The flags and counts are set as an earlier exam would leave them, to show that the load
    // resets them.
    gblnExamMode = gblnSavedResultView = true;
    gintExamQuesCount = gintExamScore = 5;

    frmMode& mode = Forms::get<frmMode>();
    QCOMPARE(env.scalar("SELECT NofQues || '/' || Exams FROM AdminConfig").toString(), QString("60/2"));
    QCOMPARE(env.scalar("SELECT NofQuesDef || '/' || ExamsDef FROM AdminDef").toString(), QString("60/2"));
    // The exams stand 300 twips apart and the final exam 380 below the last of them: 300, 600,
    // 980. All are disabled until exam mode is chosen, though Exam1 is already marked.
    QCOMPARE(examOptions(mode), (QList<Option>{{"Exam1", 240, 300, 1335, false, true},
                                                {"Exam2", 240, 600, 1335, false, false},
                                                {"Final Exam", 240, 980, 1435, false, false}}));
    // The window has not been shown, so isVisible() would be false for every control.
    // isVisibleTo() tells whether this one is hidden itself.
    QVERIFY(!mode.optExamNum(0)->isVisibleTo(&mode));
    QCOMPARE(examMenu(mode), (QStringList{"Exam1", "Exam2", "Final Exam"}));
    QCOMPARE(mode.fraMode->title(), QString("G47-318 Practice Tests"));
    QVERIFY(!gblnExamMode && !gblnSavedResultView);
    QCOMPARE(gintExamQuesCount + gintExamScore, 0);
    QVERIFY(!mode.prgMode->isVisibleTo(&mode));
    // The maximum equals the last step of the progress that nextStartsTheChosenExam() records.
    QCOMPARE(mode.prgMode->maximum(), 11);
    QCOMPARE(mode.Top(), 0);
    QCOMPARE(mode.Left(), 210);
}

void TestMode::switchedOffModes()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    // The switches are set before the window loads, as the load is what applies them.
    setConfig(env, "ExamMode = 0, LearnMode = 0");
    frmMode& mode = Forms::get<frmMode>();
    QVERIFY(!mode.optExam->isEnabled());
    QVERIFY(!mode.frmExams->isEnabled());
    QVERIFY(!mode.mnuCMLin->menuAction()->isEnabled());
    // With exam mode off the buttons are not built at all, which is more than being disabled.
    QVERIFY(examOptions(mode).isEmpty());
    QVERIFY(!mode.optLearn->isEnabled());
    QVERIFY(!mode.optLearn->Value());
    QVERIFY(!mode.mnuLM->isEnabled());
}

// The column gives the state of the exam menu right after loading. The state after a click on exam
// mode is worked out from etype in the test itself.
void TestMode::examMenuAndOptionsAtLoad_data()
{
    QTest::addColumn<QString>("etype");
    QTest::addColumn<bool>("menuEnabled");
    QTest::newRow("L") << "L" << true;
    QTest::newRow("B") << "B" << false;
    QTest::newRow("A") << "A" << false;
}

void TestMode::examMenuAndOptionsAtLoad()
{
    QFETCH(QString, etype);
    QFETCH(bool, menuEnabled);
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    env.exec("UPDATE AdminConfig SET Etype = ?", {etype});
    frmMode& mode = Forms::get<frmMode>();
    QCOMPARE(mode.mnuCMLin->menuAction()->isEnabled(), menuEnabled);
    mode.optExam->setValue(true);
    // Choosing exam mode enables the menu for "B" as well, so only "A" keeps it off.
    QCOMPARE(mode.mnuCMLin->menuAction()->isEnabled(), etype != "A");

    // The exam options lie inside the frame's border, below its title.
    Forms::show(mode);
    // Positions are read only once the window is on screen, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&mode));
    const QRect inside = mode.frmExams->contentsRect();
    // With 130 questions there are three buttons: two exams and the final one.
    for (int i = 1; i <= 3; ++i) {
        const VbOptionButton* b = mode.optExamNum(i);
        // mapTo() turns the corner of the button into coordinates of the frame, the same system
        // contentsRect() uses.
        const QRect r(b->mapTo(mode.frmExams, QPoint(0, 0)), b->size());
        QVERIFY2(inside.contains(r), qPrintable(QString("%1 at %2,%3 %4x%5, inside of the frame %6,%7 %8x%9")
                                                    .arg(b->text()).arg(r.x()).arg(r.y()).arg(r.width())
                                                    .arg(r.height()).arg(inside.x()).arg(inside.y())
                                                    .arg(inside.width()).arg(inside.height())));
    }
}

// The choice is an index into the exam buttons: with fewer than 60 questions, 1 is Exam1 and 2 is
// the final exam.
void TestMode::smallBankOffersExam1AndFinal_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("choice");
    QTest::newRow("Exam1") << 50 << 1;
    QTest::newRow("Final Exam") << 50 << 2;
    QTest::newRow("one question") << 1 << 1;
}

void TestMode::smallBankOffersExam1AndFinal()
{
    QFETCH(int, bank);
    QFETCH(int, choice);
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, bank);
    frmMode& mode = Forms::get<frmMode>();
    Forms::show(mode);
    // No whole exam of 60 fits, but Exam1 is offered all the same. The final exam stands at 300 +
    // 380 = 680.
    QCOMPARE(examOptions(mode), (QList<Option>{{"Exam1", 240, 300, 1335, false, true},
                                                {"Final Exam", 240, 680, 1435, false, false}}));
    mode.optExam->setValue(true);
    mode.optExamNum(choice)->setValue(true);
    QTest::mouseClick(mode.cmdNext, Qt::LeftButton);

    // Either option starts the final exam, which takes the whole (smaller) bank.
    frmExam* exam = Forms::loaded<frmExam>();
    QVERIFY(exam);
    QCOMPARE(exam->Caption(), QString("Final Exam"));
    QCOMPARE(env.count("QuestIds"), bank);
    // As many different ids as rows, and as many rows as questions: each question of the bank is
    // drawn exactly once.
    QCOMPARE(env.scalar("SELECT count(DISTINCT QId) FROM QuestIds").toInt(), bank);
    QVERIFY(!gblnFinalExam);
    // The test holds the questions drawn, not the 60 configured.
    QCOMPARE(exam->lblslno->Caption(), QString("1 of %1").arg(bank));
    // The count follows the draw, so a bank of one question gives an exam of one question.
    QCOMPARE(gintExamQuesCount, bank);
}

void TestMode::nextWithNothingChosen()
{
    TestEnv env;
    env.addConfiguration();
    frmMode& mode = Forms::get<frmMode>();
    QTest::mouseClick(mode.cmdNext, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Please Select a Option"});
    QCOMPARE(env.msgs().shown[0].title, QString("Select Option"));
    QVERIFY(Forms::isLoaded<frmMode>());
    // The click is refused before the start of an exam is recorded, so the date is still unset.
    QVERIFY(gvarExamDate.isNull());
}

void TestMode::nextStartsTheChosenExam()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    // Rows of a question that is not in the bank stand for an earlier exam. Starting a new one
    // must clear both tables. Index is a keyword in SQL, hence the quotes around the column name.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 999)");
    env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (1, 1, 999)");
    frmMode& mode = Forms::get<frmMode>();
    Forms::show(mode);
    QList<int> progress;
    // The signal comes only when the value changes, so the list holds each step once. It has to be
    // connected before the click, because the whole start runs inside it.
    connect(mode.prgMode, &QProgressBar::valueChanged, [&](int v) { progress << v; });

    mode.optExam->setValue(true);
    mode.optExamNum(2)->setValue(true);
    QTest::mouseClick(mode.cmdNext, Qt::LeftButton);

    // The bar goes from 5 straight to 9 and ends at its maximum of 11.
    QCOMPARE(progress, (QList<int>{1, 2, 3, 4, 5, 9, 10, 11}));
    // Exam 2 takes the second stretch of 60: ids 61 to 120, with 60 different ones, so none is
    // left out or drawn twice.
    QCOMPARE(env.scalar("SELECT min(QId) || '-' || max(QId) || '/' || count(DISTINCT QId) FROM QuestIds").toString(),
             QString("61-120/60"));
    QCOMPARE(env.count("AnsIds", "Qid = 999"), 0);
    // 60 questions with four answers each make 240 rows. The row for question 999 would have made
    // it 241.
    QCOMPARE(env.count("AnsIds"), 240);
    QCOMPARE(gstrExamTitle, QString("G47-318 Practice Tests"));
    QCOMPARE(gintTotalQues, 60);
    QCOMPARE(gintExamQuesCount, 60);
    QCOMPARE(gintTimeLimit, 90);
    QVERIFY(gblnExamMode);
    QVERIFY(!gblnFinalExam);
    // The date is kept as text with the month first, so the expected text is built in the same
    // form.
    QCOMPARE(gvarExamDate.toString(), QDate::currentDate().toString("MM-dd-yyyy"));
    QVERIFY(gvarExamTime.isValid());
    frmExam* exam = Forms::loaded<frmExam>();
    QVERIFY(exam && exam->isVisible());
    // A numbered exam has a blank at the start of its caption; the final exam has none.
    QCOMPARE(exam->Caption(), QString(" Exam2"));
    TestEnv::settle();
    // The mode window is looked for only after settle(), once the work still pending from the
    // click is done.
    QVERIFY(!Forms::isLoaded<frmMode>());
}

void TestMode::examAndLearnClicks()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    frmMode& mode = Forms::get<frmMode>();
    // Set by hand so that the click has something to reset; the same is done again before learn
    // mode is chosen.
    gblnSavedResultView = true;
    mode.optExam->setValue(true);
    QVERIFY(mode.frmExams->isEnabled());
    QVERIFY(!gblnSavedResultView);
    for (const Option& o : examOptions(mode))
        QVERIFY(o.enabled);
    // The buttons were only disabled, so Exam1 keeps its mark and one exam is chosen from the
    // start.
    QVERIFY(examOptions(mode)[0].chosen);

    gblnSavedResultView = true;
    mode.optLearn->setValue(true);
    QVERIFY(!mode.frmExams->isEnabled());
    QVERIFY(!gblnSavedResultView);
    for (const Option& o : examOptions(mode))
        QVERIFY(!o.enabled);
}

void TestMode::menuExamItemStartsThatExam()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    frmMode& mode = Forms::get<frmMode>();
    Forms::show(mode);
    // The entries are numbered like the buttons, so with two exams the final one is 3. Exam mode
    // is not chosen first: the menu entry starts the exam by itself.
    mode.mnuExamLin[3]->trigger();  // "Final Exam"
    frmExam* exam = Forms::loaded<frmExam>();
    QVERIFY(exam);
    QCOMPARE(exam->Caption(), QString("Final Exam"));
    QCOMPARE(env.count("QuestIds"), 60);
    // An id above 60 shows that the final exam draws from the whole bank and not just from the
    // first stretch. The fixed seed keeps this from changing between runs.
    QVERIFY(env.scalar("SELECT max(QId) FROM QuestIds").toInt() > 60);
}

// The first column is the object name of the box that gets the text. The row with an empty name is
// the one case that must be accepted.
void TestMode::configChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    const QString numericExams = "Please Enter only Numeric value for Number of Exams";
    QTest::newRow("no exam name") << "txtExamName" << "" << "Please enter a exam name" << "Exam Name";
    QTest::newRow("no exams") << "txtNumOfExams" << "" << "Please Enter the Number of Exams" << "Exams";
    // This row and the next three allow digits only: a sign, a decimal point or a blank is refused
    // even where the text would convert to a number.
    QTest::newRow("exams signed") << "txtNumOfExams" << "-1" << numericExams << "Exams";
    QTest::newRow("exams decimal") << "txtNumOfExams" << "1.0" << numericExams << "Exams";
    QTest::newRow("exams space") << "txtNumOfExams" << " 1" << numericExams << "Exams";
    QTest::newRow("exams letter") << "txtNumOfExams" << "2a" << numericExams << "Exams";
    QTest::newRow("zero exams") << "txtNumOfExams" << "0" << "Number of exams cannot be zero" << "Exams";
    // The limit is the number of whole exams in the bank, 2 for the 130 questions of this test, so
    // 3 is the smallest refused value.
    QTest::newRow("more exams than the default")
        << "txtNumOfExams" << "3" << "Number of exams should be less than the default number of exams" << "Exams";
    QTest::newRow("no questions") << "txtNoOfQues" << "" << "Please Enter the Number of Questions"
                                  << "Exam Questions";
    QTest::newRow("questions letter") << "txtNoOfQues" << "x"
                                      << "Please Enter only Numeric value for Number of Questions"
                                      << "Exam Questions";
    QTest::newRow("zero questions") << "txtNoOfQues" << "0" << "Number of questions per exam cannot be zero"
                                    << "Exam Questions";
    QTest::newRow("no pass mark") << "txtPassPer" << "" << "Please Enter the Pass score" << "Pass Score";
    // The second character is the letter O, not a zero.
    QTest::newRow("pass mark letter") << "txtPassPer" << "7O" << "Please Enter only Numeric value for Score"
                                      << "Pass Score";
    QTest::newRow("pass mark 101") << "txtPassPer" << "101" << "Pass Percentage should be Less than or Equal to 100"
                                   << "Pass Percentage";
    QTest::newRow("pass mark 0") << "txtPassPer" << "0" << "Pass Percentage cannot be zero" << "Pass Percentage";
    QTest::newRow("no score") << "txtMaxScore" << "" << "Please Enter the Maximum score" << "Maximim Score";
    // As a floating-point text 1e3 is 1000, which would be within the limit; the check looks at
    // the characters and refuses the e.
    QTest::newRow("score letter") << "txtMaxScore" << "1e3" << "Please Enter only Numeric value for Maximum Score"
                                  << "Maximim Score";
    QTest::newRow("score 0") << "txtMaxScore" << "0" << "Maximum score cannot be zero" << "Maximim Score";
    QTest::newRow("score 1001") << "txtMaxScore" << "1001" << "Maximum score cannot be greater than 1000"
                                << "Maximim Score";
    QTest::newRow("no time") << "txtMaxTime" << "" << "Please Enter the Maximum time" << "Exam Time";
    QTest::newRow("time letter") << "txtMaxTime" << "9 0" << "Please Enter only Numeric value for Maximimum Time"
                                 << "Exam Time";
    QTest::newRow("time 1000") << "txtMaxTime" << "1000" << "Please Specify the Time Less than 1000 Minutes"
                               << "Exam Time";
    QTest::newRow("time 0") << "txtMaxTime" << "0" << "Maximum time cannot be less than or equal to zero"
                            << "Exam Time";
    // Values past the 16-bit range are too large, never wrapped round to a small one.
    const QString tooManyExams = "Number of exams should be less than the default number of exams";
    QTest::newRow("exams past 32767") << "txtNumOfExams" << "32768" << tooManyExams << "Exams";
    // 65536 is 2 to the power of 16, so its low 16 bits are 0. A wrapped value would bring up the
    // message about zero instead.
    QTest::newRow("exams wrapping to 0") << "txtNumOfExams" << "65536" << tooManyExams << "Exams";
    // Too large for 32 bits as well, so a failed conversion must also count as too many and not as
    // zero.
    QTest::newRow("exams past any integer") << "txtNumOfExams" << "99999999999" << tooManyExams << "Exams";
    QTest::newRow("pass mark wrapping to 0") << "txtPassPer" << "65536"
                                           << "Pass Percentage should be Less than or Equal to 100"
                                           << "Pass Percentage";
    // 66036 - 65536 = 500, which would be a valid score if the value wrapped.
    QTest::newRow("score wrapping to 500") << "txtMaxScore" << "66036" << "Maximum score cannot be greater than 1000"
                                         << "Maximim Score";
    QTest::newRow("time wrapping to 0") << "txtMaxTime" << "65536" << "Please Specify the Time Less than 1000 Minutes"
                                      << "Exam Time";
    QTest::newRow("largest accepted") << "" << "" << "" << "";
}

void TestMode::configChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, title);
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    // The mode window comes first because its load rewrites the configuration; the values kept for
    // comparison are read after that.
    frmMode& mode = Forms::get<frmMode>();
    const QList<Option> optionsBefore = examOptions(mode);
    const QString configBefore = env.scalar("SELECT group_concat(NofQues || PassPercentage || MaxScore || MaxTime "
                                            "|| Exams || Etype) FROM AdminConfig").toString();
    // OK stores the type as 'B'. Changing it to 'L' after the values were read makes even a write
    // of otherwise equal values show.
    env.exec("UPDATE AdminConfig SET Etype = 'L'");
    frmAdminConfig& config = Forms::get<frmAdminConfig>();
    Forms::show(config);
    if (box.isEmpty()) {
        // The top of every range is accepted.
        config.txtNumOfExams->setText("2");
        config.txtPassPer->setText("100");
        config.txtMaxScore->setText("1000");
        config.txtMaxTime->setText("999");
    } else {
        // Every later box holds a refused value too: only the first refusal may show.
        const QStringList order = {"txtExamName", "txtNumOfExams", "txtNoOfQues", "txtPassPer", "txtMaxScore",
                                   "txtMaxTime"};
        // The boxes are checked in this order. For txtPassPer, at index 3, the loop empties
        // txtMaxScore and txtMaxTime, which would each be refused on their own.
        for (const QString& later : order.mid(order.indexOf(box) + 1))
            config.findChild<QLineEdit*>(later)->setText("");
        config.findChild<QLineEdit*>(box)->setText(text);
    }
    QTest::mouseClick(config.cmdOk, Qt::LeftButton);

    if (box.isEmpty()) {
        QVERIFY(env.msgs().shown.isEmpty());
        QCOMPARE(env.scalar("SELECT PassPercentage || '/' || MaxScore || '/' || MaxTime || '/' || Etype FROM "
                            "AdminConfig").toString(),
                 QString("100/1000/999/B"));
        return;
    }
    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QCOMPARE(env.msgs().shown[0].title, title);
    QCOMPARE(env.msgs().shown[0].buttons, int(vbInformation));
    // The focus goes to the refused box. The window is asked for its own focus widget, which it
    // keeps even when it is not the active window.
    QCOMPARE(config.focusWidget(), config.findChild<QLineEdit*>(box));
    QVERIFY(Forms::isLoaded<frmAdminConfig>());
    QCOMPARE(env.scalar("SELECT Etype FROM AdminConfig").toString(), QString("L"));
    // The type is written here as a fixed 'B' because the row now holds 'L'. All other figures
    // must equal those read before the click.
    QCOMPARE(env.scalar("SELECT group_concat(NofQues || PassPercentage || MaxScore || MaxTime || Exams || 'B') FROM "
                        "AdminConfig").toString(),
             configBefore);
    QCOMPARE(examOptions(mode), optionsBefore);
}

void TestMode::configOkWritesAndRebuilds()
{
    TestEnv env;
    env.addConfiguration();
    // 200 / 60 gives three whole exams, the number the configuration window shows below.
    env.addChoiceQuestions(1, 200);
    frmMode& mode = Forms::get<frmMode>();
    frmAdminConfig& config = Forms::get<frmAdminConfig>();
    QCOMPARE(config.txtExamName->text(), QString("G47-318"));
    QCOMPARE(config.txtNumOfExams->text(), QString("3"));
    // The exam name and txtBS are changed although OK does not store them; the checks below expect
    // the old name and a begin score of 1.
    config.txtExamName->setText("Renamed");
    config.txtBS->setText("9");
    config.txtNumOfExams->setText("1");
    config.txtNoOfQues->setText("50");
    config.chkPrevious->setValue(0);
    QTest::mouseClick(config.cmdOk, Qt::LeftButton);

    QVERIFY(env.msgs().shown.isEmpty());
    QVERIFY(!Forms::isLoaded<frmAdminConfig>());
    Recordset rs = gconDB.OpenRecordset("SELECT * FROM AdminConfig");
    QCOMPARE(rs.Fields("ExamName").toString(), QString("G47-318"));
    QCOMPARE(rs.Fields("BeginScore").toInt(), 1);
    QCOMPARE(rs.Fields("Etype").toString(), QString("B"));
    QCOMPARE(rs.Fields("Exams").toInt(), 1);
    QCOMPARE(rs.Fields("NofQues").toInt(), 50);
    QCOMPARE(rs.Fields("Previous").toInt(), 0);
    QCOMPARE(rs.Fields("Review").toInt(), 1);
    // The open mode window is rebuilt by OK without being loaded again. With one exam left, the
    // final exam moves up to 680.
    QCOMPARE(examOptions(mode), (QList<Option>{{"Exam1", 240, 300, 1335, false, true},
                                                {"Final Exam", 240, 680, 1435, false, false}}));
    QCOMPARE(examMenu(mode), (QStringList{"Exam1", "Final Exam"}));
    QVERIFY(mode.optLearn->Value());

    // The changed figures apply to the next Next: 50 questions from the first stretch.
    mode.optExam->setValue(true);
    mode.optExamNum(1)->setValue(true);
    QTest::mouseClick(mode.cmdNext, Qt::LeftButton);
    // Fifty rows with a highest id of 50: the first stretch now has the length just configured,
    // not 60.
    QCOMPARE(env.scalar("SELECT count(*) || '/' || max(QId) FROM QuestIds").toString(), QString("50/50"));
}

void TestMode::configDefaultsChangeNothingUntilOk()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    Forms::get<frmMode>();
    // The defaults are changed after the mode window has loaded and before the configuration
    // window does. Each value differs from the current one, so a copy is easy to tell.
    env.exec("UPDATE AdminDef SET ExamNameDef = 'Default name', PassPercentageDef = 65, MaxTimeDef = 120, "
             "ReviewDef = 0, BeginScoreDef = 7");
    frmAdminConfig& config = Forms::get<frmAdminConfig>();
    QTest::mouseClick(config.cmdDefault, Qt::LeftButton);
    QCOMPARE(config.txtExamName->text(), QString("Default name"));
    QCOMPARE(config.txtPassPer->text(), QString("65"));
    QCOMPARE(config.txtBS->text(), QString("7"));
    QCOMPARE(config.chkReview->Value(), 0);
    // The Default button fills the boxes only; the stored row keeps 70, 90 and 1.
    QCOMPARE(env.scalar("SELECT PassPercentage || '/' || MaxTime || '/' || Review FROM AdminConfig").toString(),
             QString("70/90/1"));

    QTest::mouseClick(config.cmdOk, Qt::LeftButton);
    // Pass mark, time and review now come from the defaults. The name and the begin score keep
    // their old values, though their boxes showed the defaults too.
    QCOMPARE(env.scalar("SELECT PassPercentage || '/' || MaxTime || '/' || Review || '/' || ExamName || '/' || "
                        "BeginScore FROM AdminConfig").toString(),
             QString("65/120/0/G47-318/1"));
}

void TestMode::configSwitchesOffModes()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    frmMode& mode = Forms::get<frmMode>();
    frmAdminConfig& config = Forms::get<frmAdminConfig>();
    config.chkExamMode->setValue(0);
    config.chkLearnMode->setValue(0);
    QTest::mouseClick(config.cmdOk, Qt::LeftButton);
    // The mode window is already open, so OK itself has to remove the buttons and the menu
    // entries.
    QVERIFY(examOptions(mode).isEmpty());
    QVERIFY(examMenu(mode).isEmpty());
    QVERIFY(!mode.optExam->isEnabled());
    QVERIFY(!mode.frmExams->isEnabled());
    QVERIFY(!mode.mnuCMLin->menuAction()->isEnabled());
    QVERIFY(!mode.optLearn->isEnabled());
    QVERIFY(!mode.optLearn->Value());

    // With fewer than 60 questions no number of exams passes.
    env.exec("DELETE FROM Questions WHERE QId > 59");
    // The questions are counted while the mode window loads, so it is unloaded and loaded again.
    // 59 questions make no whole exam, and the box then offers 0, which OK refuses.
    Forms::unload(&mode);
    Forms::get<frmMode>();
    frmAdminConfig& again = Forms::get<frmAdminConfig>();
    QTest::mouseClick(again.cmdOk, Qt::LeftButton);
    // Only the last message matters here, as the list covers the whole test.
    QCOMPARE(env.msgs().prompts().last(), QString("Number of exams cannot be zero"));
}

void TestMode::configCancel()
{
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 130);
    frmMode& mode = Forms::get<frmMode>();
    // Choosing exam mode enables the buttons, which lets the checks below see that Cancel disables
    // them again.
    mode.optExam->setValue(true);
    frmAdminConfig& config = Forms::get<frmAdminConfig>();
    config.txtNumOfExams->setText("0");
    QTest::mouseClick(config.cmdOk, Qt::LeftButton);
    // The refused OK left the window open, so Cancel can still be clicked. It discards the 0 and
    // puts the mode window back to learn mode.
    QTest::mouseClick(config.cmdCancel, Qt::LeftButton);
    QVERIFY(!Forms::isLoaded<frmAdminConfig>());
    QVERIFY(mode.optLearn->Value());
    QCOMPARE(examOptions(mode).size(), 3);
    for (const Option& o : examOptions(mode))
        QVERIFY(!o.enabled);
    // Still the 2 written when the mode window loaded.
    QCOMPARE(env.scalar("SELECT Exams FROM AdminConfig").toInt(), 2);
}

QTEST_MAIN(TestMode)
#include "tst_mode.moc"
