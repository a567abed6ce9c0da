// A disk that fills during a unit of writes: the person is told once, in the
// trainer's words, what was not done; nothing of the unit is in the database;
// no transaction is left open; and once there is room the same action works.
// Every user of a unit is a row: the starts of a test, End Exam, the time-out,
// reopening a result, the answer save of each question type and the choice of
// categories. The clicks that store one thing on their own (a bookmark box, a
// sub-question button, the text size) and the Reset of a type that clears a
// stored answer meet a full disk and a bank held by another program alike.

#include "BankHolder.h"
#include "Database.h"
#include "EventGuard.h"
#include "ExamKit.h"
#include "Forms.h"
#include "FullDisk.h"
#include "Module1.h"
#include "SavedResults.h"
#include "SimulationConsoleView.h"
#include "SubQuestionFixture.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbTag.h"
#include "FrmSettings.h"
#include "frmExam.h"
#include "frmGrade.h"
#include "frmMode.h"
#include "frmReview.h"
#include "frmResBrief.h"
#include "frmcustomizeques.h"
#include "frmsimudragdrop.h"
#include "frmsimultor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <QElapsedTimer>

#include <chrono>
#include <optional>
#include <tuple>
#include <utility>

using namespace Module1;
using ExamKit::Mode;

namespace {

enum class Action {
    ExamStart,
    LearnStart,
    EndExam,
    TimeOut,
    Reopen,
    Categories,
    SaveDT,
    SaveDT1,
    SaveSIM,
    SaveDT2,
    SaveF1,
    SaveF2,
    SaveHS,
    SaveTW,
    SaveTL,
    SaveSML,
};

// Where the disk fills: counted over the statements of the action's unit,
// from its BEGIN to its COMMIT.
enum class Fill { First, Middle, Last, RealDiskFullBefore, MiddleOnly, AfterBeginOnly };

// A question of the sample bank per type: the answer a candidate could have
// given on its first screen, stored before the question is shown so that it
// is on screen, and the statement that takes it out of the table again behind
// the trainer's back.
struct TypeAnswer {
    int qid;
    const char* table;
    const char* keyColumn;
    const char* give;
    const char* takeBack;
};

const QHash<Action, TypeAnswer>& typeAnswers()
{
    static const QHash<Action, TypeAnswer> answers = {
        {Action::SaveDT,
         {171, "dragdroptype", "QID", "UPDATE dragdroptype SET AnsSel = dispcoranssrno WHERE QID = 171",
          "UPDATE dragdroptype SET AnsSel = 0 WHERE QID = 171"}},
        // The picture window loads its answer when it opens, within the action:
        // what its save changes is the option order of every such question.
        {Action::SaveDT1,
         {221, "DragDropType1", "QID", "UPDATE DragDropType1 SET AnsSel = Dispcoranssrno WHERE QID = 221", nullptr}},
        // The router simulation's answer is the transcript's name and the
        // commands marked typed; nothing is given before.
        {Action::SaveSIM, {211, "Simulator_Confpath", "Qid", "SELECT 1", nullptr}},
        {Action::SaveDT2,
         {181, "DragNDrop", "QId", "UPDATE DragNDrop SET AnsSel = AnsSrNo WHERE QId = 181 AND Quesctlvisible = 1 AND Ansctlvisible = 1",
          "UPDATE DragNDrop SET AnsSel = 0 WHERE QId = 181"}},
        {Action::SaveF1,
         {191, "FillNBlankType1", "QID", "UPDATE FillNBlankType1 SET AnsSel = Answer WHERE QID = 191",
          "UPDATE FillNBlankType1 SET AnsSel = NULL WHERE QID = 191"}},
        {Action::SaveF2,
         {195, "FillNBlankType2", "QID", "UPDATE FillNBlankType2 SET AnsSel = Answer WHERE QID = 195",
          "UPDATE FillNBlankType2 SET AnsSel = NULL WHERE QID = 195"}},
        {Action::SaveHS,
         {201, "HsIconCoord", "QID",
          "INSERT INTO HsIconCoord VALUES (201, 'Pichsicon', 'PictureBox', 2040, 4080, 480, 480, 'Imageicon.jpg', -1)",
          "DELETE FROM HsIconCoord WHERE QID = 201"}},
        {Action::SaveTW,
         {204, "TvwAnsSelected", "Qid", "INSERT INTO TvwAnsSelected VALUES (204, 11, 1), (204, 12, 3)",
          "DELETE FROM TvwAnsSelected WHERE Qid = 204"}},
        {Action::SaveTL,
         {151, "Testlet_ScAns", "Qid", "UPDATE Testlet_ScAns SET AnsSel = AnsId WHERE Qid = 151 AND SubQid = 1 AND CorrectAns = 1",
          "UPDATE Testlet_ScAns SET AnsSel = 0 WHERE Qid = 151"}},
        {Action::SaveSML,
         {161, "Simlet_Ans", "Qid", "UPDATE Simlet_Ans SET AnsSel = AnsId WHERE Qid = 161 AND SubQid = 1 AND CorrectAns = 1",
          "UPDATE Simlet_Ans SET AnsSel = 0 WHERE Qid = 161"}},
    };
    return answers;
}

// Every row of every table, as another program reading the file would see them.
QStringList wholeBank(const TestEnv& env)
{
    QStringList out;
    Recordset tables = gconDB.OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (; !tables.Eof(); tables.MoveNext()) {
        const QString table = tables.Fields(0).toString();
        for (const QString& row : env.rowsOf('"' + table + '"'))
            out << table + ": " + row;
    }
    return out;
}

// Another connection to the same file takes the write lock at once: the
// trainer left no transaction open.
bool bankFreeForOthers(const TestEnv& env)
{
    Connection other;
    other.Open("other", ConnectTarget(), BankPassword(env));
    try {
        other.Execute("BEGIN IMMEDIATE");
        other.Execute("ROLLBACK");
    } catch (const DbError&) {
        return false;
    }
    return true;
}

// The test's state before the action, set up the way a candidate reaches it.
// For a question type: the rows of its answer as the save is to store them.
QStringList prepare(TestEnv& env, Action action)
{
    QStringList answered;
    gstrUserName = "Default User";
    gstrCandidateName = "Default User";
    switch (action) {
    case Action::ExamStart: {
        // The last test's transcript of a router simulation, named by its answer.
        env.exec("UPDATE Simulator_Confpath SET Simuresfilename = 'run1' WHERE Qid = 211");
        QFile transcript(env.folder() + "/Simures/run1.txt");
        if (!transcript.open(QIODevice::WriteOnly) || transcript.write("Router>show run\r\n") <= 0)
            qFatal("no transcript");
        frmMode& mode = Forms::get<frmMode>();
        Forms::show(mode);
        mode.optExam->setValue(true);
        mode.optExamNum(1)->setValue(true);
        break;
    }
    case Action::LearnStart:
        Forms::show(Forms::get<FrmSettings>());
        break;
    case Action::EndExam:
    case Action::TimeOut: {
        env.exec("DELETE FROM Questions WHERE QId > 3");
        frmExam& exam = ExamKit::Open(env, action == Action::TimeOut ? Mode::Exam : Mode::Learn);
        // An answer on screen and a bookmark: the end stores both.
        exam.optAnswer(2)->setValue(true);
        (action == Action::TimeOut ? exam.BookMark : exam.chkBookMark)->setValue(1);
        env.exec("INSERT INTO BookMark (QId, Deleted) VALUES (3, 1)");
        break;
    }
    case Action::Reopen: {
        env.exec("DELETE FROM Questions WHERE QId > 3");
        ExamKit::Open(env, Mode::Learn);
        Forms::discardAll();
        env.exec("INSERT INTO AnsSelected VALUES (1, 2)");
        SavedResults::Summary s;
        s.candidateName = s.userName = "Default User";
        s.examName = "G47-318 Practice Tests";
        s.date = QDate(2026, 12, 1);
        s.time = QTime(10, 0, 0);
        s.result = "Fail";
        if (SavedResults::Save(gconDB, s) != SavedResults::SaveOutcome::Saved)
            qFatal("the result to reopen cannot be saved");
        // The next test has replaced the one saved.
        env.exec("DELETE FROM AnsSelected");
        env.exec("DELETE FROM QuestIds WHERE QId <> 1");
        auto& list = Forms::get<frmResBrief>();
        Forms::show(list);
        list.setCurrentLine(1);
        break;
    }
    case Action::Categories: {
        auto& categories = Forms::get<frmcustomizeques>();
        Forms::show(categories);
        categories.chkcust(1)->setValue(1);
        break;
    }
    default: {
        // The question of the type second, after a plain one: Previous then
        // stores it and goes back.
        const TypeAnswer& t = typeAnswers()[action];
        env.exec("DELETE FROM Questions WHERE QId <> 1 AND QId <> ?", {t.qid});
        frmExam& exam = ExamKit::Open(env, Mode::Learn);
        env.exec(t.give);
        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
        [&] { QCOMPARE(exam.mintCurQuesInd, 2); }();
        if (action == Action::SaveDT1) {
            const QDir pictures(QString(TESSARO_SAMPLE_EXAM_DIR) + "/Images");
            QDir(env.folder()).mkpath("Images");
            for (const QString& f : pictures.entryList(QDir::Files))
                QFile::copy(pictures.filePath(f), env.folder() + "/Images/" + f);
            // Opened once, the picture window draws its option order and
            // keeps it; opened again it writes nothing before its save.
            env.modal().scripts["frmsimudragdrop"] = [](VbForm& w) {
                QTest::mouseClick(static_cast<frmsimudragdrop&>(w).cmdcancel, Qt::LeftButton);
            };
            QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
        }
        answered = env.rowsOf(QString("%1 WHERE %2 = %3").arg(t.table, t.keyColumn).arg(t.qid));
        if (t.takeBack)
            env.exec(t.takeBack);
        break;
    }
    }
    return answered;
}

void act(const TestEnv& env, Action action)
{
    switch (action) {
    case Action::ExamStart:
        QTest::mouseClick(Forms::get<frmMode>().cmdNext, Qt::LeftButton);
        break;
    case Action::LearnStart:
        QTest::mouseClick(Forms::get<FrmSettings>().cmdNext, Qt::LeftButton);
        break;
    case Action::EndExam:
        QTest::mouseClick(Forms::get<frmExam>().cmdEndExam, Qt::LeftButton);
        break;
    case Action::TimeOut: {
        frmExam& exam = Forms::get<frmExam>();
        if (exam.Ending().TimingOut()) {
            // The time stays over: End Exam tries the end again.
            QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
            break;
        }
        // The last second: 00:00:00 shows, and the next tick is the time-out.
        exam.mintExamHrs = exam.mintExamMins = 0;
        exam.mintExamSecs = 1;
        exam.tmrExamTime_Timer();
        exam.tmrExamTime_Timer();
        break;
    }
    case Action::Reopen:
        // As the list's double click runs it.
        runGuarded([] { Forms::get<frmResBrief>().msgResults_DblClick(); });
        break;
    case Action::Categories:
        QTest::mouseClick(Forms::get<frmcustomizeques>().cmdsaveclose, Qt::LeftButton);
        break;
    case Action::SaveDT1: {
        frmExam& exam = Forms::get<frmExam>();
        env.modal().scripts["frmsimudragdrop"] = [](VbForm& w) {
            QTest::mouseClick(static_cast<frmsimudragdrop&>(w).cmdsaveandclose, Qt::LeftButton);
        };
        QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
        break;
    }
    case Action::SaveSIM: {
        frmExam& exam = Forms::get<frmExam>();
        env.modal().scripts["frmsimultor"] = [](VbForm& w) {
            auto& simulator = static_cast<frmsimultor&>(w);
            for (const char* line : {"", "enable"}) {
                QTest::keyClicks(simulator.txtsimuconsole, line);
                QTest::keyClick(simulator.txtsimuconsole, Qt::Key_Return);
            }
            QTest::mouseClick(simulator.cmdsaveclose, Qt::LeftButton);
        };
        QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
        break;
    }
    default:
        QTest::mouseClick(Forms::get<frmExam>().cmdPrev, Qt::LeftButton);
        break;
    }
    TestEnv::settle();
}

// What the action leaves when it works.
void checkDone(const TestEnv& env, Action action, const QStringList& answered)
{
    switch (action) {
    case Action::ExamStart:
        // The new test has no transcript of the last one.
        QVERIFY(!QFile::exists(env.folder() + "/Simures/run1.txt"));
        Q_FALLTHROUGH();
    case Action::LearnStart:
        QVERIFY(Forms::isLoaded<frmExam>() && Forms::get<frmExam>().isVisible());
        QVERIFY(env.count("QuestIds") > 0);
        break;
    case Action::EndExam:
    case Action::TimeOut:
        QVERIFY(!Forms::isLoaded<frmExam>());
        QVERIFY(Forms::isLoaded<frmGrade>());
        QCOMPARE(env.count("BookMarkExam"), 0);
        QCOMPARE(env.count("BookMark", "Deleted = 1"), 0);
        QCOMPARE(env.count("AnsSelected", "QId = 1 AND Answer = 2"), 1);
        break;
    case Action::Reopen:
        QVERIFY(Forms::isLoaded<frmGrade>());
        QCOMPARE(env.count("QuestIds"), 3);
        QCOMPARE(env.count("AnsSelected", "QId = 1 AND Answer = 2"), 1);
        break;
    case Action::Categories:
        QVERIFY(!Forms::isLoaded<frmcustomizeques>());
        QVERIFY(env.count("Cust_Ques") > 0);
        break;
    case Action::SaveSIM: {
        QVERIFY(!Forms::isLoaded<frmsimultor>());
        const QString name = env.scalar("SELECT Simuresfilename FROM Simulator_Confpath WHERE Qid = 211").toString();
        QVERIFY(!name.isEmpty());
        QCOMPARE(QDir(env.folder() + "/Simures").entryList(QDir::Files | QDir::Hidden), QStringList{name + ".txt"});
        break;
    }
    case Action::SaveDT1:
        QVERIFY(!Forms::isLoaded<frmsimudragdrop>());
        QCOMPARE(env.count("DragDropType1", "AnsRnd <> 0"), 0);
        break;
    default: {
        const TypeAnswer& t = typeAnswers()[action];
        QCOMPARE(env.rowsOf(QString("%1 WHERE %2 = %3").arg(t.table, t.keyColumn).arg(t.qid)), answered);
        QCOMPARE(Forms::get<frmExam>().mintCurQuesInd, 1);
        break;
    }
    }
}

// The statements of the action's unit, counted on a bank of its own.
int unitLength(Action action)
{
    static QHash<Action, int> lengths;
    if (!lengths.contains(action)) {
        TestEnv env(TestEnv::Bank::Sample);
        prepare(env, action);
        FullDisk::fillAt(0);
        act(env, action);
        lengths[action] = FullDisk::statementsRun();
        FullDisk::makeRoom();
        if (lengths[action] == 0)
            qWarning() << "no unit ran";
    }
    return lengths[action];
}

// A click that stores one thing on its own: a bookmark box, a testlet's or a
// simlet's sub-question button, Increase Font or Decrease Font by its key.
enum class Click {
    TickLearnBox,
    ClearLearnBox,
    TickExamBox,
    ClearExamBox,
    TestletSwitch,
    TestletSwitchAnswerShown,
    SimletSwitch,
    IncreaseFont,
    DecreaseFont,
};

// FullDiskAtCommit: every statement of the action's unit lands, and the disk
// fills at its COMMIT.
enum class Cause { FullDisk, LockedBank, FullDiskAtCommit };

bool IsBookmark(Click click)
{
    return click == Click::TickLearnBox || click == Click::ClearLearnBox || click == Click::TickExamBox ||
           click == Click::ClearExamBox;
}

bool InExamMode(Click click)
{
    return click == Click::TickExamBox || click == Click::ClearExamBox;
}

QString SubQuestionType(Click click)
{
    return click == Click::SimletSwitch ? "SML" : "TL";
}

VbCheckBox* Box(const frmExam& exam, Click click)
{
    return InExamMode(click) ? exam.BookMark : exam.chkBookMark;
}

// The question on screen, set up as a candidate reaches the click.
frmExam& OpenForClick(const TestEnv& env, Click click)
{
    env.addConfiguration();
    switch (click) {
    case Click::TestletSwitch:
    case Click::TestletSwitchAnswerShown:
    case Click::SimletSwitch: {
        const QString type = SubQuestionType(click);
        SubQ::AddSet(env, type, 1, 2,
                     {SubQ::Sub(1, "S", SubQ::Options(3, {1})), SubQ::Sub(2, "M", SubQ::Options(3, {2, 3}))});
        frmExam& exam = ExamKit::Open(env, Mode::Learn);
        // An answer chosen and not stored yet: leaving the sub-question stores it.
        SubQ::Choose(exam, type, {2});
        if (click == Click::TestletSwitchAnswerShown)
            QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
        return exam;
    }
    case Click::IncreaseFont:
    case Click::DecreaseFont: {
        env.addChoiceQuestions(1, 1);
        env.exec("UPDATE user_font SET font_size = 13");
        frmExam& exam = ExamKit::Open(env, Mode::Learn);
        exam.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&exam)); }();
        return exam;
    }
    default: {
        env.addChoiceQuestions(1, 2);
        frmExam& exam = ExamKit::Open(env, InExamMode(click) ? Mode::Exam : Mode::Learn);
        if (click == Click::ClearLearnBox || click == Click::ClearExamBox)
            QTest::mouseClick(Box(exam, click), Qt::LeftButton);
        return exam;
    }
    }
}

void ClickOnce(frmExam& exam, Click click)
{
    if (IsBookmark(click))
        QTest::mouseClick(Box(exam, click), Qt::LeftButton);
    else if (click == Click::IncreaseFont)
        QTest::keyClick(&exam, Qt::Key_I, Qt::ControlModifier);
    else if (click == Click::DecreaseFont)
        QTest::keyClick(&exam, Qt::Key_D, Qt::ControlModifier);
    else
        SubQ::Click(exam, SubQuestionType(click), 2);
}

// What the clicked control shows, and what it stands for on screen.
QStringList ClickShows(const frmExam& exam, Click click)
{
    if (IsBookmark(click))
        return {QString("box %1").arg(Box(exam, click)->Value())};
    if (click == Click::IncreaseFont || click == Click::DecreaseFont) {
        return {QString("size %1").arg(exam.mintFontSize),
                QString("question %1 pt").arg(exam.lblQuest(1)->font().pointSizeF()),
                QString("answer %1 pt").arg(exam.lblAnswers(1)->font().pointSizeF()),
                QString("items %1 %2")
                    .arg(exam.findChild<QAction*>("mnuIncFont")->isEnabled())
                    .arg(exam.findChild<QAction*>("mnuDecFont")->isEnabled())};
    }
    const SubQuestionPanel& p = SubQ::Panel(exam, SubQuestionType(click));
    QStringList out{QString("sub-question %1").arg(p.Current().id)};
    for (int k = 1; k <= p.NoOfSubQuestions(); ++k)
        out << QString("button %1 %2").arg(k).arg(VbColor::backColor(p.buttons[k]), 0, 16);
    for (int row = 1; row <= p.RowCount(); ++row)
        out << QString("row %1 %2 %3").arg(row).arg(p.IsChosen(row)).arg(VbColor::backColor(p.answers(row)), 0, 16);
    out << QString("Show Ans %1").arg(VbColor::backColor(exam.cmdShowAns), 0, 16);
    return out;
}

// A question whose Reset clears a stored answer, by its type: a wrong answer
// stored for it (a match, or the first sub-question's choice), so that the
// candidate's answer and the one Show Ans shows differ. The router
// simulation's answer is a run typed and saved in its own window.
struct ResetQuestion {
    int qid;
    const char* give;
};

const QHash<QString, ResetQuestion>& resetQuestions()
{
    static const QHash<QString, ResetQuestion> questions = {
        {"TL", {151, "UPDATE Testlet_ScAns SET AnsSel = AnsId WHERE Qid = 151 AND SubQid = 1 AND AnsId = 2"}},
        {"SML", {161, "UPDATE Simlet_Ans SET AnsSel = AnsId WHERE Qid = 161 AND SubQid = 1 AND AnsId = 3"}},
        {"DT2", {181, "UPDATE DragNDrop SET AnsSel = 3 WHERE QId = 181 AND AnsSrNo = 1"}},
        {"SIM", {211, nullptr}},
    };
    return questions;
}

// The question second in a learn-mode test, after a plain one, reached by
// Next with its stored answer on screen.
void OpenForReset(TestEnv& env, const QString& type)
{
    const ResetQuestion& q = resetQuestions()[type];
    env.exec("DELETE FROM Questions WHERE QId <> 1 AND QId <> ?", {q.qid});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    if (q.give)
        env.exec(q.give);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    if (type != "SIM")
        return;
    gintCurQId = q.qid;
    frmsimultor& typed = Forms::get<frmsimultor>();
    Forms::show(typed);
    for (const char* line : {"", "enable"}) {
        QTest::keyClicks(typed.txtsimuconsole, line);
        QTest::keyClick(typed.txtsimuconsole, Qt::Key_Return);
    }
    QTest::mouseClick(typed.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    Forms::show(Forms::get<frmsimultor>());
}

QPushButton* ResetButton(const QString& type)
{
    return type == "SIM" ? Forms::get<frmsimultor>().cmdreset : Forms::get<frmExam>().cmdreset;
}

QPushButton* ShowAnsButton(const QString& type)
{
    return type == "SIM" ? Forms::get<frmsimultor>().cmdShowAns : Forms::get<frmExam>().cmdShowAns;
}

// What the question shows of its answer, and whether the correct one shows.
QStringList ResetShows(const QString& type)
{
    QStringList out;
    if (type == "SIM") {
        const frmsimultor& w = Forms::get<frmsimultor>();
        return {w.txtsimuconsole->toPlainText(), QString("run %1").arg(w.mstrSimuResFile),
                QString("Show Answer %1").arg(w.ShowAnswerOn())};
    }
    const frmExam& exam = Forms::get<frmExam>();
    if (type == "DT2") {
        for (const VbLabel* s : exam.lbldragtype2ansoption) {
            if (s->isVisibleTo(&exam))
                out << QString("slot %1 %2 %3").arg(s->Caption(), VbTag::get(s)).arg(VbColor::backColor(s), 0, 16);
        }
    } else {
        const SubQuestionPanel& p = SubQ::Panel(exam, type);
        out << QString("sub-question %1").arg(p.Current().id);
        for (int row = 1; row <= p.RowCount(); ++row)
            out << QString("row %1 %2 %3").arg(row).arg(p.IsChosen(row)).arg(VbColor::backColor(p.answers(row)), 0, 16);
    }
    out << QString("Show Ans %1").arg(VbColor::backColor(exam.cmdShowAns), 0, 16);
    return out;
}

// The stored answer of the question, as the grade and the result file read it.
QStringList ResetStored(const TestEnv& env, const QString& type)
{
    const int qid = resetQuestions()[type].qid;
    if (type == "SIM")
        return env.rowsOf(QString("Simulator_commands WHERE QId = %1 AND CmdTyped <> 0").arg(qid)) +
               env.rowsOf(QString("Simulator_Confpath WHERE Qid = %1 AND Simuresfilename IS NOT NULL").arg(qid));
    if (type == "DT2")
        return env.rowsOf(QString("DragNDrop WHERE QId = %1 AND AnsSel <> 0").arg(qid));
    return env.rowsOf(QString("%1 WHERE Qid = %2 AND AnsSel <> 0").arg(SubQ::AnswerTable(type)).arg(qid));
}

int Seconds(const QString& clock)
{
    const QStringList parts = clock.split(':');
    return parts.size() == 3 ? parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt() : -1;
}

QList<frmGrade*> GradeForms()
{
    QList<frmGrade*> grades;
    for (VbForm* f : Forms::all()) {
        if (auto* g = qobject_cast<frmGrade*>(f))
            grades << g;
    }
    return grades;
}

const char* const kEndQuestion = "Do you want to end the exam";
const char* const kTimeUp = "Sorry! You have exceeded the given time. The exam will end now";
const char* const kNotEnded = "The exam was not ended: the disk is full";

// The boxes shown, each by the first words of those above it names.
QStringList Told(const ScriptedMessageBoxes& msgs)
{
    QStringList out;
    for (const QString& prompt : msgs.prompts()) {
        QString shown = prompt;
        for (const char* start : {kEndQuestion, kTimeUp, kNotEnded}) {
            if (prompt.startsWith(start))
                shown = start;
        }
        out << shown;
    }
    return out;
}

void RunOut(frmExam& exam)
{
    exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
    exam.tmrExamTime_Timer();
}

}  // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Fill)
Q_DECLARE_METATYPE(Click)
Q_DECLARE_METATYPE(Cause)

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // A test that stops half-way leaves the disk with room for the next.
    void cleanup() { FullDisk::makeRoom(); }
    void everyUnitIsAllOrNothing_data();
    void everyUnitIsAllOrNothing();
    void failedEndKeepsTheTestGoing();
    void failedEndWhilePausedStaysPaused();
    void failedEndBoxClosedAfterTheLimit_data();
    void failedEndBoxClosedAfterTheLimit();
    void oneBoxPerFailedEnd_data();
    void oneBoxPerFailedEnd();
    void failedMoveLeavesTheQuestionAsItWas_data();
    void failedMoveLeavesTheQuestionAsItWas();
    void failedClickShowsWhatIsStored_data();
    void failedClickShowsWhatIsStored();
    void failedResetShowsWhatIsStored_data();
    void failedResetShowsWhatIsStored();
    void timeOutOnAFullDiskLocksTheAnswers();
    void lockedBankAtExamStartIsWaitedForOnce_data();
    void lockedBankAtExamStartIsWaitedForOnce();
};

void TestFullDisk::initTestCase()
{
    FullDisk::install();
}

void TestFullDisk::everyUnitIsAllOrNothing_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("notDone");
    QTest::addColumn<QString>("retry");  // the button as it shows, pressed again
    const QList<std::tuple<const char*, Action, QString, QString>> actions = {
        {"exam start", Action::ExamStart, "The exam was not started", "press Next again"},
        {"learn start", Action::LearnStart, "The test was not started", "press Next again"},
        {"End Exam", Action::EndExam, "The exam was not ended", "press End Exam again"},
        {"time-out", Action::TimeOut, "The exam was not ended", "press End Exam again"},
        {"reopen", Action::Reopen, "The result was not opened", "open it again"},
        {"categories", Action::Categories, "The choice of categories was not saved", "press Save & Close again"},
        {"DT save", Action::SaveDT, "The answer was not saved", "press Previous again"},
        {"DT1 save", Action::SaveDT1, "The answer was not saved", "press Save & Close again"},
        {"SIM save", Action::SaveSIM, "The answer was not saved", "press Save and Close again"},
        {"DT2 save", Action::SaveDT2, "The answer was not saved", "press Previous again"},
        {"F1 save", Action::SaveF1, "The answer was not saved", "press Previous again"},
        {"F2 save", Action::SaveF2, "The answer was not saved", "press Previous again"},
        {"HS save", Action::SaveHS, "The answer was not saved", "press Previous again"},
        {"TW save", Action::SaveTW, "The answer was not saved", "press Previous again"},
        {"TL save", Action::SaveTL, "The answer was not saved", "press Previous again"},
        {"SML save", Action::SaveSML, "The answer was not saved", "press Previous again"},
    };
    // A real small disk, filled before the action, for one of each kind of
    // unit: the rows above reach the same statements through the file layer.
    const QList<Action> onARealDisk = {Action::ExamStart, Action::EndExam, Action::Reopen, Action::SaveF1,
                                       Action::Categories};
    for (const auto& [name, action, notDone, retry] : actions) {
        QTest::addRow("%s, full at the first statement", name) << action << Fill::First << notDone << retry;
        QTest::addRow("%s, full at a middle statement", name) << action << Fill::Middle << notDone << retry;
        QTest::addRow("%s, full at the commit", name) << action << Fill::Last << notDone << retry;
        if (onARealDisk.contains(action)) {
            QTest::addRow("%s, a real disk full before", name)
                << action << Fill::RealDiskFullBefore << notDone << retry;
            // The database ends the unit itself at the failure; what follows
            // must not land on its own once the room is back.
            QTest::addRow("%s, full for a middle statement only", name)
                << action << Fill::MiddleOnly << notDone << retry;
        }
        // The end's first statement is the bookmark box's own, run by its
        // click handler under a guard of its own.
        if (action == Action::EndExam || action == Action::TimeOut)
            QTest::addRow("%s, full for the bookmark box's statement only", name)
                << action << Fill::AfterBeginOnly << notDone << retry;
    }
}

void TestFullDisk::everyUnitIsAllOrNothing()
{
    QFETCH(Action, action);
    QFETCH(Fill, fill);
    QFETCH(QString, notDone);
    QFETCH(QString, retry);
    const int length = unitLength(action);
    QVERIFY2(length >= 3, qPrintable(QString::number(length)));

    TestEnv env(TestEnv::Bank::Sample, false);
    std::optional<SmallBankDisk> disk;
    if (fill == Fill::RealDiskFullBefore) {
        disk.emplace(env);
        if (!disk->mounted())
            QSKIP("no tmpfs can be mounted here; the rows above fill the disk through the database's file layer");
    }
    RegisterDataSource();
    OpenConnection();
    const QStringList answered = prepare(env, action);
    const QStringList before = wholeBank(env);
    env.msgs().clear();

    switch (fill) {
    case Fill::First: FullDisk::fillAt(1); break;
    case Fill::Middle: FullDisk::fillAt((length + 1) / 2); break;
    case Fill::Last: FullDisk::fillAt(length); break;
    case Fill::MiddleOnly: FullDisk::fillOnlyAt((length + 1) / 2); break;
    case Fill::AfterBeginOnly: FullDisk::fillOnlyAt(2); break;
    case Fill::RealDiskFullBefore: disk->fill(); break;
    }
    act(env, action);

    // One box for the failure, after the question End Exam asks or the
    // time-out's own message: a handler that the unit ran (a bookmark box's)
    // tells nothing of its own.
    const QStringList told = env.msgs().prompts();
    QCOMPARE(told.size(), action == Action::EndExam || action == Action::TimeOut ? 2 : 1);
    const QStringList failures = told.filter("was not");
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].contains(QRegularExpression("^" + QRegularExpression::escape(notDone) +
                                                     ": the disk is full \\(13 - .*full.*\\)\\. Free some space and " +
                                                     QRegularExpression::escape(retry) + "\\.$")),
             qPrintable(failures[0]));
    FullDisk::makeRoom();
    if (disk)
        disk->makeRoom();
    QCOMPARE(wholeBank(env), before);
    QVERIFY(bankFreeForOthers(env));
    // A transcript goes only with the name that names it, and none is left
    // that no answer names.
    if (action == Action::ExamStart)
        QVERIFY(QFile::exists(env.folder() + "/Simures/run1.txt"));
    if (action == Action::SaveSIM)
        QCOMPARE(QDir(env.folder() + "/Simures").entryList(QDir::Files | QDir::Hidden), QStringList{});

    env.msgs().clear();
    act(env, action);
    QVERIFY2(env.msgs().prompts().filter("was not").isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    checkDone(env, action, answered);
}

void TestFullDisk::failedEndKeepsTheTestGoing()
{
    // Exam mode: no Pause button, so a clock left stopped would be a test
    // without a time limit.
    TestEnv env(TestEnv::Bank::Sample);
    prepare(env, Action::TimeOut);
    frmExam& exam = Forms::get<frmExam>();
    exam.mintExamHrs = 1;
    exam.mintExamMins = 29;
    exam.mintExamSecs = 43;
    exam.tmrExamTime_Timer();
    QCOMPARE(exam.lblTime->Caption(), QString("01:29:42"));
    const QStringList before = wholeBank(env);

    FullDisk::fillAt(1);
    // The candidate reads the message for two seconds.
    env.msgs().whileOpen = [](const ScriptedMessageBoxes::Shown& box) {
        if (box.prompt.startsWith("The exam was not ended"))
            QTest::qWait(2100);
    };
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    env.msgs().whileOpen = nullptr;
    FullDisk::makeRoom();

    QCOMPARE(env.msgs().prompts().filter("was not").size(), 1);
    QCOMPARE(wholeBank(env), before);
    QVERIFY(Forms::isLoaded<frmExam>() && exam.isVisible());
    QVERIFY(!Forms::isLoaded<frmGrade>());
    // What the candidate did is on screen as before, the bookmark as stored.
    QVERIFY(exam.optAnswer(2)->Value());
    QCOMPARE(exam.BookMark->Value(), 1);
    QCOMPARE(env.count("BookMarkExam", "QId = 1"), 1);
    // The clock runs on from where it stood, the time in the message counted.
    QVERIFY(exam.tmrExamTime->isActive());
    const QString shown = exam.lblTime->Caption();
    QVERIFY2(shown <= "01:29:40" && shown >= "01:29:35", qPrintable(shown));
    QTRY_VERIFY_WITH_TIMEOUT(exam.lblTime->Caption() < shown, 3000);

    // The same End Exam works now.
    env.msgs().clear();
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(Forms::isLoaded<frmGrade>());
    QCOMPARE(env.count("AnsSelected", "QId = 1 AND Answer = 2"), 1);
}

// Learn mode with the clock paused: an end that fails leaves it paused, and
// the pause costs no time, then or at a later failed end.
void TestFullDisk::failedEndWhilePausedStaysPaused()
{
    TestEnv env(TestEnv::Bank::Sample);
    prepare(env, Action::EndExam);
    frmExam& exam = Forms::get<frmExam>();
    QTest::mouseClick(exam.cmdPauseTim, Qt::LeftButton);
    QCOMPARE(exam.cmdPauseTim->text(), QString("&Restart Timer"));
    const QString paused = exam.lblTime->Caption();
    QTest::qWait(2100);

    FullDisk::fill();
    env.msgs().whileOpen = [](const ScriptedMessageBoxes::Shown& box) {
        if (box.prompt.startsWith("The exam was not ended"))
            QTest::qWait(1100);
    };
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    env.msgs().whileOpen = nullptr;
    QCOMPARE(env.msgs().prompts().filter("was not").size(), 1);
    QVERIFY(!exam.tmrExamTime->isActive());
    QCOMPARE(exam.cmdPauseTim->text(), QString("&Restart Timer"));
    QCOMPARE(exam.lblTime->Caption(), paused);
    QTest::qWait(1100);
    QCOMPARE(exam.lblTime->Caption(), paused);

    // Restarted, it goes on from where it stood; an end that fails now
    // counts the time since the restart, not the pause before it.
    QTest::mouseClick(exam.cmdPauseTim, Qt::LeftButton);
    QCOMPARE(exam.cmdPauseTim->text(), QString("P&ause Timer"));
    QVERIFY(exam.tmrExamTime->isActive());
    env.msgs().clear();
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts().filter("was not").size(), 1);
    QVERIFY(exam.tmrExamTime->isActive());
    const int lost = Seconds(paused) - Seconds(exam.lblTime->Caption());
    QVERIFY2(lost >= 0 && lost <= 1, qPrintable(exam.lblTime->Caption()));
    FullDisk::makeRoom();
}

void TestFullDisk::failedEndBoxClosedAfterTheLimit_data()
{
    QTest::addColumn<bool>("roomMeanwhile");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("the disk still full")
        << false << QStringList{kEndQuestion, kNotEnded, kTimeUp, kNotEnded};
    QTest::newRow("room made while the box was open") << true << QStringList{kEndQuestion, kNotEnded, kTimeUp};
}

// End Exam fails a second before the limit and its box stays open past it:
// once it is closed the time is over, shown as over under the time-out's
// message, and the time-out ends the test or locks it.
void TestFullDisk::failedEndBoxClosedAfterTheLimit()
{
    QFETCH(bool, roomMeanwhile);
    QFETCH(QStringList, told);
    TestEnv env(TestEnv::Bank::Sample);
    prepare(env, Action::TimeOut);
    frmExam& exam = Forms::get<frmExam>();
    exam.mintExamHrs = exam.mintExamMins = 0;
    exam.mintExamSecs = 2;
    exam.tmrExamTime_Timer();
    QCOMPARE(exam.lblTime->Caption(), QString("00:00:01"));

    FullDisk::fill();
    QStringList clockUnderTimeUp;
    bool first = true;
    env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
        if (box.prompt.startsWith(kNotEnded) && std::exchange(first, false)) {
            QTest::qWait(2100);
            if (roomMeanwhile)
                FullDisk::makeRoom();
        }
        if (box.prompt == kTimeUp)
            clockUnderTimeUp << exam.lblTime->Caption();
    };
    QPointer<frmExam> window(&exam);
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    env.msgs().whileOpen = nullptr;
    TestEnv::settle();

    QCOMPARE(Told(env.msgs()), told);
    QCOMPARE(clockUnderTimeUp, QStringList{"00:00:00"});
    if (!roomMeanwhile) {
        QVERIFY(Forms::isLoaded<frmExam>() && exam.Ending().TimingOut());
        QCOMPARE(exam.lblTime->Caption(), QString("00:00:00"));
        QVERIFY(!exam.tmrExamTime->isActive());
        FullDisk::makeRoom();
        env.msgs().clear();
        QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
        TestEnv::settle();
        QCOMPARE(env.msgs().prompts(), QStringList());
    }
    QVERIFY(!window);
    QCOMPARE(GradeForms().size(), 1);
    QVERIFY(!GradeForms()[0]->cmdrevincor->isEnabled());
    QCOMPARE(env.count("AnsSelected", "QId = 1 AND Answer = 2"), 1);
}

void TestFullDisk::oneBoxPerFailedEnd_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("End Exam") << "End Exam" << QStringList{kEndQuestion, kNotEnded};
    // The bookmark box's own statement lands; the unit fails after it.
    QTest::newRow("End Exam, full at the commit") << "End Exam at the commit" << QStringList{kEndQuestion, kNotEnded};
    QTest::newRow("close box") << "close box" << QStringList{kEndQuestion, kNotEnded};
    QTest::newRow("the review grid's End Exam") << "grid" << QStringList{kEndQuestion, kNotEnded};
    QTest::newRow("time-out") << "time-out" << QStringList{kTimeUp, kNotEnded};
    QTest::newRow("time-out over the review grid") << "time-out over the grid" << QStringList{kTimeUp, kNotEnded};
    QTest::newRow("time-out over the end question")
        << "time-out over the question" << QStringList{kEndQuestion, kTimeUp, kNotEnded};
    QTest::newRow("time-out over the review grid's end question")
        << "time-out over the grid's question" << QStringList{kEndQuestion, kTimeUp, kNotEnded};
}

// However an end is asked for on a full disk, its failure is told once, and
// the test is as stored; once there is room End Exam ends it into one grade form.
void TestFullDisk::oneBoxPerFailedEnd()
{
    QFETCH(QString, how);
    QFETCH(QStringList, told);
    TestEnv env(TestEnv::Bank::Sample);
    prepare(env, Action::TimeOut);
    frmExam& exam = Forms::get<frmExam>();
    QStringList before;
    int box = -1;
    auto fill = [&] {
        before = wholeBank(env);
        box = exam.BookMark->Value();
        if (how.endsWith("at the commit"))
            FullDisk::fillAtCommit();
        else
            FullDisk::fill();
    };
    if (how.endsWith("question")) {
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            if (box.prompt == kEndQuestion)
                RunOut(exam);
        };
    }
    if (how.contains("grid")) {
        // The grid opens over what the Review button stored; the disk fills while it is open.
        env.modal().scripts["frmReview"] = [&](VbForm& w) {
            fill();
            if (how == "time-out over the grid")
                RunOut(exam);
            else
                QTest::mouseClick(static_cast<frmReview&>(w).cmdGrade, Qt::LeftButton);
        };
        QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
        QCOMPARE(env.modal().shown, QStringList{"frmReview"});
    } else {
        fill();
        if (how == "close box")
            exam.close();
        else if (how == "time-out")
            RunOut(exam);
        else
            QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    }
    env.msgs().whileOpen = nullptr;
    TestEnv::settle();

    QCOMPARE(Told(env.msgs()), told);
    QVERIFY(Forms::isLoaded<frmExam>() && exam.isVisible());
    QVERIFY(!Forms::isLoaded<frmGrade>());
    QCOMPARE(wholeBank(env), before);
    QVERIFY(exam.optAnswer(2)->Value());
    // As it showed before the end (the Review button's store leaves it clear
    // over a bookmark it keeps).
    QCOMPARE(exam.BookMark->Value(), box);

    FullDisk::makeRoom();
    env.msgs().clear();
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(env.msgs().prompts().filter("was not").isEmpty());
    QVERIFY(!Forms::isLoaded<frmExam>());
    QCOMPARE(GradeForms().size(), 1);
    QCOMPARE(env.count("AnsSelected", "QId = 1 AND Answer = 2"), 1);
}

void TestFullDisk::failedMoveLeavesTheQuestionAsItWas_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<bool>("atCommit");
    for (const char* move : {"Next", "Previous", "Review"}) {
        for (bool examMode : {false, true}) {
            const char* mode = examMode ? "exam" : "learn";
            QTest::addRow("%s, %s mode, full at the first statement", move, mode) << move << examMode << false;
            // The bookmark box's statements land in the unit; the commit fails after them.
            QTest::addRow("%s, %s mode, full at the commit", move, mode) << move << examMode << true;
        }
    }
}

// Next at the first question, Previous at the second, Review at the first,
// with the question bookmarked and answered, on a disk that fills: the
// question stays with its answer, its bookmark box ticked as stored, Next and
// Previous as they were; once there is room the same button works.
void TestFullDisk::failedMoveLeavesTheQuestionAsItWas()
{
    QFETCH(QString, move);
    QFETCH(bool, examMode);
    QFETCH(bool, atCommit);
    TestEnv env(TestEnv::Bank::Sample);
    env.exec("DELETE FROM Questions WHERE QId > 3");
    frmExam& exam = ExamKit::Open(env, examMode ? Mode::Exam : Mode::Learn);
    if (move == "Previous")
        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    const int at = exam.mintCurQuesInd;
    QCOMPARE(at, move == "Previous" ? 2 : 1);
    const int qid = gintCurQId;
    VbCheckBox* box = examMode ? exam.BookMark : exam.chkBookMark;
    const QString bookmark = QString("%1 WHERE QId = %2").arg(examMode ? "BookMarkExam" : "BookMark").arg(qid);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(env.rowsOf(bookmark).size(), 1);
    exam.optAnswer(2)->setValue(true);
    const bool next = exam.cmdnext->isEnabled();
    const bool previous = exam.cmdPrev->isEnabled();
    const QStringList before = wholeBank(env);
    QPushButton* button = move == "Next" ? exam.cmdnext : move == "Previous" ? exam.cmdPrev : exam.cmdReview;
    env.msgs().clear();

    if (atCommit)
        FullDisk::fillAtCommit();
    else
        FullDisk::fillAt(1);
    QTest::mouseClick(button, Qt::LeftButton);
    FullDisk::makeRoom();
    QCOMPARE(env.msgs().prompts().size(), 1);
    QVERIFY2(env.msgs().prompts()[0].contains(QRegularExpression(
                 "^The answer was not saved: the disk is full \\(13 - .*\\)\\. Free some space and press " + move +
                 " again\\.$")),
             qPrintable(env.msgs().prompts()[0]));
    QCOMPARE(wholeBank(env), before);
    QVERIFY(env.modal().shown.isEmpty());
    QCOMPARE(exam.mintCurQuesInd, at);
    QVERIFY(exam.optAnswer(2)->Value());
    QCOMPARE(box->Value(), 1);
    QCOMPARE(exam.cmdnext->isEnabled(), next);
    QCOMPARE(exam.cmdPrev->isEnabled(), previous);

    env.msgs().clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList());
    QCOMPARE(env.rowsOf(bookmark).size(), 1);
    if (move == "Next") {
        QCOMPARE(exam.mintCurQuesInd, 2);
        QVERIFY(exam.cmdPrev->isEnabled());
    } else if (move == "Previous") {
        QCOMPARE(exam.mintCurQuesInd, 1);
        QVERIFY(exam.cmdnext->isEnabled());
    } else {
        QCOMPARE(env.modal().shown, QStringList{"frmReview"});
        QCOMPARE(exam.mintCurQuesInd, 1);
        QVERIFY(!exam.cmdPrev->isEnabled());
    }
}

void TestFullDisk::failedClickShowsWhatIsStored_data()
{
    QTest::addColumn<Click>("click");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QString>("notDone");
    QTest::addColumn<QString>("retry");
    const QList<std::tuple<const char*, Click, QString, QString>> clicks = {
        {"tick the learn-mode box", Click::TickLearnBox, "The question was not bookmarked", "tick the bookmark box again"},
        {"clear the learn-mode box", Click::ClearLearnBox, "The bookmark was not removed", "clear the bookmark box again"},
        {"tick the exam box", Click::TickExamBox, "The question was not bookmarked", "tick the bookmark box again"},
        {"clear the exam box", Click::ClearExamBox, "The bookmark was not removed", "clear the bookmark box again"},
        {"testlet sub-question 2", Click::TestletSwitch, "The answer was not saved", "press button 2 again"},
        {"testlet sub-question 2, the answer shown", Click::TestletSwitchAnswerShown, "The answer was not saved",
         "press button 2 again"},
        {"simlet sub-question 2", Click::SimletSwitch, "The answer was not saved", "press button 2 again"},
        {"Ctrl+I", Click::IncreaseFont, "The text size was not changed", "choose Increase Font (Ctrl+I) again"},
        {"Ctrl+D", Click::DecreaseFont, "The text size was not changed", "choose Decrease Font (Ctrl+D) again"},
    };
    for (const auto& [name, click, notDone, retry] : clicks) {
        QTest::addRow("%s, disk full", name) << click << Cause::FullDisk << notDone << retry;
        QTest::addRow("%s, bank in use", name) << click << Cause::LockedBank << notDone << retry;
    }
}

// A click that cannot store what it changes says so in the trainer's words,
// and the control shows what is stored; the same click then does what it said
// once the disk has room or the other program has let go of the bank.
void TestFullDisk::failedClickShowsWhatIsStored()
{
    QFETCH(Click, click);
    QFETCH(Cause, cause);
    QFETCH(QString, notDone);
    QFETCH(QString, retry);
    TestEnv env;
    frmExam& exam = OpenForClick(env, click);
    const QStringList shown = ClickShows(exam, click);
    const QStringList before = wholeBank(env);
    env.msgs().clear();
    {
        std::optional<BankHolder> holder;
        if (cause == Cause::FullDisk) {
            FullDisk::fill();
        } else {
            holder.emplace(env, "BEGIN IMMEDIATE", std::chrono::seconds(7));
            if (!holder->failure().isEmpty())
                QFAIL(qPrintable(holder->failure()));
        }
        ClickOnce(exam, click);
        FullDisk::makeRoom();
    }

    const QString because = cause == Cause::FullDisk
                                ? "the disk is full \\(13 - .*full.*\\)\\. Free some space"
                                : "the question bank is in use by another program \\(5 - .*locked.*\\)\\. Close that program";
    QCOMPARE(env.msgs().prompts().size(), 1);
    QVERIFY2(env.msgs().prompts()[0].contains(QRegularExpression("^" + QRegularExpression::escape(notDone) + ": " +
                                                                 because + " and " +
                                                                 QRegularExpression::escape(retry) + "\\.$")),
             qPrintable(env.msgs().prompts()[0]));
    QCOMPARE(env.msgs().shown[0].buttons, int(vbCritical));
    QCOMPARE(wholeBank(env), before);
    QCOMPARE(ClickShows(exam, click), shown);
    if (IsBookmark(click)) {
        const QString table = InExamMode(click) ? "BookMarkExam" : "BookMark";
        QCOMPARE(Box(exam, click)->Value(), env.count(table, "QId = 1"));
    }

    env.msgs().clear();
    ClickOnce(exam, click);
    QCOMPARE(env.msgs().prompts(), QStringList());
    switch (click) {
    case Click::TickLearnBox:
    case Click::TickExamBox:
    case Click::ClearLearnBox:
    case Click::ClearExamBox: {
        const int ticked = click == Click::TickLearnBox || click == Click::TickExamBox ? 1 : 0;
        QCOMPARE(Box(exam, click)->Value(), ticked);
        QCOMPARE(env.count(InExamMode(click) ? "BookMarkExam" : "BookMark", "QId = 1"), ticked);
        break;
    }
    case Click::IncreaseFont:
    case Click::DecreaseFont: {
        const int size = click == Click::IncreaseFont ? 14 : 12;
        QCOMPARE(exam.mintFontSize, size);
        QCOMPARE(env.scalar("SELECT font_size FROM user_font").toInt(), size);
        QCOMPARE(exam.lblQuest(1)->font().pointSizeF(), double(size));
        break;
    }
    default: {
        const QString type = SubQuestionType(click);
        QCOMPARE(SubQ::Panel(exam, type).Current().id, 2);
        // What stood chosen on leaving is stored: with the answer shown, the shown one.
        QCOMPARE(SubQ::Stored(env, type, 1, 1),
                 click == Click::TestletSwitchAnswerShown ? QList<int>{1} : QList<int>{2});
        break;
    }
    }
}

void TestFullDisk::failedResetShowsWhatIsStored_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("answerShown");
    QTest::addColumn<Cause>("cause");
    for (const char* type : {"TL", "SML", "DT2", "SIM"}) {
        QTest::addRow("%s, disk full", type) << QString(type) << false << Cause::FullDisk;
        QTest::addRow("%s, bank in use", type) << QString(type) << false << Cause::LockedBank;
        QTest::addRow("%s, the answer shown, disk full", type) << QString(type) << true << Cause::FullDisk;
    }
    // The router simulation's Reset writes several rows: none of them lands
    // without the others.
    QTest::newRow("SIM, disk full at the commit") << QString("SIM") << false << Cause::FullDiskAtCommit;
}

// Reset of a type that clears the stored answer: when the bank cannot take
// the change, the person is told in the trainer's words, the question still
// shows the answer that stays stored (the candidate's own, had Show Ans been
// on), and the same Reset clears both once the cause is gone.
void TestFullDisk::failedResetShowsWhatIsStored()
{
    QFETCH(QString, type);
    QFETCH(bool, answerShown);
    QFETCH(Cause, cause);
    TestEnv env(TestEnv::Bank::Sample);
    OpenForReset(env, type);
    const QStringList shown = ResetShows(type);
    const QStringList stored = ResetStored(env, type);
    QVERIFY2(!stored.isEmpty(), "no answer stored to reset");
    const QStringList before = wholeBank(env);
    const auto pressReset = [&] {
        env.msgs().clear();
        if (answerShown) {
            QTest::mouseClick(ShowAnsButton(type), Qt::LeftButton);
            QVERIFY(ResetShows(type) != shown);
        }
        env.msgs().answers = {vbYes};
        QTest::mouseClick(ResetButton(type), Qt::LeftButton);
        TestEnv::settle();
    };
    {
        std::optional<BankHolder> holder;
        if (cause == Cause::FullDisk) {
            FullDisk::fill();
        } else if (cause == Cause::FullDiskAtCommit) {
            FullDisk::fillAtCommit();
        } else {
            holder.emplace(env, "BEGIN IMMEDIATE", std::chrono::seconds(7));
            if (!holder->failure().isEmpty())
                QFAIL(qPrintable(holder->failure()));
        }
        pressReset();
        FullDisk::makeRoom();
    }

    const QString because = cause == Cause::LockedBank
                                ? "the question bank is in use by another program \\(5 - .*locked.*\\)\\. Close that program"
                                : "the disk is full \\(13 - .*full.*\\)\\. Free some space";
    const QStringList told = env.msgs().prompts();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0], QString("Do you want to reset the answers"));
    QVERIFY2(told[1].contains(QRegularExpression("^The answer was not reset: " + because + " and press Reset again\\.$")),
             qPrintable(told[1]));
    QCOMPARE(env.msgs().shown[1].buttons, int(vbCritical));
    QCOMPARE(wholeBank(env), before);
    QCOMPARE(ResetShows(type), shown);
    QVERIFY(bankFreeForOthers(env));

    pressReset();
    QCOMPARE(env.msgs().prompts(), QStringList{"Do you want to reset the answers"});
    QCOMPARE(ResetStored(env, type), QStringList());
    const QStringList cleared = ResetShows(type);
    if (type == "SIM") {
        QCOMPARE(cleared, (QStringList{"Press \"Enter\" to start", "run ", "Show Answer 0"}));
    } else if (type == "DT2") {
        QCOMPARE(cleared, (QStringList{"slot TCP 22 0 e0e0e0", "slot TCP 443 0 e0e0e0", "slot UDP 53 0 e0e0e0",
                                       QString("Show Ans %1").arg(VbColor::vbButtonFace, 0, 16)}));
    } else {
        QCOMPARE(cleared.first(), QString("sub-question 1"));
        QCOMPARE(SubQ::Panel(Forms::get<frmExam>(), type).ChosenRows(), QList<int>{});
        QCOMPARE(cleared.last(), QString("Show Ans %1").arg(VbColor::vbButtonFace, 0, 16));
    }
}

void TestFullDisk::timeOutOnAFullDiskLocksTheAnswers()
{
    TestEnv env(TestEnv::Bank::Sample);
    prepare(env, Action::TimeOut);
    frmExam& exam = Forms::get<frmExam>();
    FullDisk::fillAt(1);
    act(env, Action::TimeOut);
    QCOMPARE(env.msgs().prompts().size(), 2);
    QVERIFY(env.msgs().prompts()[0].startsWith("Sorry! You have exceeded the given time"));
    QVERIFY(env.msgs().prompts()[1].startsWith("The exam was not ended: the disk is full"));

    // The time stays over: the window is open at 00:00:00 and takes no answer.
    QVERIFY(Forms::isLoaded<frmExam>() && exam.isVisible());
    QVERIFY(!exam.tmrExamTime->isActive());
    QCOMPARE(exam.lblTime->Caption(), QString("00:00:00"));
    for (QWidget* w : QList<QWidget*>{exam.optAnswer(1), exam.optAnswer(3), exam.cmdnext, exam.cmdPrev,
                                      exam.cmdReview, exam.BookMark})
        QVERIFY2(!w->isEnabled() || !w->isVisibleTo(&exam), qPrintable(w->objectName()));
    QTest::mouseClick(exam.optAnswer(3), Qt::LeftButton);
    QVERIFY(exam.optAnswer(2)->Value());
    QTest::keyClick(&exam, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(exam.mintCurQuesInd, 1);
    QVERIFY(exam.cmdEndExam->isEnabled());

    // Still full: End Exam tells it again and changes nothing.
    env.msgs().clear();
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts().size(), 1);
    QVERIFY(env.msgs().prompts()[0].startsWith("The exam was not ended: the disk is full"));
    QVERIFY(Forms::isLoaded<frmExam>());

    // Room again: End Exam ends it without asking, into one grade form, graded
    // from the answer given before the time ran out.
    FullDisk::makeRoom();
    env.msgs().clear();
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY2(env.msgs().prompts().isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    QVERIFY(!Forms::isLoaded<frmExam>());
    QList<frmGrade*> grades;
    for (VbForm* f : Forms::all()) {
        if (auto* g = qobject_cast<frmGrade*>(f))
            grades << g;
    }
    QCOMPARE(grades.size(), 1);
    QVERIFY(grades[0]->isVisible());
    QVERIFY(!grades[0]->cmdrevincor->isEnabled());
    QCOMPARE(env.count("AnsSelected", "QId = 1 AND Answer = 2"), 1);
    QCOMPARE(env.count("AnsSelected", "QId = 1 AND Answer = 3"), 0);
}

void TestFullDisk::lockedBankAtExamStartIsWaitedForOnce_data()
{
    QTest::addColumn<QString>("lock");
    QTest::newRow("another program writing") << "BEGIN IMMEDIATE";
    QTest::newRow("another program holding it whole") << "BEGIN EXCLUSIVE";
}

void TestFullDisk::lockedBankAtExamStartIsWaitedForOnce()
{
    // Another program holds the bank for 7 s: the trainer waits its busy time
    // of 5 s once and tells it once; a second wait would outlast the lock.
    QFETCH(QString, lock);
    TestEnv env(TestEnv::Bank::Sample);
    prepare(env, Action::ExamStart);
    const QStringList before = wholeBank(env);
    BankHolder holder(env, lock, std::chrono::seconds(7));
    if (!holder.failure().isEmpty())
        QFAIL(qPrintable(holder.failure()));

    QElapsedTimer clock;
    clock.start();
    act(env, Action::ExamStart);
    const qint64 waited = clock.elapsed();
    holder.join();

    QCOMPARE(env.msgs().prompts().size(), 1);
    QVERIFY2(env.msgs().prompts()[0].contains(QRegularExpression(
                 "^The exam was not started: the question bank is in use by another program \\(5 - .*locked.*\\)")),
             qPrintable(env.msgs().prompts()[0]));
    QVERIFY2(waited >= 4500 && waited < 6900, qPrintable(QString::number(waited)));
    QVERIFY(!Forms::isLoaded<frmExam>());
    QCOMPARE(wholeBank(env), before);
}

QTEST_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
