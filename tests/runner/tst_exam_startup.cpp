// The exam window's start-up, question display and dispatch by type, answer
// saving, bookmarks, Show Ans and Reset.

#include "ExamClock.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "QuestionTypeHandler.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbScrollBar.h"
#include "frmExam.h"
#include "frmLogin.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Module1;
using ExamKit::Mode;

// Registers the enum with Qt's meta-type system, so that a mode can be stored in a test table by
// addColumn<Mode> and taken out again by QFETCH.
Q_DECLARE_METATYPE(ExamKit::Mode)

namespace {

// One row in every answer column and exam-state table, as a finished test leaves them.
void leaveAnswers(const TestEnv& env)
{
    // Most ids here are 90 to 99, while the tests that call this add questions 1 to 3, so a reset
    // passes only if it clears whole tables and not just the rows of the drawn questions. The
    // three Simulator_Confpath names are a plain run name, one that climbs out of the folder, and
    // NA.
    for (const char* sql : {
             "INSERT INTO AnsSelected VALUES (1, 2)",
             "INSERT INTO DragNDrop (QId, AnsSrNo, AnsSel, AnsRand) VALUES (90, 1, 3, 2)",
             "INSERT INTO Simulator_commands (QId, \"Index\", CmdTyped) VALUES (91, 1, 1)",
             "INSERT INTO dragdroptype (QID, AnsSrNo, AnsSel, AnsRnd) VALUES (92, 1, 2, 2)",
             "INSERT INTO DragDropType1 (QID, AnsSrNo, AnsSel, AnsRnd) VALUES (93, 1, 2, 2)",
             "INSERT INTO FillNBlankType1 (QID, AnsSrNo, AnsSel) VALUES (94, 1, 'typed')",
             "INSERT INTO FillNBlankType2 (QID, AnsSrNo, AnsSel) VALUES (95, 1, 'typed')",
             "INSERT INTO HsIconCoord (QID, CtlName) VALUES (96, 'Pichsicon')",
             "INSERT INTO TvwAnsSelected VALUES (97, 1, 1)",
             "INSERT INTO Testlet_ScAns (Qid, SubQid, AnsId, AnsSel) VALUES (98, 1, 1, 1)",
             "INSERT INTO Testlet_ScsubQus (SubQid, Qid, score) VALUES (1, 98, 1)",
             "INSERT INTO Simlet_Ans (Qid, SubQid, AnsId, AnsSel) VALUES (99, 1, 1, 1)",
             "INSERT INTO Simlet_SubQus (Qid, SubQid, Score) VALUES (99, 1, 1)",
             "INSERT INTO BookMark (QId) VALUES (2)",
             "INSERT INTO BookMarkExam (QId) VALUES (3)",
             "INSERT INTO Simulator_Confpath (Qid, Simuresfilename) VALUES (91, 'run1'), (92, '../escape'), "
             "(93, 'NA')",
         })
        env.exec(sql);
}

// A digest of the answer state: what a reset must clear.
QString answerState(const TestEnv& env)
{
    // Fifteen subqueries are joined into one string. The rows of leaveAnswers alone give
    // "151441111111131"; DragNDrop, for instance, adds 3 + 2 = 5. A sum over no rows is NULL, and
    // NULL joined with || makes the whole string NULL, so the summed tables must keep their rows
    // with the values set to 0. The counted ones may lose their rows, and count(AnsSel) and
    // count(Simuresfilename) also accept a row whose value became NULL.
    return env.scalar(
                  "SELECT (SELECT count(*) FROM AnsSelected) || (SELECT sum(AnsSel) + sum(AnsRand) FROM DragNDrop) || "
                  "(SELECT sum(CmdTyped) FROM Simulator_commands) || (SELECT sum(AnsSel) + sum(AnsRnd) FROM "
                  "dragdroptype) || (SELECT sum(AnsSel) + sum(AnsRnd) FROM DragDropType1) || "
                  "(SELECT count(AnsSel) FROM FillNBlankType1) || (SELECT count(AnsSel) FROM FillNBlankType2) || "
                  "(SELECT count(*) FROM HsIconCoord) || (SELECT count(*) FROM TvwAnsSelected) || "
                  "(SELECT sum(AnsSel) FROM Testlet_ScAns) || (SELECT sum(score) FROM Testlet_ScsubQus) || "
                  "(SELECT sum(AnsSel) FROM Simlet_Ans) || (SELECT sum(Score) FROM Simlet_SubQus) || "
                  "(SELECT count(Simuresfilename) FROM Simulator_Confpath) || (SELECT count(*) FROM BookMarkExam)")
        .toString();
}

void writeFile(const QString& path)
{
    QFile f(path);
    // QVERIFY returns from this helper only. A file that can't be opened marks the test as failed,
    // but the calling test runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("result");
}

bool shown(const QWidget* w)
{
    // Asks whether the control would be visible if its window were, so the answer doesn't depend
    // on the window being on screen. A control inside a hidden frame counts as hidden, even if it
    // was never hidden itself.
    return w->isVisibleTo(w->window());
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table first, and the slot of the same name then runs once per row. Each test builds its own
// TestEnv before it opens the exam form, so the rows it needs must be in the database before
// ExamKit::Open.
class TestExamStartup : public QObject {
    Q_OBJECT
private slots:
    void newTestResetsAnswersOnly();
    void reviewModesResetNothing_data();
    void reviewModesResetNothing();
    void controlsBySituation_data();
    void controlsBySituation();
    void reviewSwitchOff();
    void countdown_data();
    void countdown();
    void zeroMinuteLimitEndsAtOnce();
    void positionLabel();
    void dispatchByType_data();
    void dispatchByType();
    void exhibitAndSimulatorButtons_data();
    void exhibitAndSimulatorButtons();
    void flashCardButton_data();
    void flashCardButton();
    void laidOutAtLoadWhenLastMaximised_data();
    void laidOutAtLoadWhenLastMaximised();
    void missingQuestionLeavesNoButtons_data();
    void missingQuestionLeavesNoButtons();
    void storedTextSize_data();
    void storedTextSize();
    void saveAndClearRouteByExactCode();
    void bookmarkBoxes_data();
    void bookmarkBoxes();
    void showAnsTogglesAndNextTurnsItOff();
    void resetAnsweredNoKeepsTheAnswer();
    void databaseFailureIsReported();
};

// Opens a new test over the leftovers of a finished one. The answer state and the exam bookmarks
// must be wiped, while the learn-mode table BookMark, which the digest leaves out, keeps its row.
void TestExamStartup::newTestResetsAnswersOnly()
{
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    leaveAnswers(env);
    QVERIFY(QDir(env.folder()).mkpath("Simures"));
    writeFile(env.folder() + "/Simures/run1.txt");
    // The stored name "../escape", taken relative to Simures, leads to this file one level up. It
    // must survive, as must NA.txt, because NA in the table doesn't name a result file.
    writeFile(env.folder() + "/escape.txt");
    writeFile(env.folder() + "/Simures/NA.txt");

    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QVERIFY(exam.isVisible());
    QCOMPARE(answerState(env), QString("000000000000000"));
    QCOMPARE(env.count("QuestIds"), 3);
    // Three questions with four answers each give 12 rows.
    QCOMPARE(env.count("AnsIds"), 12);
    QCOMPARE(env.count("BookMark"), 1);
    QVERIFY(!QFile::exists(env.folder() + "/Simures/run1.txt"));
    QVERIFY2(QFile::exists(env.folder() + "/escape.txt"), "only files inside Simures are deleted");
    QVERIFY(QFile::exists(env.folder() + "/Simures/NA.txt"));
    QVERIFY(exam.tmrExamTime->isActive());
}

void TestExamStartup::reviewModesResetNothing_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("saved result") << Mode::SavedResult;
    QTest::newRow("after grading") << Mode::AfterGrade;
}

// Opens the form on a test already taken. Start-up must leave answers, exam bookmarks and result
// files alone, and must not start the clock.
void TestExamStartup::reviewModesResetNothing()
{
    QFETCH(Mode, mode);
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    // The questions are stored out of id order, with question 2 at Index 1, so that the check on
    // gintCurQId can tell ordering by Index from ordering by id.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 2), (2, 1), (3, 3)");
    leaveAnswers(env);
    QVERIFY(QDir(env.folder()).mkpath("Simures"));
    writeFile(env.folder() + "/Simures/run1.txt");
    // Has to be read before the form opens, since start-up is the step that could change it.
    const QString before = answerState(env);

    frmExam& exam = ExamKit::Open(env, mode);
    QCOMPARE(answerState(env), before);
    QVERIFY(QFile::exists(env.folder() + "/Simures/run1.txt"));
    QVERIFY(!exam.tmrExamTime->isActive());
    QVERIFY(!shown(exam.lblTime));
    if (mode == Mode::SavedResult) {
        QCOMPARE(gintTotalQues, 3);
        QCOMPARE(gintCurQId, 2);  // the first question by Index
        QCOMPARE(exam.strQuestType, QString("S"));
    } else {
        QCOMPARE(exam.strQuestType, QString("UA"));  // the grade form shows the first incorrect one
    }
}

void TestExamStartup::controlsBySituation_data()
{
    QTest::addColumn<Mode>("mode");
    // visible / enabled of: ShowAns, chkBookMark, BookMark, PauseTim, Flash, reset, Review, Prev, lblTime
    QTest::addColumn<QString>("visible");
    // One digit per control, in the order given above. For the saved result, Show Ans is 1 in the
    // first string and 0 in this one: on screen but greyed out. The enabled state of hidden
    // controls is pinned as well, such as the reset button, which is disabled for a saved result
    // and enabled after grading, though hidden in both.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("endCaption");
    QTest::newRow("learn mode") << Mode::Learn << "110111111" << "111111101" << "End E&xam";
    QTest::newRow("exam mode") << Mode::Exam << "001001111" << "111111101" << "End E&xam";
    QTest::newRow("saved result") << Mode::SavedResult << "100000110" << "011110001" << "&Close";
    QTest::newRow("after grading") << Mode::AfterGrade << "100000110" << "011111001" << "&Close";
}

void TestExamStartup::controlsBySituation()
{
    QFETCH(Mode, mode);
    QFETCH(QString, visible);
    QFETCH(QString, enabled);
    QFETCH(QString, endCaption);
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1), (2, 2), (3, 3)");
    frmExam& exam = ExamKit::Open(env, mode);
    // The order must match the digit positions in the data table. In learn mode "110111111" has
    // its only 0 in third place, which is BookMark, the exam-mode box.
    const QList<QWidget*> controls = {exam.cmdShowAns, exam.chkBookMark, exam.BookMark,  exam.cmdPauseTim, exam.cmdFlash,
                                      exam.cmdreset,   exam.cmdReview,   exam.cmdPrev,   exam.lblTime};
    QString seenVisible, seenEnabled;
    for (QWidget* w : controls) {
        seenVisible += shown(w) ? '1' : '0';
        seenEnabled += w->isEnabled() ? '1' : '0';
    }
    QCOMPARE(seenVisible, visible);
    QCOMPARE(seenEnabled, enabled);
    QCOMPARE(exam.cmdEndExam->text(), endCaption);
}

// With Review set to 0 in AdminConfig the Review button is disabled in both modes. Previous is set
// to 1, yet the Previous button is still disabled when the form opens on the first question.
void TestExamStartup::reviewSwitchOff()
{
    for (Mode mode : {Mode::Learn, Mode::Exam}) {
        TestEnv env;
        env.addChoiceQuestions(1, 2);
        env.addConfiguration();
        env.exec("UPDATE AdminConfig SET Review = 0, Previous = 1");
        frmExam& exam = ExamKit::Open(env, mode);
        QVERIFY(!exam.cmdReview->isEnabled());
        QVERIFY(!exam.cmdPrev->isEnabled());
    }
}

void TestExamStartup::countdown_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("shown");
    // The first text shown is one second below the limit: 60 minutes are 3600 seconds, and 3599
    // reads 00:59:59. The longest row checks that hours go past two: 999 minutes are 59940
    // seconds, and 59939 is 16 h 38 min 59 s.
    QTest::newRow("one hour") << 60 << "00:59:59";
    QTest::newRow("ninety") << 90 << "01:29:59";
    QTest::newRow("two hours") << 120 << "01:59:59";
    QTest::newRow("one minute") << 1 << "00:00:59";
    QTest::newRow("longest") << 999 << "16:38:59";
}

void TestExamStartup::countdown()
{
    QFETCH(int, minutes);
    // This local string hides the helper function shown() for the rest of the test.
    QFETCH(QString, shown);
    QCOMPARE(Countdown::start(minutes)->text(), shown);
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Exam, minutes);
    QCOMPARE(exam.lblTime->Caption(), shown);
    // The three fields hold plain numbers, so they are padded to two digits before the comparison.
    // This ties them to the same value as the label.
    QCOMPARE(QString("%1:%2:%3").arg(exam.mintExamHrs, 2, 10, QChar('0')).arg(exam.mintExamMins, 2, 10, QChar('0'))
                 .arg(exam.mintExamSecs, 2, 10, QChar('0')),
             shown);
}

// A limit of 0 gives no countdown, so start() returns an empty optional that must be tested before
// use; countdown() can dereference it only because its limits start at 1. The form then reports
// that time is up, unloads without finishing its start-up and hands over to the login window.
void TestExamStartup::zeroMinuteLimitEndsAtOnce()
{
    QVERIFY(!Countdown::start(0).has_value());
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Exam, 0);
    QVERIFY(!exam.StartedUp());
    QCOMPARE(env.msgs().prompts(), QStringList{"TIME UP"});
    QCOMPARE(env.msgs().shown[0].title, QString("Exam Time"));
    QVERIFY(!Forms::isLoaded<frmExam>());
    frmLogin* login = Forms::loaded<frmLogin>();
    QVERIFY(login && login->isVisible());
    TestEnv::settle();
}

void TestExamStartup::positionLabel()
{
    TestEnv env;
    env.addChoiceQuestions(1, 20);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(exam.lblslno->Caption(), QString("1 of 20"));
    // Moves to question 3 without the Next button: the controls of the question on screen are
    // cleared under its own type code, then the position is set, then the new question is
    // displayed.
    exam.ClearQuesControls(exam.strQuestType);
    exam.mintCurQuesInd = 3;
    exam.DispQuestNOpts(3);
    QCOMPARE(exam.lblslno->Caption(), QString("3 of 20"));
    QCOMPARE(exam.lblQId->Caption(), QString("3"));

    // When only bookmarked questions are reviewed, the label takes its numbers from the review
    // position and count. It reads "1 of 4" although mintCurQuesInd is still 3 and the test has 20
    // questions.
    gblnRevBookmarkOnly = true;
    exam.mintRevQuesPos = 1;
    exam.mintRevQuesCount = 4;
    exam.ClearQuesControls(exam.strQuestType);
    exam.DispQuestNOpts(3);
    QCOMPARE(exam.lblslno->Caption(), QString("1 of 4"));
}

void TestExamStartup::dispatchByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("frameShown");
    QTest::addColumn<bool>("simulatorShown");
    QTest::addColumn<bool>("flashEnabled");
    // Codes are matched exactly, so "s" finds no handler although "S" does. "D" has none either
    // and is treated like the unknown "XYZ": the question frame stays hidden. "SIM" is the only
    // row here that disables the Flash button.
    QTest::newRow("S") << "S" << true << true << false << true;
    QTest::newRow("M") << "M" << true << true << false << true;
    QTest::newRow("SIM") << "SIM" << true << true << true << false;
    QTest::newRow("DT1") << "DT1" << true << true << true << true;
    QTest::newRow("D") << "D" << false << false << false << true;
    QTest::newRow("lower case s") << "s" << false << false << false << true;
    QTest::newRow("unknown") << "XYZ" << false << false << false << true;
}

void TestExamStartup::dispatchByType()
{
    QFETCH(QString, type);
    QFETCH(bool, handled);
    QFETCH(bool, frameShown);
    QFETCH(bool, simulatorShown);
    QFETCH(bool, flashEnabled);
    TestEnv env;
    ExamKit::AddQuestion(env, 7, type, "What does a switch forward on?");
    // Two answers are stored whatever the type is. Types S and M show two answer labels, while SIM
    // and DT1 must show none despite these rows.
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (7, 1, 'MAC address', 1), "
             "(7, 2, 'IP address', 0)");
    // Stored before the form opens, this row must outlive the start-up reset and tick the
    // learn-mode box.
    env.exec("INSERT INTO BookMark (QId) VALUES (7)");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);

    QCOMPARE(exam.strQuestType, type);
    QCOMPARE(exam.HandlerFor(type) != nullptr, handled);
    QCOMPARE(shown(exam.fraQuestion), frameShown);
    QCOMPARE(shown(exam.cmdSimulator), simulatorShown);
    QCOMPARE(exam.cmdFlash->isEnabled(), flashEnabled);
    QCOMPARE(exam.intQuestLbls, frameShown ? 1 : 0);
    QCOMPARE(exam.intAnsLbls, (type == "S" || type == "M") ? 2 : 0);
    if (type == "SIM" || type == "DT1") {
        QVERIFY(!exam.cmdShowAns->isEnabled());
        QVERIFY(!exam.cmdreset->isEnabled());
        QCOMPARE(exam.lblQuest(1)->Caption(), QString("What does a switch forward on?"));
    }
    // Header, position and bookmarks are set for every type.
    QCOMPARE(exam.lblQId->Caption(), QString("7"));
    QCOMPARE(exam.lblslno->Caption(), QString("1 of 1"));
    QCOMPARE(exam.chkBookMark->Value(), 1);

    // Show Ans and Reset of a type without handlers do nothing.
    if (!handled) {
        // The handlers are called directly, so they run even if the buttons are disabled; a
        // simulated click on a disabled button would not reach them.
        exam.cmdShowAns_Click();
        exam.cmdreset_Click();
        QCOMPARE(env.count("AnsSelected"), 0);
    }
}

void TestExamStartup::exhibitAndSimulatorButtons_data()
{
    QTest::addColumn<QVariant>("path");
    QTest::addColumn<bool>("exhibit");
    QTest::addColumn<bool>("simulator");
    // The path decides which of the two buttons appears, never both. NA, NULL and an empty text
    // give neither. Otherwise the part after the last dot of the file name counts, in either case:
    // swf means the simulator button, and anything else, or no extension, means the exhibit
    // button. So "v1.swf/topology.gif" is a picture, and "demo.swf.bak" is not a movie.
    QTest::newRow("none") << QVariant("NA") << false << false;
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << false << false;
    QTest::newRow("empty") << QVariant("") << false << false;
    QTest::newRow("picture") << QVariant("exhibits/topology.gif") << true << false;
    QTest::newRow("movie") << QVariant("exhibits/demo.swf") << false << true;
    QTest::newRow("movie in capitals") << QVariant("exhibits/DEMO.SWF") << false << true;
    QTest::newRow("dotted folder, picture") << QVariant("v1.swf/topology.gif") << true << false;
    QTest::newRow("dotted folder, movie") << QVariant("v1.2/demo.swf") << false << true;
    QTest::newRow("no extension") << QVariant("exhibits/topology") << true << false;
    QTest::newRow("backup of a movie") << QVariant("demo.swf.bak") << true << false;
}

void TestExamStartup::exhibitAndSimulatorButtons()
{
    QFETCH(QVariant, path);
    QFETCH(bool, exhibit);
    QFETCH(bool, simulator);
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "S", "q", path);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(shown(exam.cmdExhibit), exhibit);
    QCOMPARE(shown(exam.cmdSimulator), simulator);
    // When neither button is shown, the stored path must be empty; the text NA is not carried
    // over.
    QCOMPARE(exam.mstrExhibitPath, exhibit || simulator ? path.toString() : QString());
}

void TestExamStartup::flashCardButton_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QVariant>("expln");
    QTest::addColumn<QVariant>("card");
    QTest::addColumn<bool>("visible");
    // An invalid QVariant stands for no row in the card table. The null one below is valid and
    // typed, so it can be bound as an SQL NULL.
    const QVariant noCard;
    const QVariant null(QMetaType(QMetaType::QString));
    // In learn mode an explanation shows the button, even an empty one, but not a NULL one. With
    // the explanation NA, the card path decides, and NA there hides the button too. Exam mode
    // hides it even when both are present.
    QTest::newRow("explanation") << Mode::Learn << QVariant("Because.") << noCard << true;
    QTest::newRow("empty explanation") << Mode::Learn << QVariant("") << noCard << true;
    QTest::newRow("html card") << Mode::Learn << QVariant("NA") << QVariant("cards/q1.htm") << true;
    QTest::newRow("no explanation, no card") << Mode::Learn << QVariant("NA") << noCard << false;
    QTest::newRow("card row says NA") << Mode::Learn << QVariant("NA") << QVariant("NA") << false;
    QTest::newRow("null explanation") << Mode::Learn << null << noCard << false;
    QTest::newRow("exam mode") << Mode::Exam << QVariant("Because.") << QVariant("cards/q1.htm") << false;
}

void TestExamStartup::flashCardButton()
{
    QFETCH(Mode, mode);
    QFETCH(QVariant, expln);
    QFETCH(QVariant, card);
    QFETCH(bool, visible);
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "S", "q", "NA", expln);
    if (card.isValid())
        env.exec("INSERT INTO tblhtmlfilepath VALUES (1, ?)", {card});
    frmExam& exam = ExamKit::Open(env, mode);
    QCOMPARE(shown(exam.cmdFlash), visible);
    // The card path is compared only in the rows where the explanation is NA. With no card row the
    // path must be empty; with a row saying NA it holds that text, although the button is hidden.
    if (mode == Mode::Learn && expln.toString() == "NA")
        QCOMPARE(exam.mstrHtmlFlashPath, card.toString());
}

void TestExamStartup::laidOutAtLoadWhenLastMaximised_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("then shown normal") << false;
    QTest::newRow("then shown maximised") << true;
}

void TestExamStartup::laidOutAtLoadWhenLastMaximised()
{
    QFETCH(bool, maximised);
    // Drops layout records left by earlier tests, so the record found below must come from this
    // load.
    Modresizeform::resetForTests();
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    // Must be set before the form opens, because the load reads it to decide on the early layout.
    gstrWinState = "2";
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // The load laid the window out before it was shown: the design inner size is recorded.
    const auto record = Modresizeform::FormRecord(Modresizeform::FindFormIndex(exam));
    QVERIFY(record);
    QCOMPARE(record->scaleWidth, 12135);
    QCOMPARE(record->scaleHeight, 8085);

    if (maximised) {
        exam.setWindowStateValue(VbForm::vbMaximized);
        // The window system may maximise the window some time after the request, so the check is
        // retried for a while.
        QTRY_VERIFY(exam.isMaximized());
    }
    QVERIFY(QTest::qWaitForWindowExposed(&exam));
    // Every control at its design place scaled by the window's inner size.
    struct Design {
        QWidget* control;
        QRect twips;
    };
    const QList<Design> designs = {{exam.fraQuestion, {0, 2160, 12135, 4905}},
                                   {exam.Frame1, {0, 6960, 12135, 1125}},
                                   {exam.Frame2, {0, 1080, 12135, 1035}},
                                   {exam.cmdnext, {7080, 240, 1335, 375}},
                                   {exam.cmdReview, {8640, 240, 1455, 375}}};
    // Repeats the form's integer arithmetic: a whole percentage first, then the scaled value, both
    // rounded down. At an inner width of 18000, px is 18000 * 100 / 12135 = 148, and the x of
    // cmdnext becomes 7080 * 148 / 100 = 10478. Scaling in one step would give 10501 and fail.
    auto scaled = [&](const QRect& r) {
        const int px = exam.ScaleWidth() * 100 / 12135;
        const int py = exam.ScaleHeight() * 100 / 8085;
        return QRect(r.x() * px / 100, r.y() * py / 100, r.width() * px / 100, r.height() * py / 100);
    };
    // Both sides are worked out again at each retry, so a resize that arrives late changes the
    // expected place along with the real one.
    for (const Design& d : designs)
        QTRY_COMPARE(Twips::geometry(d.control), scaled(d.twips));
    gstrWinState.clear();
    Modresizeform::resetForTests();
}

void TestExamStartup::missingQuestionLeavesNoButtons_data()
{
    QTest::addColumn<QString>("exhibit");
    QTest::newRow("after a picture exhibit") << "exhibits/topology.gif";
    QTest::newRow("after a movie") << "exhibits/demo.swf";
}

void TestExamStartup::missingQuestionLeavesNoButtons()
{
    QFETCH(QString, exhibit);
    TestEnv env;
    // Both questions have an exhibit and an explanation, so question 1 leaves its buttons showing,
    // and they must be hidden when question 2 turns out to be gone.
    ExamKit::AddQuestion(env, 1, "S", "q", exhibit, "Because.");
    env.exec("INSERT INTO Answers VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    ExamKit::AddQuestion(env, 2, "S", "gone", exhibit, "Because.");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QVERIFY(shown(exam.cmdExhibit) || shown(exam.cmdSimulator));
    QVERIFY(shown(exam.cmdFlash));

    // Question 2 was drawn and then left the bank: its page is empty, with
    // nothing said (it has no type to be unknown).
    env.exec("DELETE FROM Questions WHERE QId = 2");
    // Only messages caused by the click on Next should be counted.
    env.msgs().clear();
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList());
    QCOMPARE(exam.lblQId->Caption(), QString("2"));
    QCOMPARE(exam.strQuestType, QString("UA"));
    QVERIFY(!shown(exam.fraQuestion));
    QVERIFY(!shown(exam.cmdExhibit));
    QVERIFY(!shown(exam.cmdSimulator));
    QVERIFY(!shown(exam.cmdFlash));
}

void TestExamStartup::storedTextSize_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("increase");
    QTest::addColumn<bool>("decrease");
    // The increase item is disabled at 15 and the decrease item at 11; in between both stay
    // enabled. Without a stored row the size is 11. A stored 40 is not cut to the range, and as it
    // equals neither end, both items stay enabled.
    QTest::newRow("largest") << QVariant(15) << 15 << false << true;
    QTest::newRow("smallest") << QVariant(11) << 11 << true << false;
    QTest::newRow("between: menus as they were") << QVariant(13) << 13 << true << true;
    QTest::newRow("no row") << QVariant() << 11 << true << false;
    QTest::newRow("beyond the menus' range: used as stored") << QVariant(40) << 40 << true << true;
}

void TestExamStartup::storedTextSize()
{
    QFETCH(QVariant, stored);
    QFETCH(int, size);
    QFETCH(bool, increase);
    QFETCH(bool, decrease);
    TestEnv env;
    env.addConfiguration();
    // Leaves the row inserted below as the only one, or no row at all for the "no row" case.
    env.exec("DELETE FROM user_font");
    if (stored.isValid())
        env.exec("INSERT INTO user_font VALUES (?)", {stored});
    env.addChoiceQuestions(1, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(exam.mintFontSize, size);
    QCOMPARE(exam.lblQuest(1)->font().pointSize(), size);
    QCOMPARE(exam.lblAnswers(1)->font().pointSize(), size);
    QCOMPARE(exam.mnuIncFont->isEnabled(), increase);
    QCOMPARE(exam.mnuDecFont->isEnabled(), decrease);
}

void TestExamStartup::saveAndClearRouteByExactCode()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1, "S");
    ExamKit::AddQuestion(env, 2, "SIM");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.optAnswer(3)->setValue(true);
    // SaveQuesAnswer goes by the code it is given, not by the question on screen. An S question
    // with answer 3 chosen is showing, yet none of these codes may write a row; only the exact "S"
    // below does.
    for (const char* code : {"s", "UA", "SIM", "DT1", "D", ""})
        exam.SaveQuesAnswer(code);
    QCOMPARE(env.count("AnsSelected"), 0);
    exam.SaveQuesAnswer("S");
    QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = 1").toInt(), 3);

    // The wrong code leaves the four answer rows in place. The right one sets the count to 0 and
    // also removes the option buttons from their control array.
    exam.ClearQuesControls("m");
    QCOMPARE(exam.intAnsLbls, 4);
    exam.ClearQuesControls("S");
    QCOMPARE(exam.intAnsLbls, 0);
    QVERIFY(!exam.optAnswer.exists(1));

    exam.mintCurQuesInd = 2;
    exam.DispQuestNOpts(2);
    QVERIFY(exam.lblQuest.exists(1));
    exam.ClearQuesControls("SIM");
    QVERIFY(!exam.lblQuest.exists(1));
}

void TestExamStartup::bookmarkBoxes_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("table");
    QTest::newRow("learn box") << Mode::Learn << "BookMark";
    QTest::newRow("exam box") << Mode::Exam << "BookMarkExam";
}

void TestExamStartup::bookmarkBoxes()
{
    QFETCH(Mode, mode);
    QFETCH(QString, table);
    const QString other = table == "BookMark" ? "BookMarkExam" : "BookMark";
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    frmExam& exam = ExamKit::Open(env, mode);
    VbCheckBox* box = mode == Mode::Learn ? exam.chkBookMark : exam.BookMark;
    QVERIFY(shown(box));
    // Counted after the form has opened, because start-up itself empties BookMarkExam.
    const int otherBefore = env.count(other);

    // Ticked, unticked and ticked again, then moving on: one row.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    // The row is already there before SaveBookMarks runs, so the click itself writes it.
    // SaveBookMarks must then notice it and not add a second one when the candidate moves on.
    QCOMPARE(env.count(table, "QId = 1"), 1);
    exam.SaveBookMarks();
    exam.SetQuesBookmarked();
    QCOMPARE(env.count(table, "QId = 1"), 1);
    QCOMPARE(box->Value(), 0);
    QCOMPARE(env.scalar("SELECT Bookmarked FROM QuestIds WHERE QId = 1").toInt(), 1);
    QCOMPARE(env.count(other), otherBefore);

    // Shown again, the box is ticked from the table without writing.
    exam.ShowBookMarkState();
    // Ticking the box from code must not act like a click by the candidate, or each return to a
    // bookmarked question would add another row.
    QCOMPARE(box->Value(), 1);
    QCOMPARE(env.count(table, "QId = 1"), 1);

    // Unticking removes every row of the question, duplicates too, and the flag.
    env.exec("INSERT INTO " + table + " (QId) VALUES (1)");
    QTest::mouseClick(box, Qt::LeftButton);
    exam.SaveBookMarks();
    exam.SetQuesBookmarked();
    QCOMPARE(env.count(table, "QId = 1"), 0);
    QCOMPARE(env.scalar("SELECT Bookmarked FROM QuestIds WHERE QId = 1").toInt(), 0);

    // Both boxes unticked: moving on stores and removes nothing.
    env.exec("INSERT INTO " + other + " (QId) VALUES (2)");
    // Neither box is ticked now. The row for question 2 in the other mode's table shows that an
    // unticked box is not taken as an order to delete.
    exam.SaveBookMarks();
    QCOMPARE(env.count(other, "QId = 2"), 1);
}

void TestExamStartup::showAnsTogglesAndNextTurnsItOff()
{
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbWhite);
    // Row 2 is the correct answer of the generated questions. The candidate has chosen nothing, so
    // switching Show Ans off must leave no row chosen.
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{2});
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{});

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // Next is pressed while the answer is still shown. Question 2 must open with the button back
    // in its normal colour and nothing chosen.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{});
}

void TestExamStartup::resetAnsweredNoKeepsTheAnswer()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1, "M");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.chkAnswer(1)->setValue(1);
    exam.chkAnswer(3)->setValue(1);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The reply has to be in place before the click, because the message box is answered from this
    // list while the click is being handled.
    env.msgs().answers = {vbNo};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Do you want to reset the answers"});
    QCOMPARE(env.msgs().shown[0].title, QString("Reset"));
    // In a VB message box value the low three bits hold the set of buttons, and the icon sits in
    // higher bits. The mask makes the check independent of the icon.
    QCOMPARE(env.msgs().shown[0].buttons & 0x7, int(vbYesNo));
    // Show Ans went off first, so No leaves the candidate's own ticks, not the shown answer.
    QCOMPARE(ExamKit::ChosenRows(exam), (QList<int>{1, 3}));
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(VbColor::backColor(exam.lblAnswers(row)), VbColor::vbWindowBackground);

    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{});
}

void TestExamStartup::databaseFailureIsReported()
{
    TestEnv env;
    env.addChoiceQuestions(1, 2);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // The table is dropped only after the form has opened, since start-up uses it too. The next
    // write to it is the answer being saved on Next, and that failure must give exactly one
    // message naming the table, with the exam form still loaded.
    env.exec("DROP TABLE AnsSelected");
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.contains("AnsSelected"), qPrintable(env.msgs().shown[0].prompt));
    QVERIFY(Forms::isLoaded<frmExam>());
}

// Supplies main() with the application object that the forms need before they can be created. The
// moc file is included below because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(TestExamStartup)
#include "tst_exam_startup.moc"
