// The router-simulation window: its console, Save and Close, Reset, Cancel,
// the controls in each mode, the layout, and opening it from the exam window.

#include "AnswerJudge.h"
#include "DurableFile.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "OptionShuffle.h"
#include "PaintedFace.h"
#include "SimulationAnswer.h"
#include "SimulationConsole.h"
#include "SimulationConsoleView.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmExam.h"
#include "frmFlashCard.h"
#include "frmGrade.h"
#include "frmsimultor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

using namespace Module1;

namespace {

// The saved transcript's name starts with this number, so the literals "742", "717.txt",
// "/700.txt", "7%1" and "^7\\d\\d$" in the tests below have to change with it.
constexpr int kQid = 7;
// The console's text before the first Enter. It stays as the first line of the session, so
// expected texts are built as kStart, a line break and the prompt.
const QString kStart = "Press \"Enter\" to start";
// Used both in kSteps and in the rows addTask inserts, so that a session built directly and one
// loaded from the bank print the same response.
const QString kConfigResponse = "Enter configuration commands, one per line.";

// The task of most tests: three commands on R1 (one with placeholders) and a note row.
const QList<SimulationConsole::Step> kSteps = {
    {"R1>", "enable", ""},
    {"R1#", "configure terminal", kConfigResponse},
    {"R1(config)#", "ip address 10.0.0.1 255.255.255.0  ", ""},
};

// Fills the bank with one simulation question. confRow false leaves out the row that holds the
// question text and the transcript's name; commands false leaves only the note row, a question
// with no expected command. The transcript's name is not inserted, so recordedName starts out
// null.
void addTask(const TestEnv& env, int qid = kQid, bool confRow = true, bool commands = true,
             const QVariant& expln = QString("Explanation"), const QString& text = "Name the router & address it.")
{
    // `expln` decides about the Flash Card button: the tests find the button shown for a real text
    // and hidden for "NA".
    ExamKit::AddQuestion(env, qid, "SIM", "Router task", QString("NA"), expln);
    // The question starts as not attempted and not incorrect. The second mark matters: saving with
    // nothing typed moves it to 1, so a test can tell "never judged" (0, 0) from "judged wrong"
    // (0, 1).
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Attempted, Incorrect) VALUES (1, ?, 0, 0)", {qid});
    if (confRow)
        env.exec("INSERT INTO Simulator_Confpath (Qid, Simuqname, Exp_Conf) VALUES (?, ?, 'NA')", {qid, text});
    // Twelve columns but eight bound values: the question, the index, command, prompt ending,
    // device, response and the first two placeholder values. The remaining four columns are fixed
    // in the statement.
    const QString insert = "INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdPmt, DevName, Response, "
                           "ResPmt, CmdVal1, CmdVal2, CmdVal3, CmdVal4, CmdTyped) VALUES (?, ?, ?, ?, ?, ?, 'NA', ?, "
                           "?, 'NA', 'NA', 0)";
    if (commands) {
        // Device and prompt ending together make the prompt: "R1" and ">" show as "R1>".
        env.exec(insert, {qid, 1, "enable", ">", "R1", "NA", "NA", "NA"});
        env.exec(insert, {qid, 2, "configure terminal", "#", "R1", kConfigResponse, "NA", "NA"});
        env.exec(insert, {qid, 3, "ip address <address> <mask>", "(config)#", "R1", "NA", "10.0.0.1", "255.255.255.0"});
    }
    // The note row has "NA" for a command, so nothing typed can complete it. It is present in each
    // task, and index 4 must not turn up among the typed commands.
    env.exec(insert, {qid, 4, "NA", "NA", "R1", "NA", "NA", "NA"});
}

// Opens the window on question kQid. The global question number is set first because the window
// takes its question from it as it is created. The reference is good only until the window is
// unloaded, which Save and Close and Cancel both do.
frmsimultor& openWindow()
{
    gintCurQId = kQid;
    frmsimultor& w = Forms::get<frmsimultor>();
    Forms::show(w);
    return w;
}

// Enters each line with Return, as real key events to the console. The first line only starts the
// session, whatever it says, so the lists of the tests begin with "" and the commands follow from
// the second entry.
void type(SimulationConsoleView* console, const QStringList& lines)
{
    for (const QString& line : lines) {
        QTest::keyClicks(console, line);
        QTest::keyClick(console, Qt::Key_Return);
    }
}

// The shortest full run: one Enter for the first prompt, then the three commands in abbreviated
// form. It completes steps 1, 2 and 3.
const QStringList kComplete = {"", "en", "conf t", "ip add 10.0.0.1 255.255.255.0"};

QString simures(const TestEnv& env)
{
    return env.folder() + "/Simures";
}

// Hidden files are left out, so a part file, whose name starts with a dot, does not show here.
// Tests that must see one list the folder themselves with QDir::Hidden. A folder that does not
// exist gives an empty list.
QStringList resultFiles(const TestEnv& env)
{
    return QDir(simures(env)).entryList(QDir::Files, QDir::Name);
}

// The commands marked as typed in the bank, in ascending order, so that results compare directly
// with lists such as {1, 2}.
QList<int> typedIndexes(const TestEnv& env, int qid = kQid)
{
    QList<int> out;
    Recordset rs = gconDB.OpenRecordset(
        "SELECT \"Index\" FROM Simulator_commands WHERE QId = ? AND CmdTyped = 1 ORDER BY \"Index\"", {qid});
    for (; !rs.Eof(); rs.MoveNext())
        out << rs.Fields(0).toInt();
    // The query runs on the program's own connection gconDB, so the environment is not needed
    // here; the parameter keeps the call in line with its neighbours.
    Q_UNUSED(env);
    return out;
}

// The transcript's name as the bank holds it, without ".txt". It is null when no run was saved or
// a reset cleared it, which is why some tests ask isNull and not only for an empty text.
QVariant recordedName(const TestEnv& env)
{
    return env.scalar("SELECT Simuresfilename FROM Simulator_Confpath WHERE Qid = ?", {kQid});
}

// The pair is (Attempted, Incorrect) in that order: (1, 0) is an answer that is right, (1, 1) one
// that is wrong, (0, 1) a question judged without an attempt.
QPair<int, int> marks(const TestEnv& env)
{
    return {env.scalar("SELECT Attempted FROM QuestIds WHERE QId = ?", {kQid}).toInt(),
            env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = ?", {kQid}).toInt()};
}

// Once the cause is gone the same Save and Close saves the run typed before:
// the window closes, the transcript is named and the commands are marked.
void saveAgainSaves(const TestEnv& env, frmsimultor& w)
{
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    // From here on `w` refers to a window that is gone. A failed check in this helper returns from
    // the helper only, so callers use it as their last step.
    QVERIFY(!Forms::isLoaded<frmsimultor>());
    // The whole listing is compared, not just the presence of the file, so a transcript left over
    // from the failed try would be noticed.
    QCOMPARE(resultFiles(env), QStringList{recordedName(env).toString() + ".txt"});
    QCOMPARE(typedIndexes(env), (QList<int>{1, 2, 3}));
    QCOMPARE(marks(env), qMakePair(1, 0));
}

// Selects the console's text from `from` to `to` (to the end when -1).
void select(SimulationConsoleView* console, int from, int to = -1)
{
    // setPosition moves anchor and cursor together to `from`; the second move keeps the anchor
    // there. The cursor therefore ends up at the far end of the selection, inside the record when
    // the record is selected.
    QTextCursor c = console->textCursor();
    c.setPosition(from);
    if (to < 0)
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else
        c.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor() gives a copy, so the selection takes effect only when it is set back.
    console->setTextCursor(c);
}

// Opens the console's context menu over its selection, as a right-click
// does, and chooses the entry `name` ("edit-cut", "edit-delete",
// "edit-paste", "edit-undo"); a disabled entry does nothing.
void chooseFromMenu(SimulationConsoleView* console, const QString& name)
{
    // The event goes to the viewport in the viewport's own coordinates, which is where a scroll
    // area gets its mouse events and what cursorRect uses.
    const QPoint at = console->cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, console->viewport()->mapToGlobal(at));
    QApplication::sendEvent(console->viewport(), &event);
    // sendEvent returns once the handler has run, so the menu can be looked up at once. This
    // relies on the handler opening the menu without waiting for a choice.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A failed check leaves only this helper; the test goes on and then fails at its own
    // comparison of the console's text.
    QVERIFY(menu);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        chosen = action->objectName() == name ? action : chosen;
    QVERIFY2(chosen, qPrintable(name));
    chosen->trigger();
    // Triggering an action from code does not close its menu, and a popup left open would stay the
    // active one for the steps that follow.
    menu->close();
}

}  // namespace

// Qt Test runs the slots in this order and calls each test once per row of the slot of the same
// name with "_data". Each test body makes its own TestEnv, so no row builds on the bank or files
// of another.
class TestSimulator : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each of its rows. The fixed seed makes whatever is shuffled come
    // out the same in each run.
    void init() { OptionShuffle::SetSeedClock([] { return std::uint64_t(4242); }); }

    void console_data();
    void console();
    void saveAndClose_data();
    void saveAndClose();
    void namesAlreadyTaken_data();
    void namesAlreadyTaken();
    void writeFaultKeepsTheWindowAndRecordsNothing_data();
    void writeFaultKeepsTheWindowAndRecordsNothing();
    void recordFaultRemovesTheTranscript_data();
    void recordFaultRemovesTheTranscript();
    void startRemovesTranscriptsNoAnswerNames();
    void reset_data();
    void reset();
    void cancelAndCloseBoxWriteNothing_data();
    void cancelAndCloseBoxWriteNothing();
    void escapeDoesNothing();
    void consoleTakesTheKeysBackAfterItsButtonKeys_data();
    void consoleTakesTheKeysBackAfterItsButtonKeys();
    void consoleTakesNoDraggedText();
    void recordStaysAsItRan_data();
    void recordStaysAsItRan();
    void invisibleMarksCountForNothing_data();
    void invisibleMarksCountForNothing();
    void pastedLinesEachFollowAPrompt_data();
    void pastedLinesEachFollowAPrompt();
    void consoleLineIsBounded_data();
    void consoleLineIsBounded();
    void showAnswerListsTheCommands();
    void controlsByMode_data();
    void controlsByMode();
    void reviewShowsTranscriptAndCommands_data();
    void reviewShowsTranscriptAndCommands();
    void reopeningAfterSaveShowsTheSavedRun();
    void questionAndInstructionText();
    void resizeInProportionWhenMaximised();
    void flashCardWithoutTime();
    void examWindowOpensTheWindow_data();
    void examWindowOpensTheWindow();
    void clockMirrorsAndTimeOutClosesWithoutSaving_data();
    void clockMirrorsAndTimeOutClosesWithoutSaving();
    void gradedRightInTheGradeForm_data();
    void gradedRightInTheGradeForm();
};

// `text` is the complete console text after the lines and `done` the number of steps completed.
// The rows describe the matching rule by example, since a step counts only when its whole command
// is accepted.
void TestSimulator::console_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("done");

    QTest::newRow("before the start") << QStringList{} << kStart << 0;
    QTest::newRow("Enter shows the first prompt") << QStringList{""} << kStart + "\nR1>" << 0;
    // The text typed before the start is dropped entirely: "enable" leaves no trace, and only the
    // first prompt appears below the start line.
    QTest::newRow("a line before the start is not kept") << QStringList{"enable"} << kStart + "\nR1>" << 0;
    QTest::newRow("the command moves the prompt on") << QStringList{"", "enable"} << kStart + "\nR1>enable\nR1#" << 1;
    // An empty line just repeats the prompt, and a further word spoils the match: "enable now" is
    // not "enable", so the prompt remains "R1>".
    QTest::newRow("another line keeps the prompt")
        << QStringList{"", "show running-config", "", "enable now"}
        << kStart + "\nR1>show running-config\nR1>\nR1>enable now\nR1>" << 0;
    // Steps are taken strictly in order. "configure terminal" is the second command, so at "R1>"
    // it is an ordinary wrong line.
    QTest::newRow("the next step's command is not taken early")
        << QStringList{"", "configure terminal"} << kStart + "\nR1>configure terminal\nR1>" << 0;
    // "EN" passes for "enable" and "conf t" for "configure terminal". A step's response is printed
    // on its own line between the command and the next prompt.
    QTest::newRow("abbreviations, capitals and the response")
        << QStringList{"", "EN", "conf t"}
        << kStart + "\nR1>EN\nR1#conf t\n" + kConfigResponse + "\nR1(config)#" << 2;
    // A typed word may match from the middle of the expected word, not only from its start:
    // "dress" is accepted for "address". The prompt does not change because there is no fourth
    // step.
    QTest::newRow("placeholder values, 'dress' within 'address'")
        << QStringList{"", "enable", "conf t", "ip dress 10.0.0.1 255.255.255.0"}
        << kStart + "\nR1>enable\nR1#conf t\n" + kConfigResponse
               + "\nR1(config)#ip dress 10.0.0.1 255.255.255.0\nR1(config)#"
        << 3;
    QTest::newRow("a wrong value does not match")
        << QStringList{"", "enable", "conf t", "ip address 10.0.0.2 255.255.255.0"}
        << kStart + "\nR1>enable\nR1#conf t\n" + kConfigResponse
               + "\nR1(config)#ip address 10.0.0.2 255.255.255.0\nR1(config)#"
        << 2;
    QTest::newRow("a missing value does not match")
        << QStringList{"", "enable", "conf t", "ip address 10.0.0.1"}
        << kStart + "\nR1>enable\nR1#conf t\n" + kConfigResponse + "\nR1(config)#ip address 10.0.0.1\nR1(config)#"
        << 2;
    // With the steps used up the console goes on taking lines at the last prompt; the count stays
    // at 3.
    QTest::newRow("after the last command the prompt stays")
        << QStringList{"", "en", "conf t", "ip add 10.0.0.1 255.255.255.0", "exit"}
        << kStart + "\nR1>en\nR1#conf t\n" + kConfigResponse
               + "\nR1(config)#ip add 10.0.0.1 255.255.255.0\nR1(config)#exit\nR1(config)#"
        << 3;
}

// Runs the same lines twice, first through the session class and then through the window, and
// expects the same text. This ties the view and the rows in the bank to the plain session logic.
void TestSimulator::console()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QFETCH(int, done);
    // These steps have to describe the same task as the rows of addTask, or the two halves of the
    // test would expect different texts.
    SimulationConsole session(kSteps);
    for (const QString& line : lines)
        session.Enter(line);
    QCOMPARE(session.Text(), text);
    QCOMPARE(session.StepsDone(), done);

    // The same session typed into the window's console.
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, lines);
    QCOMPARE(w.txtsimuconsole->toPlainText(), text);
    // Shown text and transcript agree here because each line was ended with Enter. They differ
    // while text is waiting at the prompt, which belongs to the shown text only.
    QCOMPARE(w.txtsimuconsole->Transcript(), text);
}

// The expected results follow three questions: was anything but blanks entered, were all expected
// commands completed, and is there a row to record the name in. The first decides Attempted and
// the file, the second Incorrect, and a missing row overrides both.
void TestSimulator::saveAndClose_data()
{
    QTest::addColumn<bool>("confRow");
    QTest::addColumn<bool>("commands");
    QTest::addColumn<int>("attemptedBefore");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("typed");
    QTest::addColumn<int>("attempted");
    QTest::addColumn<int>("incorrect");
    QTest::addColumn<bool>("file");

    QTest::newRow("complete") << true << true << 0 << kComplete << QList<int>{1, 2, 3} << 1 << 0 << true;
    // Two commands out of three are marked one by one, yet the question as a whole counts as
    // incorrect.
    QTest::newRow("partial") << true << true << 0 << QStringList{"", "enable", "configure t"} << QList<int>{1, 2}
                             << 1 << 1 << true;
    // A run with no right command is still an attempt, so its transcript is kept: Attempted 1,
    // Incorrect 1 and a file.
    QTest::newRow("wrong lines only") << true << true << 0 << QStringList{"", "show version"} << QList<int>{} << 1 << 1
                                      << true;
    // Without an attempt there is no transcript, but the question is still judged: Incorrect goes
    // from 0 to 1 while Attempted stays 0.
    QTest::newRow("nothing typed") << true << true << 0 << QStringList{} << QList<int>{} << 0 << 1 << false;
    QTest::newRow("Enter only") << true << true << 0 << QStringList{""} << QList<int>{} << 0 << 1 << false;
    // A line of blanks is as good as an empty one, so these four Enters count as nothing typed.
    QTest::newRow("Enter at empty prompts") << true << true << 0 << QStringList{"", "", "   ", ""} << QList<int>{}
                                            << 0 << 1 << false;
    // With no command to miss, even an untouched console is right, hence Incorrect 0 together with
    // Attempted 0.
    QTest::newRow("no expected command") << true << false << 0 << QStringList{} << QList<int>{} << 0 << 0 << false;
    // Typing still makes it an attempt and leaves a transcript, and no expected command means it
    // cannot be wrong.
    QTest::newRow("no expected command, lines typed")
        << true << false << 0 << QStringList{"", "hello"} << QList<int>{} << 1 << 0 << true;
    // Attempted starts at 1 to show that it is taken back to 0: with no row to hold the
    // transcript's name, a complete run leaves no file, no marked command and no attempt.
    QTest::newRow("no question row") << false << true << 1 << kComplete << QList<int>{} << 0 << 1 << false;
}

void TestSimulator::saveAndClose()
{
    QFETCH(bool, confRow);
    QFETCH(bool, commands);
    QFETCH(int, attemptedBefore);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, typed);
    QFETCH(int, attempted);
    QFETCH(int, incorrect);
    QFETCH(bool, file);
    TestEnv env;
    addTask(env, kQid, confRow, commands);
    // Sets the count a former visit would have left. There is no condition because the bank holds
    // this one question only.
    env.exec("UPDATE QuestIds SET Attempted = ?", {attemptedBefore});
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, lines);
    // Has to be read before the click, as the console is gone with the window afterwards.
    const QString transcript = w.txtsimuconsole->Transcript();
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmsimultor>());
    QVERIFY(env.msgs().shown.isEmpty());

    QCOMPARE(typedIndexes(env), typed);
    QCOMPARE(marks(env), qMakePair(attempted, incorrect));
    // The judge works out its verdict separately from the stored mark, and the two must agree in
    // each row.
    QCOMPARE(AnswerJudge::IsRight(kQid, "SIM"), incorrect == 0);
    const QStringList files = resultFiles(env);
    // No file and no recorded name go together; one without the other would be a transcript nobody
    // finds or a name that leads nowhere.
    if (!file) {
        QVERIFY(files.isEmpty());
        QVERIFY(recordedName(env).toString().isEmpty());
        return;
    }
    QCOMPARE(files.size(), 1);
    const QString name = recordedName(env).toString();
    // The question number followed by two digits, so one question has a hundred possible names,
    // 700 to 799.
    QVERIFY2(QRegularExpression("^7\\d\\d$").match(name).hasMatch(), qPrintable(name));
    QCOMPARE(files.first(), name + ".txt");
    QFile saved(simures(env) + "/" + name + ".txt");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file holds the transcript with CR LF line ends and one more at the close: "a\nb" is
    // saved as "a\r\nb\r\n". A copy is changed because replace works in place.
    QCOMPARE(saved.readAll(), (QString(transcript).replace("\n", "\r\n") + "\r\n").toUtf8());
}

void TestSimulator::namesAlreadyTaken_data()
{
    QTest::addColumn<int>("free");  // the one free ending, -1 for none
    QTest::newRow("one name free") << 37;
    // No number of the loop equals -1, so all hundred files are created.
    QTest::newRow("all names taken") << -1;
}

void TestSimulator::namesAlreadyTaken()
{
    QFETCH(int, free);
    TestEnv env;
    addTask(env);
    // Opening a file for writing does not create its folder, so the folder must be there first.
    QDir().mkpath(simures(env));
    // Old transcripts that show every command typed: taking one over would judge it as this answer.
    for (int n = 0; n < 100; ++n) {
        if (n == free)
            continue;
        // The number is padded to two digits: 5 gives "705.txt", 37 gives "737.txt".
        QFile old(simures(env) + QString("/7%1.txt").arg(n, 2, 10, QChar('0')));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("R1>enable\r\nR1#conf t\r\nR1(config)#ip address 10.0.0.1 255.255.255.0\r\n");
    }
    frmsimultor& w = openWindow();
    // Only the first command is typed, which tells the files apart: a judgement from an old file
    // would give commands 1, 2 and 3, one from this run gives 1 alone.
    type(w.txtsimuconsole, {"", "enable"});
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    // With no name left the user is told, and neither a name nor a command is recorded. The
    // question is then judged as one without an answer, (0, 1).
    if (free < 0) {
        QCOMPARE(env.msgs().shown.size(), 1);
        QCOMPARE(env.msgs().shown.first().prompt, QString("File already exists give a diffrent name"));
        QCOMPARE(env.msgs().shown.first().buttons, int(vbOKOnly));
        QVERIFY(recordedName(env).isNull());
        QCOMPARE(typedIndexes(env), QList<int>{});
        QCOMPARE(marks(env), qMakePair(0, 1));
        return;
    }
    QVERIFY(env.msgs().shown.isEmpty());
    const QString name = QString("7%1").arg(free, 2, 10, QChar('0'));
    QCOMPARE(recordedName(env).toString(), name);
    QCOMPARE(typedIndexes(env), QList<int>{1});
    QCOMPARE(marks(env), qMakePair(1, 1));
    // Looks at one of the old files to see that it was not overwritten. The new transcript begins
    // with the start line, so it could not pass for this text.
    QFile other(simures(env) + "/700.txt");
    QVERIFY(other.open(QIODevice::ReadOnly));
    QVERIFY(other.readAll().startsWith("R1>enable\r\nR1#conf t"));
}

// The two faults stand for the two stages of a durable write: the bytes may not fit, or they are
// accepted and then fail to reach the disk at the sync.
void TestSimulator::writeFaultKeepsTheWindowAndRecordsNothing_data()
{
    QTest::addColumn<int>("failAt");   // the byte the disk fills at; -1: the writes succeed
    QTest::addColumn<int>("syncErrno");  // 0: the sync succeeds
    QTest::addColumn<QString>("message");
    const QString full = "The answer was not saved: the disk is full (28 - No space left on device). Free some space "
                         "and press Save and Close again.";
    QTest::newRow("disk full at the first byte") << 0 << 0 << full;
    // Twenty bytes do get written, which is inside the 22 characters of the start line, so this
    // row leaves a partly written file to be cleaned up.
    QTest::newRow("disk full in a line") << 20 << 0 << full;
    QTest::newRow("sync fails") << -1 << EIO
                                << "The answer was not saved: the disk could not be read or written (5 - Input/output "
                                   "error). Check the disk and press Save and Close again.";
}

// A transcript that is not whole on the disk is never recorded as the answer:
// the fault is reported, the window stays open with the typing, and Save &&
// Close once there is room saves it.
void TestSimulator::writeFaultKeepsTheWindowAndRecordsNothing()
{
    QFETCH(int, failAt);
    QFETCH(int, syncErrno);
    QFETCH(QString, message);
    TestEnv env;
    addTask(env);
    // The marks are compared with this later, so that a failed save is seen to leave them alone
    // and not to judge the question wrong.
    const QPair<int, int> before = marks(env);
    // Counts bytes over all calls, since one file may be written in several. The hooks hold it by
    // reference, so they must be taken out before it goes out of scope.
    qint64 written = 0;
    DurableFile::setSystemCallsForTests(
        {[&](int fd, const char* data, std::size_t size) -> ssize_t {
             if (failAt >= 0 && written >= failAt) {
                 errno = ENOSPC;
                 return -1;
             }
             // Writes only up to the limit and reports a short write, as a filling disk does. With
             // a limit of 20 the first call writes at most 20 bytes, and once 20 are written the
             // next call fails with ENOSPC.
             const std::size_t take = failAt < 0 ? size : std::min<std::size_t>(size, failAt - written);
             const ssize_t n = ::write(fd, data, take);
             if (n > 0)
                 written += n;
             return n;
         },
         [&](int fd) {
             // Here the writes have succeeded already, so the data looks complete in the file and
             // only the sync reports the loss.
             if (syncErrno) {
                 errno = syncErrno;
                 return -1;
             }
             return ::fsync(fd);
         }});
    // Checks return early when they fail, so the real calls are put back by a guard. It is
    // declared after `written` and therefore runs before that variable ends.
    auto restore = qScopeGuard([] { DurableFile::setSystemCallsForTests({}); });
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, kComplete);
    const QString transcript = w.txtsimuconsole->Transcript();
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();

    // Exactly one message is expected; a second one for the same fault would fail the comparison.
    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QVERIFY(Forms::isLoaded<frmsimultor>());
    QCOMPARE(w.txtsimuconsole->Transcript(), transcript);
    // Hidden files are listed as well, because an unfinished transcript is kept under a name that
    // starts with a dot.
    QCOMPARE(QDir(simures(env)).entryList(QDir::Files | QDir::Hidden), QStringList{});
    QVERIFY(recordedName(env).toString().isEmpty());
    QCOMPARE(typedIndexes(env), QList<int>{});
    QCOMPARE(marks(env), before);

    // Puts the real calls back before the second press; the guard repeats this harmlessly at the
    // end.
    DurableFile::setSystemCallsForTests({});
    saveAgainSaves(env, w);
}

// The first three rows each refuse a different one of the writes that make up an answer, so that a
// failure at the start, in the middle or at the end undoes the others.
void TestSimulator::recordFaultRemovesTheTranscript_data()
{
    QTest::addColumn<QString>("fault");  // a trigger that refuses, or "locked": another program holds the bank
    QTest::addColumn<QString>("message");
    const QString refused =
        "The answer was not saved: the database refused it (19 - [SQLite]refused (19)). Press Save and Close again.";
    // Each trigger is called "refuse", which lets the test drop whichever one the row created by
    // that single name. RAISE(ABORT) is reported by SQLite as a constraint error, number 19.
    QTest::newRow("the name refused")
        << "CREATE TRIGGER refuse BEFORE UPDATE ON Simulator_Confpath BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << refused;
    QTest::newRow("a typed command refused")
        << "CREATE TRIGGER refuse BEFORE UPDATE ON Simulator_commands BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << refused;
    QTest::newRow("the marks refused")
        << "CREATE TRIGGER refuse BEFORE UPDATE ON QuestIds BEGIN SELECT RAISE(ABORT, 'refused'); END" << refused;
    // Number 5 is SQLite's busy error. It has its own wording because the user can remove the
    // cause by closing the other program.
    QTest::newRow("the bank locked")
        << "locked"
        << "The answer was not saved: the question bank is in use by another program (5 - [SQLite]database is locked "
           "(5)). Close that program and press Save and Close again.";
}

// The transcript is written before its name is recorded; when a write of the
// answer then fails, none of the answer stays and neither does the
// transcript, so that Simures holds nothing no answer names. Once the cause
// is gone the same press saves.
void TestSimulator::recordFaultRemovesTheTranscript()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    TestEnv env;
    addTask(env);
    const QPair<int, int> before = marks(env);
    QProcess holder;
    if (fault == "locked") {
        // Another program in the middle of a write: readers go on, writers wait.
        holder.start(TESSARO_SQLITE3, {"-interactive", env.databasePath()});
        // BEGIN IMMEDIATE takes the write lock at once, not at the first write. The query after it
        // puts "held" together from two parts, so the word can only appear as its result, when the
        // lock has been taken.
        holder.write("BEGIN IMMEDIATE;\nSELECT 'he' || 'ld';\n");
        QByteArray said;
        // The output may arrive in pieces and the condition is evaluated repeatedly, so each try
        // adds what is new and searches the whole.
        QTRY_VERIFY((said += holder.readAllStandardOutput()).contains("held"));
    } else {
        env.exec(fault);
    }
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, kComplete);
    const QString transcript = w.txtsimuconsole->Transcript();
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();

    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QVERIFY(Forms::isLoaded<frmsimultor>());
    QCOMPARE(w.txtsimuconsole->Transcript(), transcript);
    // The transcript had been written when the bank refused, so an empty folder, hidden files
    // included, shows that it was removed again.
    QCOMPARE(QDir(simures(env)).entryList(QDir::Files | QDir::Hidden), QStringList{});
    if (fault == "locked") {
        // Gives up the lock, then ends the shell by closing its input. Waiting for it to finish
        // makes sure that the lock is gone before the second press.
        holder.write("ROLLBACK;\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
    } else {
        env.exec("DROP TRIGGER refuse");
    }
    // None of the three parts may remain, neither the name, nor a marked command, nor a changed
    // mark, whichever of them was refused.
    QVERIFY(recordedName(env).toString().isEmpty());
    QCOMPARE(typedIndexes(env), QList<int>{});
    QCOMPARE(marks(env), before);

    saveAgainSaves(env, w);
}

// A trainer ended after it wrote a transcript and before the unit that
// records its name (or after a reset cleared the name) leaves a transcript no
// answer names, holding one of the question's hundred names; one ended while
// it wrote leaves a part file. The next start removes both. A named
// transcript and files of names the trainer does not make stay.
void TestSimulator::startRemovesTranscriptsNoAnswerNames()
{
    TestEnv env;
    env.addConfiguration();
    addTask(env);
    // A second question, with no transcript recorded, so that the cleaning is tested for more than
    // the one question that has a name.
    addTask(env, 8);
    QVERIFY(QDir().mkpath(simures(env)));
    // Makes 742 the only transcript that belongs to an answer.
    env.exec("UPDATE Simulator_Confpath SET Simuresfilename = '742' WHERE Qid = ?", {kQid});
    // The first is kept because question 7 names it. "run1" is not a number, "7" lacks the two
    // digits after the question, and "742.log" has another ending, so these do not have the form
    // of a transcript's name.
    const QStringList kept = {"742.txt", "run1.txt", "7.txt", "742.log"};
    // 717 fits question 7 and 899 fits question 8 with the ending 99, but neither is recorded. The
    // part file goes although it belongs to 742, since only the finished file is the answer.
    const QStringList gone = {"717.txt", "899.txt", QString(".742.txt.part-%1-77").arg(::getpid())};
    for (const QString& name : kept + gone) {
        QFile f(simures(env) + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("R1>enable\r\n");
    }

    QVERIFY(Module1::Main());
    QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    QStringList expected = kept;
    // The folder is listed by name, so the expected list is put in the same order.
    expected.sort();
    QCOMPARE(QDir(simures(env)).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(recordedName(env).toString(), QString("742"));
}

void TestSimulator::reset_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(vbNo);
    QTest::newRow("Yes") << int(vbYes);
}

// Saves a complete run, opens the window again and resets it. "No" must leave the saved answer
// alone; "Yes" clears the name and the typed commands and gives a fresh console.
void TestSimulator::reset()
{
    QFETCH(int, answer);
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, kComplete);
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    const QString name = recordedName(env).toString();
    QCOMPARE(marks(env), qMakePair(1, 0));

    frmsimultor& again = openWindow();
    QTest::mouseClick(again.cmdShowAns, Qt::LeftButton);
    QVERIFY(again.ShowAnswerOn());
    // Starts as true so that the later check also fails if the box never opens and the hook never
    // runs.
    bool onWhileAsked = true;
    env.msgs().answers = {answer};
    // Looks at the window while the question is still open: Show Answer has to be off by then,
    // before the user answers, and so with either answer.
    env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) { onWhileAsked = again.ShowAnswerOn(); };
    QTest::mouseClick(again.cmdreset, Qt::LeftButton);
    QCOMPARE(env.msgs().shown.size(), 1);
    QCOMPARE(env.msgs().shown.first().prompt, QString("Do you want to reset the answers"));
    QCOMPARE(env.msgs().shown.first().title, QString("Reset"));
    // The lowest three bits of a message box's flags choose the buttons; icon and default button
    // lie above them. For example 36, Yes and No with a question mark, gives 36 & 7 = 4, which is
    // vbYesNo.
    QCOMPARE(env.msgs().shown.first().buttons & 7, int(vbYesNo));
    QVERIFY(!onWhileAsked);
    QVERIFY(!again.ShowAnswerOn());
    QVERIFY(again.isLoaded());
    // Resetting does not delete the transcript, not even with "Yes"; only the recorded name is
    // cleared.
    QVERIFY(QFile::exists(simures(env) + "/" + name + ".txt"));
    if (answer == vbNo) {
        QCOMPARE(typedIndexes(env), (QList<int>{1, 2, 3}));
        QCOMPARE(recordedName(env).toString(), name);
        return;
    }
    QCOMPARE(typedIndexes(env), QList<int>{});
    QVERIFY(recordedName(env).isNull());
    // Attempted stays as it was: only a recorded name or a missing question row changes it.
    QCOMPARE(marks(env), qMakePair(1, 0));
    // The console starts again, and a new run is saved under a new name.
    QCOMPARE(again.txtsimuconsole->toPlainText(), kStart);
    type(again.txtsimuconsole, {"", "enable"});
    QTest::mouseClick(again.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    QCOMPARE(typedIndexes(env), QList<int>{1});
    QCOMPARE(marks(env), qMakePair(1, 1));
    // The first transcript is still in the folder, so its name is taken and the second run gets
    // another. The bank names only the new one.
    QCOMPARE(resultFiles(env).size(), 2);
}

void TestSimulator::cancelAndCloseBoxWriteNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestSimulator::cancelAndCloseBoxWriteNothing()
{
    QFETCH(bool, closeBox);
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, kComplete);
    // Both ways out must behave alike, so the close box is tested on the same complete run as the
    // button.
    if (closeBox)
        w.close();
    else
        QTest::mouseClick(w.cmdcancel, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmsimultor>());
    QCOMPARE(typedIndexes(env), QList<int>{});
    QVERIFY(recordedName(env).isNull());
    // The pair stays (0, 0): leaving without saving does not judge the question, unlike Save and
    // Close on an untouched console, which gives (0, 1).
    QCOMPARE(marks(env), qMakePair(0, 0));
    QVERIFY(resultFiles(env).isEmpty());
}

void TestSimulator::escapeDoesNothing()
{
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, {"", "en"});
    const QString typed = w.txtsimuconsole->toPlainText();
    // Sent to the console and then to the window itself, since a key the console consumed would
    // never show what the window does with it.
    QTest::keyClick(w.txtsimuconsole, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    TestEnv::settle();
    QVERIFY(Forms::isLoaded<frmsimultor>());
    QVERIFY(w.isVisible());
    QCOMPARE(w.txtsimuconsole->toPlainText(), typed);
    QVERIFY(env.msgs().shown.isEmpty());
    // The run is still there to be saved.
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    QCOMPARE(typedIndexes(env), QList<int>{1});
    QCOMPARE(resultFiles(env).size(), 1);
}

void TestSimulator::consoleTakesTheKeysBackAfterItsButtonKeys_data()
{
    // A step presses a button by its access key ("alt+H") or gives it the focus, as Tab
    // would, and presses Enter ("enter:cmdreset").
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("answer");    // to the reset question
    QTest::addColumn<QString>("line");  // the console's last line after "enable" and Enter
    QTest::newRow("Show Answer on and off by its key") << QStringList{"alt+H", "alt+H"} << int(vbYes) << "R1#";
    QTest::newRow("Show Answer on and off from the focus")
        << QStringList{"enter:cmdShowAns", "enter:cmdShowAns"} << int(vbYes) << "R1#";
    // After "Yes" the session is back before its start, so the text "enable" is dropped and Enter
    // only brings up the first prompt, "R1>". In the other rows the session is still running at
    // "R1>" and the command moves it on to "R1#".
    QTest::newRow("Reset from the focus, Yes") << QStringList{"enter:cmdreset"} << int(vbYes) << "R1>";
    QTest::newRow("Reset from the focus, No") << QStringList{"enter:cmdreset"} << int(vbNo) << "R1#";
    QTest::newRow("Reset by its key, No") << QStringList{"alt+R"} << int(vbNo) << "R1#";
    QTest::newRow("Show Answer on, then Reset") << QStringList{"alt+H", "enter:cmdreset"} << int(vbNo) << "R1#";
}

// Once the console is back (Show Answer off, Reset done) it takes the focus,
// with the cursor on its input line, however the button was pressed: the next
// command reaches it and no blank presses the button again.
void TestSimulator::consoleTakesTheKeysBackAfterItsButtonKeys()
{
    QFETCH(QStringList, steps);
    QFETCH(int, answer);
    QFETCH(QString, line);
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    // Only an active window has a focus widget, and the steps below send their keys to whatever
    // has the focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    type(w.txtsimuconsole, {""});
    // The cursor is left in the session's record, away from the input line.
    w.txtsimuconsole->moveCursor(QTextCursor::Start);
    env.msgs().answers = {answer};
    bool on = false;
    int asked = 0;
    for (const QString& step : steps) {
        // "alt+R" and "enter:cmdreset" are the reset steps; all others press Show Answer.
        const bool reset = step.endsWith("R") || step.endsWith("cmdreset");
        if (step.startsWith("alt+")) {
            // The access key is sent to the widget with the focus, as a user's key would be, and
            // not to the button.
            QTest::keyClick(QApplication::focusWidget(), step.back().toLatin1(), Qt::AltModifier);
        } else {
            // Drops the six characters of "enter:", which leaves the button's object name.
            auto* button = w.findChild<QPushButton*>(step.mid(6));
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
        }
        // An access key presses its button a moment later, as a click shows it pressed first.
        on = !reset && !on;
        // Counts the questions expected so far, so that each step is waited for until its effect
        // is complete before the next one begins.
        asked += reset ? 1 : 0;
        QTRY_COMPARE(w.ShowAnswerOn(), on);
        QTRY_COMPARE(env.msgs().shown.size(), asked);
    }
    QCOMPARE(QApplication::focusWidget(), w.txtsimuconsole);
    // The cursor had been moved to the very beginning, so being on the last line now shows that
    // the console put it back.
    QCOMPARE(w.txtsimuconsole->textCursor().block(), w.txtsimuconsole->document()->lastBlock());
    // The blank at the end is the test: a button that still had the focus would be pressed by it.
    // For the command it makes no difference.
    QTest::keyClicks(QApplication::focusWidget(), "enable ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.txtsimuconsole->toPlainText().section('\n', -1), line);
    QVERIFY(!w.ShowAnswerOn());
}

void TestSimulator::consoleTakesNoDraggedText()
{
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    SimulationConsoleView* console = w.txtsimuconsole;
    type(console, {""});
    // A command half typed, so that the checks cover the input line as well as the record above
    // it.
    QTest::keyClicks(console, "en");
    const QString before = console->toPlainText();
    QVERIFY(!console->acceptDrops());
    QVERIFY(!console->viewport()->acceptDrops());

    // A drop sent all the same changes nothing.
    QMimeData mime;
    // The dragged text is "Press", the same word the test later selects in the record.
    mime.setText("Press");
    const QPoint at = console->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(console->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(console->viewport(), &drop);
    QCOMPARE(console->toPlainText(), before);

    // A press inside the selection starts no drag: it ends the selection, which Ctrl+C copied before.
    QTextCursor all = console->textCursor();
    // Positions 0 to 5 cover the first word of the start line, which lies in the record.
    all.setPosition(0);
    all.setPosition(5, QTextCursor::KeepAnchor);
    console->setTextCursor(all);
    QCOMPARE(console->textCursor().selectedText(), QString("Press"));
    // The cursor's rectangle is at the end of the selection; four pixels to the left lies on the
    // last selected letter.
    const QPoint inSelection = console->cursorRect(all).center() - QPoint(4, 0);
    QTest::mousePress(console->viewport(), Qt::LeftButton, {}, inSelection);
    QVERIFY(!console->textCursor().hasSelection());
    // A move of 40 pixels with the press before it is far enough to begin a drag if the press had
    // kept the selection.
    QTest::mouseMove(console->viewport(), inSelection + QPoint(40, 0));
    QTest::mouseRelease(console->viewport(), Qt::LeftButton, {}, inSelection + QPoint(40, 0));
    QCOMPARE(console->toPlainText(), before);

    // Typing still ends the line, and Enter hands it over whole.
    QTest::keyClick(console, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(console, Qt::Key_Return);
    // "en" was handed over unchanged and completes the first step.
    QCOMPARE(console->Console().StepsDone(), 1);
}

// The record before the prompt is the session as it ran, whatever edits it:
// the context menu, the deleting keys, a drop, undo, an input method. What
// the console shows is the transcript saved and the commands graded.
void TestSimulator::recordStaysAsItRan_data()
{
    // `rest` completes the task from the state the edit leaves. Where the input is already "conf
    // t", it begins with "" and Enter alone hands that line over.
    QTest::addColumn<QStringList>("before");  // lines entered first
    QTest::addColumn<QString>("typed");       // then typed at the prompt
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("input");  // the input line after the edit
    QTest::addColumn<QStringList>("rest");  // lines entered after it, which end the task

    const QString ip = "ip add 10.0.0.1 255.255.255.0";
    const QStringList atR1 = {""};
    const QStringList atEnabled = {"", "enable"};
    const QStringList atConfig = {"", "en", "conf t"};
    // Nothing is cut, since the selection covers the record only, and the input line stays empty.
    QTest::newRow("menu Cut over the record") << atEnabled << "" << "menu edit-cut" << "" << QStringList{"conf t", ip};
    QTest::newRow("menu Delete over the record")
        << atEnabled << "" << "menu edit-delete" << "" << QStringList{"conf t", ip};
    // A selection that starts in the record is refused as a whole: the part that covers the input
    // is kept too.
    QTest::newRow("menu Delete over the record and the input")
        << atEnabled << "conf t" << "menu edit-delete, to the end" << "conf t" << QStringList{"", ip};
    // Pasting adds rather than removes, so the text is not refused but goes to the input line, and
    // the selected record stays.
    QTest::newRow("menu Paste over the record")
        << atEnabled << "" << "menu edit-paste" << "conf t" << QStringList{"", ip};
    // The counterpart of the rows before it: a selection inside the input line is cut as usual, so
    // "conf tx" becomes "conf t".
    QTest::newRow("menu Cut within the input")
        << atEnabled << "conf tx" << "menu edit-cut, last character" << "conf t" << QStringList{"", ip};
    QTest::newRow("menu Undo") << atEnabled << "" << "menu edit-undo" << "" << QStringList{"conf t", ip};
    QTest::newRow("Ctrl+Z") << atEnabled << "" << "key ctrl+Z" << "" << QStringList{"conf t", ip};
    QTest::newRow("Ctrl+X over the record") << atEnabled << "" << "key ctrl+X" << "" << QStringList{"conf t", ip};
    // The key does not act on the selection; it removes the last character of the input, the "x".
    QTest::newRow("Backspace over the record deletes at the input")
        << atEnabled << "conf tx" << "key backspace" << "conf t" << QStringList{"", ip};
    QTest::newRow("Backspace at the prompt")
        << atEnabled << "" << "key backspace, nothing selected" << "" << QStringList{"conf t", ip};
    QTest::newRow("typing over the record types at the input")
        << atEnabled << "conf" << "type t" << "conf t" << QStringList{"", ip};
    // The typed marks run straight on from the ">" of the prompt. Deleting a word backwards must
    // stop at the start of the input and not take the prompt with them.
    QTest::newRow("Ctrl+Backspace after >>> at R1>")
        << atR1 << ">>>" << "key ctrl+backspace" << "" << QStringList{"enable", "conf t", ip};
    QTest::newRow("Ctrl+Backspace after ? at R1(config)#")
        << atConfig << "?" << "key ctrl+backspace" << "" << QStringList{ip};
    QTest::newRow("Ctrl+Backspace at the prompt")
        << atEnabled << "" << "key ctrl+backspace" << "" << QStringList{"conf t", ip};
    // Inside the input the key works normally and removes the word "tx". The "t" entered next
    // completes "conf t" again.
    QTest::newRow("Ctrl+Backspace within the input")
        << atEnabled << "conf tx" << "key ctrl+backspace" << "conf " << QStringList{"t", ip};
    QTest::newRow("Ctrl+Delete on the prompt")
        << atEnabled << "conf t" << "key home, ctrl+delete" << "conf t" << QStringList{"", ip};
    QTest::newRow("a drop onto the record") << atEnabled << "" << "drop" << "" << QStringList{"conf t", ip};
    QTest::newRow("an input method replacing past the prompt")
        << atEnabled << "xy" << "compose" << "conf t" << QStringList{"", ip};
}

void TestSimulator::recordStaysAsItRan()
{
    QFETCH(QStringList, before);
    QFETCH(QString, typed);
    QFETCH(QString, edit);
    QFETCH(QString, input);
    QFETCH(QStringList, rest);
    // A cursor placed outside the document makes Qt print a warning and go on. Turning that into a
    // failure catches positions left stale by an edit.
    QTest::failOnWarning(QRegularExpression("QTextCursor"));
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    SimulationConsoleView* console = w.txtsimuconsole;
    type(console, before);
    // With nothing typed yet, the transcript ends with the current prompt and equals the shown
    // text. Later the shown text must be this record followed by the input.
    const QString record = console->Transcript();
    QCOMPARE(console->toPlainText(), record);
    QTest::keyClicks(console, typed);
    // The line before the prompt's.
    const QTextBlock previous = console->document()->lastBlock().previous();
    const int lineStart = previous.position();
    // A block's length includes its separator, hence the 1: "R1>enable" has 9 characters and a
    // length of 10.
    const int lineEnd = lineStart + previous.length() - 1;
    // Set for each edit, not only for pasting, so that text inserted by mistake would be
    // recognisable.
    QApplication::clipboard()->setText("conf t");

    if (edit.startsWith("menu")) {
        // Takes the second word and drops a comma after it: "menu edit-cut, last character" gives
        // "edit-cut".
        const QString name = edit.section(' ', 1, 1).remove(',');
        // "to the end" runs from the previous line through the input. "last character" starts two
        // before characterCount(), which counts the closing separator: with 30 characters it is
        // 31, and position 29 is just before the last one.
        if (edit.endsWith("to the end"))
            select(console, lineStart);
        else if (edit.endsWith("last character"))
            select(console, console->document()->characterCount() - 2);
        else
            select(console, lineStart, lineEnd);
        chooseFromMenu(console, name);
    } else if (edit == "key ctrl+Z") {
        QTest::keyClick(console, Qt::Key_Z, Qt::ControlModifier);
    } else if (edit == "key ctrl+X" || edit == "key backspace" || edit == "type t") {
        select(console, lineStart, lineEnd);
        if (edit == "key ctrl+X")
            QTest::keyClick(console, Qt::Key_X, Qt::ControlModifier);
        else if (edit == "key backspace")
            QTest::keyClick(console, Qt::Key_Backspace);
        else
            QTest::keyClicks(console, " t");
    } else if (edit == "key backspace, nothing selected") {
        QTest::keyClick(console, Qt::Key_Backspace);
    } else if (edit == "key ctrl+backspace") {
        // Makes sure that this platform binds the key to deleting a word; otherwise the key might
        // do nothing and the row would pass without testing anything.
        QVERIFY(QKeySequence::keyBindings(QKeySequence::DeleteStartOfWord)
                    .contains(QKeySequence(Qt::ControlModifier | Qt::Key_Backspace)));
        QTest::keyClick(console, Qt::Key_Backspace, Qt::ControlModifier);
    } else if (edit == "key home, ctrl+delete") {
        QTest::keyClick(console, Qt::Key_Home);
        // Home goes to the start of the whole line, so the cursor now stands before the end of the
        // prompt, where deleting would damage the record.
        QVERIFY(console->textCursor().position() < record.size());
        QTest::keyClick(console, Qt::Key_Delete, Qt::ControlModifier);
    } else if (edit == "drop") {
        QMimeData mime;
        mime.setText("conf t");
        const QPoint at = console->cursorRect(QTextCursor(previous)).center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(console->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(console->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(console->viewport(), &drop);
        // The source is told that nothing was taken, and keeps its text.
        QVERIFY(!enter.isAccepted());
        QVERIFY(!drop.isAccepted());
    } else if (edit == "compose") {
        // Replaces from well before the cursor, past the prompt into the record.
        QInputMethodEvent compose;
        // Twelve characters back from the cursor cover "xy", the prompt "R1#", the line break and
        // the six letters of "enable" above. Only "xy" may be replaced.
        compose.setCommitString("conf t", -12, 12);
        QApplication::sendEvent(console, &compose);
    } else {
        // A row whose edit is misspelt fails here and does not pass as an edit that changed
        // nothing.
        QFAIL(qPrintable(edit));
    }
    QCOMPARE(console->toPlainText(), record + input);
    // The waiting input is not part of the transcript until Enter hands it over.
    QCOMPARE(console->Transcript(), record);

    QTest::keyClick(console, Qt::Key_End, Qt::ControlModifier);
    type(console, rest);
    QCOMPARE(console->Console().StepsDone(), 3);
    // Kept before the window closes, to compare what was on the screen with what the file holds.
    const QString shown = console->toPlainText();
    QCOMPARE(console->Transcript(), shown);
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmsimultor>());
    QFile saved(simures(env) + "/" + recordedName(env).toString() + ".txt");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), QString(shown).replace("\n", "\r\n") + "\r\n");
    QCOMPARE(typedIndexes(env), (QList<int>{1, 2, 3}));
    QCOMPARE(marks(env), qMakePair(1, 0));
}

// Invisible marks draw nothing, so the console neither takes them from a
// key, a paste or an input method, nor lets one in the bank's command make
// the command typed as shown a different one.
void TestSimulator::invisibleMarksCountForNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("command");  // the bank's first command
    // The right-to-left mark, a character that sets writing direction and has no shape of its own.
    const QString rlm(QChar(0x200F));
    QTest::newRow("typed") << "keys" << "enable";
    QTest::newRow("pasted") << "paste" << "enable";
    QTest::newRow("composed") << "compose" << "enable";
    QTest::newRow("in the bank's command") << "none" << "ena" + rlm + "ble";
    QTest::newRow("before and after the bank's command") << "none" << QString(QChar(0xFEFF)) + "enable" + QChar(0x200B);
}

void TestSimulator::invisibleMarksCountForNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, command);
    TestEnv env;
    addTask(env);
    env.exec("UPDATE Simulator_commands SET Command = ? WHERE QId = ? AND \"Index\" = 1", {command, kQid});
    frmsimultor& w = openWindow();
    SimulationConsoleView* console = w.txtsimuconsole;
    type(console, {""});
    // Three marks are spread over the word; without them it reads "enable".
    const QString marked = QString("en") + QChar(0x200E) + QChar(0x202B) + "ab" + QChar(0x2067) + "le";
    if (how == "keys") {
        // Each character is sent as the text of a key event with no key code, because keyClicks
        // can only send Latin-1 characters.
        for (const QChar c : marked)
            QTest::sendKeyEvent(QTest::Click, console, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (how == "paste") {
        QApplication::clipboard()->setText(marked);
        QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "compose") {
        QInputMethodEvent compose;
        compose.setCommitString(marked);
        QApplication::sendEvent(console, &compose);
    } else {
        QTest::keyClicks(console, "enable");
    }
    QCOMPARE(console->toPlainText(), kStart + "\nR1>enable");
    QTest::keyClick(console, Qt::Key_Return);
    QCOMPARE(console->Console().StepsDone(), 1);
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    // The step counted in the console must also count when the answer is saved.
    QCOMPARE(typedIndexes(env), QList<int>{1});

    // The rule of the saved transcript's check, either way round.
    QVERIFY(SimulationConsole::Matches("en" + QString(QChar(0x200E)) + "able", "enable"));
    QVERIFY(SimulationConsole::Matches("conf t", "configure" + QString(QChar(0x2066)) + " terminal"));
    // A zero width space is dropped like the other marks and does not part words, so this is the
    // single word "conft" and cannot match two.
    QVERIFY(!SimulationConsole::Matches("conf" + QString(QChar(0x200B)) + "t", "configure terminal"));
    // A no-break space parts words as a blank does.
    QVERIFY(SimulationConsole::Matches("conf" + QString(QChar(0x00A0)) + "t", "configure terminal"));
}

// A paste, or text an input method commits, goes in as though typed: each
// line break in it ends a line as Enter does, so every line of the transcript
// follows a prompt; a tab is a blank and control characters are dropped.
void TestSimulator::pastedLinesEachFollowAPrompt_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("composed");  // committed by an input method rather than pasted
    const QList<QPair<const char*, QString>> breaks = {
        {"CR LF", "\r\n"},
        {"CR", "\r"},
        {"LF", "\n"},
        {"vertical tab", "\v"},
        {"form feed", "\f"},
        {"next line", QString(QChar(0x85))},
        {"line separator", QString(QChar(0x2028))},
        {"paragraph separator", QString(QChar(0x2029))},
    };
    // The same three commands are joined by each kind of break. CR LF must count as one break; as
    // two it would enter an empty line and repeat a prompt.
    for (const auto& [name, lineBreak] : breaks)
        QTest::addRow("%s", name) << "en" + lineBreak + "conf t" + lineBreak + "ip add 10.0.0.1 255.255.255.0"
                                  << false;
    // The bell and escape characters vanish, which leaves "en", and CR ends the line. The tab
    // becomes the blank in "conf t", DEL and U+009B vanish, and LF ends the second line.
    QTest::newRow("tab and controls") << QString("e\x07n\x1b\rconf\tt") + QChar(0x7F) + QChar(0x9B) + "\n" +
                                             "ip add 10.0.0.1 255.255.255.0"
                                      << false;
    QTest::newRow("composed") << "en" + QString(QChar(0x2028)) + "conf t\nip add 10.0.0.1 255.255.255.0" << true;
}

void TestSimulator::pastedLinesEachFollowAPrompt()
{
    QFETCH(QString, pasted);
    QFETCH(bool, composed);
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    SimulationConsoleView* console = w.txtsimuconsole;
    type(console, {""});
    if (composed) {
        QInputMethodEvent commit;
        commit.setCommitString(pasted);
        QApplication::sendEvent(console, &commit);
    } else {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
    }
    // What the first two pasted lines must have produced: both entered, the response printed and
    // the third prompt waiting.
    const QString session = kStart + "\nR1>en\nR1#conf t\n" + kConfigResponse + "\nR1(config)#";
    QCOMPARE(console->Transcript(), session);
    // The last line waits at its prompt, with the cursor after it, until Enter.
    QCOMPARE(console->toPlainText(), session + "ip add 10.0.0.1 255.255.255.0");
    // A blank typed and removed again shows that the cursor stands at the end of the pasted text
    // and that it can still be edited.
    QTest::keyClicks(console, " ");
    QTest::keyClick(console, Qt::Key_Backspace);
    QTest::keyClick(console, Qt::Key_Return);
    QCOMPARE(console->Console().StepsDone(), 3);
    QCOMPARE(console->Transcript(), session + "ip add 10.0.0.1 255.255.255.0\nR1(config)#");
    QCOMPARE(console->toPlainText(), console->Transcript());
    // The lines are the start, two commands, the response, the third command and the last prompt.
    // The count matters because toPlainText also shows a line separator kept inside a block as a
    // line break.
    QCOMPARE(console->document()->blockCount(), 6);
}

// A line holds at most 1,000 characters: a key or paste that would make any
// line longer is refused whole; typing a line of 1,000 still works.
void TestSimulator::consoleLineIsBounded_data()
{
    QTest::addColumn<QString>("typed");   // typed first, the cursor left at its end
    QTest::addColumn<QString>("pasted");  // then pasted, or typed when it is one character
    QTest::addColumn<QString>("input");   // the input line after it, or the text entered when it ends a line
    QTest::addColumn<QString>("entered");
    const QString full(1000, 'x');
    QTest::newRow("pasted to the bound") << "" << full << full << "";
    // One character too many refuses the whole text; it is not cut down to fit.
    QTest::newRow("pasted one past") << "" << full + "x" << "" << "";
    // The bound applies to the resulting line: 2 characters already there and 999 more make 1,001.
    QTest::newRow("joined to typed text, past") << "ab" << full.left(999) << "ab" << "";
    QTest::newRow("a key at the bound") << full << "y" << full << "";
    // The first line alone would fit, but the second has 1,001 characters. Nothing is entered, not
    // even "en", so the lines are checked before the first one is handed over.
    QTest::newRow("a second line past") << "" << "en\n" + full + "x" << "" << "";
    // The bound is per line and not per paste: 2,001 characters go in, the first line is entered
    // and the second waits at the prompt.
    QTest::newRow("lines to the bound") << "" << full + "\n" + full << full << full;
    QTest::newRow("a megabyte pasted") << "" << QString(1 << 20, 'x') << "" << "";
}

void TestSimulator::consoleLineIsBounded()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, input);
    QFETCH(QString, entered);
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    SimulationConsoleView* console = w.txtsimuconsole;
    type(console, {""});
    if (!typed.isEmpty()) {
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
    }
    if (pasted.size() == 1) {
        QTest::keyClicks(console, pasted);
    } else {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
    }
    const QString start = kStart + "\nR1>";
    // A line of x's matches no command, so after it the same prompt "R1>" comes again.
    if (entered.isEmpty())
        QCOMPARE(console->Transcript(), start);
    else
        QCOMPARE(console->Transcript(), start + entered + "\nR1>");
    QCOMPARE(console->toPlainText(), console->Transcript() + input);
}

void TestSimulator::showAnswerListsTheCommands()
{
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, {"", "enable"});
    QCOMPARE(VbColor::backColor(w.cmdShowAns), VbColor::vbButtonFace);
    // The face is painted in the state's own colour.
    auto face = [&w] { return PaintedFace(w.cmdShowAns); };
    const QColor off = face();
    QCOMPARE(off, VbColor::toQColor(VbColor::vbButtonFace));
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(w.cmdShowAns), VbColor::vbWhite);
    QCOMPARE(face(), QColor(Qt::white));
    QVERIFY(face() != off);
    QVERIFY(w.txtsimuans->isVisibleTo(&w));
    // Each command is listed after its prompt with its values filled in, and a response follows on
    // its own line. The trailing blanks are part of the expected text.
    QCOMPARE(w.txtsimuans->toPlainText(),
             "Commands\nR1>enable \nR1#configure terminal \n" + kConfigResponse
                 + "\nR1(config)#ip address 10.0.0.1 255.255.255.0  ");
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(w.cmdShowAns), VbColor::vbButtonFace);
    QVERIFY(!w.txtsimuans->isVisibleTo(&w));
    // The session goes on where it was.
    QVERIFY(w.txtsimuconsole->isVisibleTo(&w));
    // "enable" was done before the answer was shown, so the second prompt is still the current
    // one.
    QCOMPARE(w.txtsimuconsole->Console().Prompt(), QString("R1#"));
}

// Show Answer is for learning only, and changes are possible only while a test is running. The
// Flash Card button is hidden in both exam rows and turns into "Explanation" in a review.
void TestSimulator::controlsByMode_data()
{
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<bool>("afterGrade");
    QTest::addColumn<bool>("savedResult");
    QTest::addColumn<bool>("showAns");
    QTest::addColumn<bool>("changes");  // Exhibit, Reset, Save and Close
    QTest::addColumn<bool>("time");
    QTest::addColumn<QString>("flash");  // caption, empty when hidden

    QTest::newRow("learn") << false << false << false << true << true << true << "&Flash Card";
    QTest::newRow("exam") << true << false << false << false << true << true << "";
    QTest::newRow("after grading a learn test") << false << true << false << false << false << false << "Explanation";
    QTest::newRow("after grading an exam") << true << true << false << false << false << false << "";
    QTest::newRow("saved result") << false << false << true << false << false << false << "Explanation";
}

void TestSimulator::controlsByMode()
{
    QFETCH(bool, examMode);
    QFETCH(bool, afterGrade);
    QFETCH(bool, savedResult);
    QFETCH(bool, showAns);
    QFETCH(bool, changes);
    QFETCH(bool, time);
    QFETCH(QString, flash);
    TestEnv env;
    addTask(env);
    // The flags are set before the window opens, since it arranges its controls by them at that
    // point.
    gblnExamMode = examMode;
    gblnRevAfterGrade = afterGrade;
    gblnSavedResultView = savedResult;
    frmsimultor& w = openWindow();
    QCOMPARE(w.Caption(), QString("Simulator"));
    QCOMPARE(w.lblsimuqid->Caption(), QString::number(kQid));
    QCOMPARE(w.cmdShowAns->isEnabled(), showAns);
    for (QPushButton* b : {w.cmdsimuexhibit, w.cmdreset, w.cmdsaveclose})
        QCOMPARE(b->isEnabled(), changes);
    // Cancel has no column because it works in each mode; in a review it is the way out.
    QVERIFY(w.cmdcancel->isEnabled());
    // isVisibleTo asks for the control's own state within the window, whether or not the window
    // itself is on the screen.
    QCOMPARE(w.lbltime->isVisibleTo(&w), time);
    QCOMPARE(w.cmdFlash->isVisibleTo(&w), !flash.isEmpty());
    if (!flash.isEmpty())
        QCOMPARE(w.cmdFlash->text(), flash);
    // Only a live test can type into the console.
    QCOMPARE(w.txtsimuconsole->isReadOnly(), !changes);
}

// After grading the commands are listed for right and wrong answers alike; a saved result lists
// them only for a wrong one.
void TestSimulator::reviewShowsTranscriptAndCommands_data()
{
    QTest::addColumn<bool>("afterGrade");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("listing");

    QTest::newRow("after grading, right") << true << kComplete << true;
    QTest::newRow("after grading, wrong") << true << QStringList{"", "enable"} << true;
    QTest::newRow("saved result, wrong") << false << QStringList{"", "enable"} << true;
    QTest::newRow("saved result, right") << false << kComplete << false;
}

void TestSimulator::reviewShowsTranscriptAndCommands()
{
    QFETCH(bool, afterGrade);
    QFETCH(QStringList, lines);
    QFETCH(bool, listing);
    TestEnv env;
    addTask(env);
    frmsimultor& live = openWindow();
    type(live.txtsimuconsole, lines);
    const QString transcript = live.txtsimuconsole->Transcript();
    QTest::mouseClick(live.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    const QVariant name = recordedName(env);
    const QList<int> typed = typedIndexes(env);

    // Set only now, because the run above had to be typed and saved in a live window. Exactly one
    // of the two review flags is on.
    gblnRevAfterGrade = afterGrade;
    gblnSavedResultView = !afterGrade;
    frmsimultor& w = openWindow();
    QString expected = transcript;
    if (listing)
        expected += "\nCorrect command for this question is as follows\nR1>enable \nR1#configure terminal \n"
                    + kConfigResponse + "\nR1(config)#ip address 10.0.0.1 255.255.255.0  ";
    QCOMPARE(w.txtsimuconsole->toPlainText(), expected);
    QVERIFY(w.txtsimuconsole->isReadOnly());
    // The console has to ignore typing in a review, Enter included, so the text is compared once
    // more afterwards.
    QTest::keyClicks(w.txtsimuconsole, "enable");
    QTest::keyClick(w.txtsimuconsole, Qt::Key_Return);
    QCOMPARE(w.txtsimuconsole->toPlainText(), expected);
    QTest::mouseClick(w.cmdcancel, Qt::LeftButton);
    TestEnv::settle();
    // Nothing is written in a review.
    QCOMPARE(recordedName(env), name);
    QCOMPARE(typedIndexes(env), typed);
}

void TestSimulator::reopeningAfterSaveShowsTheSavedRun()
{
    TestEnv env;
    addTask(env);
    frmsimultor& w = openWindow();
    type(w.txtsimuconsole, {"", "enable"});
    const QString transcript = w.txtsimuconsole->Transcript();
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();

    // The saved run stays the answer until Reset: the console shows it and takes no input.
    frmsimultor& again = openWindow();
    QCOMPARE(again.txtsimuconsole->toPlainText(), transcript);
    QVERIFY(again.txtsimuconsole->isReadOnly());
    // Holds nothing although the console shows a transcript: the shown run was loaded and not
    // typed in this window.
    QCOMPARE(again.mstrSimuResText, QString());
    // Saving again without new input must neither write a second file nor clear the mark of the
    // first command.
    QTest::mouseClick(again.cmdsaveclose, Qt::LeftButton);
    TestEnv::settle();
    QCOMPARE(resultFiles(env).size(), 1);
    QCOMPARE(typedIndexes(env), QList<int>{1});
}

void TestSimulator::questionAndInstructionText()
{
    TestEnv env;
    // Sixteen characters sixty times make 960, more than the question's frame can show, so the
    // scroll bar is needed. "NA" as the explanation hides the Flash Card button.
    addTask(env, kQid, true, true, QString("NA"), QString("Rename R1 & R2. ").repeated(60));
    addTask(env, 8, false);
    frmsimultor& w = openWindow();
    // The ampersand shows as typed.
    QCOMPARE(w.lblsimuqus->text(), QString("Rename R1 & R2. ").repeated(60));
    QCOMPARE(w.lblsimuqus->textFormat(), Qt::PlainText);
    // The label is 1000 twips narrower than the inner width of 12135.
    QCOMPARE(Twips::width(w.lblsimuqus), 12135 - 1000);
    QVERIFY(w.vscsimuqus->isVisibleTo(&w));
    QCOMPARE(w.vscsimuqus->Max(), Twips::bottom(w.lblsimuqus));
    w.vscsimuqus->setValue(w.vscsimuqus->Max());
    QCOMPARE(Twips::bottom(w.lblsimuqus), Twips::top(w.lblsimuqus) + Twips::height(w.lblsimuqus));
    // The label starts at 240 and moves up by the bar's value, so a bar at its maximum puts the
    // top at 240 less that maximum.
    QCOMPARE(Twips::top(w.lblsimuqus), 240 - w.vscsimuqus->Max());
    QVERIFY(!w.cmdFlash->isVisibleTo(&w));

    QVERIFY(frmsimultor::InstructionText().startsWith(
        "This task involves router simulations. The functionality of this simulation may not match "
        "the functionality of the  actual routers"));
    QVERIFY(frmsimultor::InstructionText().contains("perform   and information"));
    QVERIFY(frmsimultor::InstructionText().endsWith("The problem statement window visble at all times."));
    QCOMPARE(w.lblsimuinstr2->Caption(), frmsimultor::InstructionText());
    QCOMPARE(Twips::width(w.lblsimuinstr2), 4455 - 600);
    // Whether the instructions overflow depends on the fonts of the machine, so scrolling is
    // checked only where the bar is shown.
    if (w.vscsimuinstr->isVisibleTo(&w)) {
        // Moving away and back makes the bar report a change to 0, after which the second label
        // must be in its place 50 twips below the first.
        w.vscsimuinstr->setValue(360);
        w.vscsimuinstr->setValue(0);
        QCOMPARE(Twips::top(w.lblsimuinstr2), Twips::bottom(w.lblsimuinstr1) + 50);
    }
    // Question 7's window has to go first, so that the next get creates one that reads question 8.
    Forms::unload(&w);
    TestEnv::settle();

    gintCurQId = 8;
    frmsimultor& none = Forms::get<frmsimultor>();
    // Question 8 has no row with a text, so the label keeps its default caption and needs no
    // scroll bar.
    QCOMPARE(none.lblsimuqus->Caption(), QString("Simulator question"));
    QVERIFY(!none.vscsimuqus->isVisibleTo(&none));
}

void TestSimulator::resizeInProportionWhenMaximised()
{
    TestEnv env;
    addTask(env);
    gstrWinState = "2";
    gintCurQId = kQid;
    frmsimultor& w = Forms::get<frmsimultor>();
    w.setWindowStateValue(VbForm::vbMaximized);
    Forms::show(w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The test screen is smaller than the design: maximised, the window shrinks in proportion.
    QTRY_VERIFY(w.isMaximized() && w.ScaleWidth() != 12135);
    // The relayout scales by whole percentages of the design's inner size.
    const double sx = (w.ScaleWidth() * 100 / 12135) / 100.0;
    const double sy = (w.ScaleHeight() * 100 / 7290) / 100.0;
    // Left, top, width and height in twips at the design size of 12135 by 7290.
    const QList<QPair<QWidget*, QRect>> design = {
        {w.cmdcancel, QRect(10920, 6600, 1095, 375)},
        {w.frasimuactx, QRect(4560, 3240, 7575, 3135)},
        {w.txtsimuconsole, QRect(120, 120, 7335, 2400)},
        {w.Frasimuinstr, QRect(0, 3240, 4455, 3255)},
    };
    for (const auto& [control, rect] : design) {
        // Only the first check waits for the relayout. The tolerance of 30 twips is two pixels at
        // 96 dots per inch, for positions rounded to whole pixels. With a factor of 0.79 the
        // Cancel button's left edge belongs at about 8627.
        QTRY_VERIFY2(qAbs(Twips::left(control) - rect.left() * sx) <= 30, qPrintable(control->objectName()));
        QVERIFY2(qAbs(Twips::top(control) - rect.top() * sy) <= 30, qPrintable(control->objectName()));
        QVERIFY2(qAbs(Twips::width(control) - rect.width() * sx) <= 30, qPrintable(control->objectName()));
        QVERIFY2(qAbs(Twips::height(control) - rect.height() * sy) <= 30, qPrintable(control->objectName()));
    }
    // The two labels keep their fixed margins to the resized frames, so 1000 and 600 are not
    // scaled.
    QCOMPARE(Twips::width(w.lblsimuqus), Twips::width(w.frasimuqus) - 1000);
    QCOMPARE(Twips::width(w.lblsimuinstr2), Twips::width(w.Frasimuinstr) - 600);
    for (VbScrollBar* bar : {w.vscsimuqus, w.vscsimuinstr, w.hscsimuinstr})
        QCOMPARE(bar->Value(), 0);

    w.showNormal();
    // Going back must give the exact design values, with no tolerance, so the relayout may not
    // build on sizes already rounded.
    QTRY_COMPARE(w.ScaleWidth(), 12135);
    QTRY_COMPARE(Twips::geometry(w.cmdcancel), QRect(10920, 6600, 1095, 375));
}

void TestSimulator::flashCardWithoutTime()
{
    TestEnv env;
    addTask(env, kQid, true, true, QString("Why enable first"));
    frmsimultor& w = openWindow();
    QVERIFY(w.cmdFlash->isVisibleTo(&w));
    QString text;
    // Starts as true, so the test fails if the card never opens and the script never runs.
    bool timeShown = true;
    // The script stands in for the user while the modal card is open; its contents are copied out
    // because the card is closed after the click.
    env.modal().scripts["frmFlashCard"] = [&](VbForm& f) {
        auto& card = static_cast<frmFlashCard&>(f);
        text = card.txtFlash->toPlainText();
        timeShown = card.lblTime->isVisibleTo(&card);
    };
    QTest::mouseClick(w.cmdFlash, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmFlashCard"});
    QCOMPARE(text, QString("Why enable first"));
    QVERIFY(!timeShown);
}

void TestSimulator::examWindowOpensTheWindow_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("normal") << int(VbForm::vbNormal);
    QTest::newRow("maximised") << int(VbForm::vbMaximized);
}

void TestSimulator::examWindowOpensTheWindow()
{
    QFETCH(int, state);
    TestEnv env;
    addTask(env);
    // Clears the row addTask made, so that the exam is opened on a list without entries from the
    // test's own setup.
    env.exec("DELETE FROM QuestIds");
    frmExam& exam = ExamKit::Open(env);
    QCOMPARE(exam.strQuestType, QString("SIM"));
    exam.setWindowStateValue(state);
    QTRY_COMPARE(exam.WindowState(), state);
    bool open = false;
    int simulatorState = -1;
    // Runs while the exam window waits for the simulator, the only time at which the flag and the
    // window's state can be seen.
    env.modal().scripts["frmsimultor"] = [&](VbForm& f) {
        open = exam.mblnSimultorOpen;
        simulatorState = f.WindowState();
        auto& w = static_cast<frmsimultor&>(f);
        type(w.txtsimuconsole, kComplete);
        QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    };
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    TestEnv::settle();
    QCOMPARE(env.modal().shown, QStringList{"frmsimultor"});
    QVERIFY(open);
    // The simulator takes over the exam window's state, normal or maximised.
    QCOMPARE(simulatorState, state);
    QVERIFY(!exam.mblnSimultorOpen);
    QVERIFY(!Forms::isLoaded<frmsimultor>());
    QCOMPARE(typedIndexes(env), (QList<int>{1, 2, 3}));
    QCOMPARE(marks(env), qMakePair(1, 0));
    QVERIFY(AnswerJudge::IsRight(kQid, "SIM"));
}

void TestSimulator::clockMirrorsAndTimeOutClosesWithoutSaving_data()
{
    QTest::addColumn<bool>("flashCardOpen");
    QTest::newRow("simulator on top") << false;
    QTest::newRow("flash card over the simulator") << true;
}

void TestSimulator::clockMirrorsAndTimeOutClosesWithoutSaving()
{
    QFETCH(bool, flashCardOpen);
    TestEnv env;
    addTask(env);
    // A movie as well: after the window it would open the movie player.
    env.exec("UPDATE Questions SET ExhibitPath = 'simulations\\task.swf'");
    env.exec("DELETE FROM QuestIds");
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Exam);
    // Becomes null when the window is deleted, so it can be asked about after the time-out without
    // touching a dead object.
    QPointer<frmsimultor> simulator;
    QString mirrored, clock;
    // Drives the clock by hand: one tick to compare the two displays, then no time left and a tick
    // that ends the exam. The texts are read between the two because the second tick closes the
    // windows.
    auto timeOut = [&] {
        exam.tmrExamTime_Timer();
        clock = exam.lblTime->Caption();
        mirrored = simulator->lbltime->text();
        exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
        exam.tmrExamTime_Timer();
    };
    env.modal().scripts["frmsimultor"] = [&](VbForm& f) {
        simulator = static_cast<frmsimultor*>(&f);
        type(simulator->txtsimuconsole, kComplete);
        if (flashCardOpen)
            QTest::mouseClick(simulator->cmdFlash, Qt::LeftButton);
        else
            timeOut();
    };
    env.modal().scripts["frmFlashCard"] = [&](VbForm&) { timeOut(); };
    env.exec("UPDATE Questions SET Expln = 'Why'");
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    TestEnv::settle();

    // The exam window is gone with the test.
    QVERIFY(!Forms::isLoaded<frmExam>());
    QCOMPARE(mirrored, clock);
    // The exact time is checked as well, since two empty captions would also be equal.
    QCOMPARE(mirrored, QString("01:29:58"));
    QCOMPARE(env.msgs().prompts().filter("Sorry! You have exceeded the given time. The exam will end now").size(), 1);
    const QStringList shown = flashCardOpen ? QStringList{"frmsimultor", "frmFlashCard"} : QStringList{"frmsimultor"};
    // The list is complete, so no further window opened once the time had run out.
    QCOMPARE(env.modal().shown, shown);
    QVERIFY(simulator.isNull() || !simulator->isLoaded());
    QVERIFY(!Forms::isLoaded<frmFlashCard>());
    // The run typed was complete, which shows that the time-out discards it and does not save it.
    QCOMPARE(typedIndexes(env), QList<int>{});
    QVERIFY(resultFiles(env).isEmpty());
}

void TestSimulator::gradedRightInTheGradeForm_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("incorrect");
    QTest::addColumn<int>("perObt");
    QTest::addColumn<QString>("result");
    QTest::newRow("every command typed") << kComplete << 0 << 100 << "PASS";
    // Two of three commands earn no part of the marks: the only question is wrong, which gives 0
    // percent.
    QTest::newRow("one command missing") << QStringList{"", "enable", "conf t"} << 1 << 0 << "FAIL";
}

void TestSimulator::gradedRightInTheGradeForm()
{
    QFETCH(QStringList, lines);
    QFETCH(int, incorrect);
    QFETCH(int, perObt);
    QFETCH(QString, result);
    TestEnv env;
    addTask(env);
    env.exec("DELETE FROM QuestIds");
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn);
    // The simulator is modal, so its script must be in place before the button is clicked.
    env.modal().scripts["frmsimultor"] = [&](VbForm& f) {
        auto& w = static_cast<frmsimultor&>(f);
        type(w.txtsimuconsole, lines);
        QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    };
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    TestEnv::settle();
    // Ending the exam grades it and opens the grade form, which is why that form is looked up only
    // after this.
    QTest::mouseClick(exam.cmdEndExam, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(Forms::isLoaded<frmGrade>());
    frmGrade& grade = *Forms::loaded<frmGrade>();
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = ?", {kQid}).toInt(), incorrect);
    QCOMPARE(grade.mintPerObt, perObt);
    QCOMPARE(grade.lblResultDsip->text(), result);
}

// Provides main with a QApplication. The .moc file is included below because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSimulator)
#include "tst_simulator.moc"
