// Saved results: the result file written and read back, its name, the
// results row, and the saved-results list window.

#include "AnswerJudge.h"
#include "Database.h"
#include "DurableFile.h"
#include "Forms.h"
#include "GradeSheet.h"
#include "Module1.h"
#include "ResultFile.h"
#include "SavedResults.h"
#include "SmallDisk.h"
#include "TestBase.h"
#include "frmExam.h"
#include "frmGrade.h"
#include "frmResBrief.h"
#include "VbLabel.h"
#include "VbColor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <tuple>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Module1;

namespace {

// Every exam-state table the reopen rebuilds, dumped in a fixed order.
QString dumpState()
{
    static const QStringList queries = {
        "SELECT \"Index\", QId FROM QuestIds ORDER BY \"Index\"",
        "SELECT \"Index\", AnsId, Qid FROM AnsIds ORDER BY Qid, \"Index\"",
        "SELECT QId, Answer FROM AnsSelected ORDER BY QId, Answer",
        "SELECT QID, AnsSrNo, AnsSel, AnsRnd FROM dragdroptype ORDER BY QID, AnsSrNo",
        "SELECT QID, AnsSrNo, AnsSel, AnsRnd FROM DragDropType1 ORDER BY QID, AnsSrNo",
        "SELECT QId, \"Index\", AnsSrNo, AnsSel, AnsRand FROM DragNDrop ORDER BY QId, \"Index\"",
        "SELECT QID, AnsSrNo, quote(AnsSel) FROM FillNBlankType1 ORDER BY QID, AnsSrNo",
        "SELECT QID, AnsSrNo, quote(AnsSel) FROM FillNBlankType2 ORDER BY QID, AnsSrNo",
        "SELECT QID, CtlName, CtlType, CtlTop, CtlLeft, CtlWidth, CtlHeight, CtlPath, AnsCor FROM HsIconCoord",
        "SELECT Qid, LinkNodeid, AnsId FROM TvwAnsSelected ORDER BY Qid, AnsId",
        "SELECT QId, \"Index\", CmdTyped FROM Simulator_commands ORDER BY QId, \"Index\"",
        "SELECT Qid, SubQid, AnsId, AnsSel FROM Testlet_ScAns ORDER BY Qid, SubQid, AnsId",
        "SELECT Qid, SubQid, score FROM Testlet_ScsubQus ORDER BY Qid, SubQid",
        "SELECT Qid, SubQid, AnsId, AnsSel FROM Simlet_Ans ORDER BY Qid, SubQid, AnsId",
        "SELECT Qid, SubQid, Score FROM Simlet_SubQus ORDER BY Qid, SubQid",
    };
    QString out;
    for (const QString& sql : queries) {
        Recordset rs = gconDB.OpenRecordset(sql);
        out += sql.section(' ', 3, 3) + ":";
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.FieldCount(); ++c)
                cells << rs.Fields(c).toString();
            out += " (" + cells.join(',') + ")";
        }
        out += "\n";
    }
    return out;
}

void addQuestion(const TestEnv& env, int qid, const QString& type)
{
    env.exec("INSERT OR IGNORE INTO Categories (\"Index\", CatName) VALUES (1, 'General')");
    env.exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
             "VALUES (?, ?, ?, 'B', 'NA', 'x', 1)",
             {qid, QString("Question %1").arg(qid), type});
}

// One question of every type code, answered, in the order the test drew them.
void answeredTestOfEveryType(const TestEnv& env)
{
    const QList<QPair<int, QString>> questions = {{17, "S"}, {18, "M"}, {19, "D"},  {20, "DT"}, {21, "DT1"},
                                                   {22, "DT2"}, {23, "F1"}, {24, "F2"}, {25, "HS"}, {26, "TW"},
                                                   {27, "TL"}, {28, "SML"}, {29, "SIM"}, {30, "XX"}};
    int index = 0;
    for (const auto& [qid, type] : questions) {
        addQuestion(env, qid, type);
        env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {++index, qid});
    }
    // S: options shown 3, 1, 4, 2; option 4 chosen. M: 2 and 1 chosen.
    int pos = 0;
    for (int a : {3, 1, 4, 2})
        env.exec("INSERT INTO AnsIds VALUES (?, ?, 17)", {++pos, a});
    env.exec("INSERT INTO AnsSelected VALUES (17, 4)");
    for (int a : {2, 3, 1})
        env.exec("INSERT INTO AnsIds VALUES (?, ?, 18)", {++pos, a});
    env.exec("INSERT INTO AnsSelected VALUES (18, 2)");
    env.exec("INSERT INTO AnsSelected VALUES (18, 1)");
    // D, DT, DT1, DT2
    for (int i = 1; i <= 3; ++i) {
        env.exec("INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsRand, AnsSel, Ansctlvisible) VALUES (19, ?, ?, ?, ?, 1)",
                 {i, i, 4 - i, i == 2 ? 0 : i});
        env.exec("INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible, dispcoranssrno, AnsSel, AnsRnd) "
                 "VALUES (20, ?, 'opt', 1, ?, ?, ?)",
                 {i, i, i == 3 ? 0 : i, 4 - i});
        env.exec("INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) "
                 "VALUES (21, ?, 'opt', 1, ?, ?, ?)",
                 {i, i, 3 - i + 1, i});
        env.exec("INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, Question, AnsCor, Ansctlvisible, AnsSel) "
                 "VALUES (22, ?, ?, 'q', 1, 1, ?)",
                 {i, i, i});
    }
    // A row not offered is not in the file.
    env.exec("INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (20, 9, 'spare', 0)");
    // F1 with a typed colon and blanks; F2 with an empty box and an apostrophe.
    env.exec("INSERT INTO FillNBlankType1 VALUES (23, 1, 'router', 1, ' ip:route ')");
    env.exec("INSERT INTO FillNBlankType1 VALUES (23, 2, 'hub', 1, 'HUB')");
    env.exec("INSERT INTO FillNBlankType2 VALUES (24, 1, 'vlan', 1, '')");
    env.exec("INSERT INTO FillNBlankType2 VALUES (24, 2, 'trunk', 1, 'o''trunk')");
    // HS: a marker inside the area (bounds 100..900 left, 50..600 top).
    env.exec("INSERT INTO ImgCoord (QID, CtlType, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (25, 'Image', 100, 50, 900, 600)");
    env.exec("INSERT INTO HsIconCoord VALUES (25, 'Pichsicon', 'PictureBox', 300.5, 450, 480, 480, 'Imageicon.jpg', -1)");
    // TW
    env.exec("INSERT INTO TvwAnsSelected VALUES (26, 2, 1)");
    env.exec("INSERT INTO TvwAnsSelected VALUES (26, 3, 2)");
    // TL: sub-question 1 right (S), 2 wrong (M); SML: sub-question 1 right (S).
    env.exec("INSERT INTO Testlet_ScsubQus VALUES (1, 'sub 1', 'S', 27, 1)");
    env.exec("INSERT INTO Testlet_ScsubQus VALUES (2, 'sub 2', 'M', 27, 0)");
    for (int a = 1; a <= 3; ++a) {
        env.exec("INSERT INTO Testlet_ScAns VALUES (27, 1, ?, 'a', ?, ?)", {a, a == 2 ? 1 : 0, a == 2 ? 2 : 0});
        env.exec("INSERT INTO Testlet_ScAns VALUES (27, 2, ?, 'a', ?, ?)", {a, a != 3 ? 1 : 0, a == 1 ? 1 : 0});
        env.exec("INSERT INTO Simlet_Ans VALUES (28, 1, ?, 'a', ?, ?)", {a, a == 3 ? 1 : 0, a == 3 ? 3 : 0});
    }
    env.exec("INSERT INTO Simlet_SubQus VALUES (28, 1, 'sub', 'S', 1)");
    // SML sub-question 2 (M): exactly its two correct options chosen, so right.
    for (int a = 1; a <= 3; ++a)
        env.exec("INSERT INTO Simlet_Ans VALUES (28, 2, ?, 'a', ?, ?)", {a, a != 2 ? 1 : 0, a != 2 ? a : 0});
    env.exec("INSERT INTO Simlet_SubQus VALUES (28, 2, 'sub 2', 'M', 1)");
    // SIM: the two expected commands typed; row 2 expects none.
    for (int i = 1; i <= 3; ++i)
        env.exec("INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES (29, ?, ?, ?)",
                 {i, i != 2 ? "show run" : "NA", i != 2 ? 1 : 0});
}

// What the start of the next test leaves: the answer state reset, other rows drawn.
void startAnotherTest(const TestEnv& env)
{
    for (const char* sql :
         {"DELETE FROM QuestIds", "DELETE FROM AnsIds", "DELETE FROM AnsSelected",
          "UPDATE DragNDrop SET AnsRand = 0, AnsSel = 0", "UPDATE dragdroptype SET AnsRnd = 0, AnsSel = 0",
          "UPDATE DragDropType1 SET AnsRnd = 0, AnsSel = 0", "UPDATE FillNBlankType1 SET AnsSel = NULL",
          "UPDATE FillNBlankType2 SET AnsSel = NULL", "DELETE FROM HsIconCoord", "DELETE FROM TvwAnsSelected",
          "UPDATE Testlet_ScAns SET AnsSel = 0", "UPDATE Testlet_ScsubQus SET score = 0",
          "UPDATE Simlet_Ans SET AnsSel = 0", "UPDATE Simlet_SubQus SET Score = 0",
          "UPDATE Simulator_commands SET CmdTyped = 0"})
        env.exec(sql);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 30)");
    env.exec("INSERT INTO AnsIds VALUES (1, 9, 30)");
}

SavedResults::Summary summary(const QString& user, QDate date, QTime time)
{
    SavedResults::Summary s;
    s.candidateName = "Ann O'Neil";
    s.userName = user;
    s.examName = "G47-318 Practice Tests";
    s.date = date;
    s.time = time;
    s.score = 800;
    s.passScore = 700;
    s.maxScore = 1000;
    s.percentage = 80;
    s.result = "Pass";
    return s;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A test of `n` single-choice questions, each with its four options in order
// and the second chosen: about 90 bytes a question in the file.
void longChoiceTest(const TestEnv& env, int n)
{
    env.addConfiguration();
    env.addChoiceQuestions(1, n);
    Connection::Batch batch(gconDB);
    for (int q = 1; q <= n; ++q) {
        env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
        for (int a = 1; a <= 4; ++a)
            env.exec("INSERT INTO AnsIds VALUES (?, ?, ?)", {(q - 1) * 4 + a, a, q});
        env.exec("INSERT INTO AnsSelected VALUES (?, 2)", {q});
    }
    batch.commit();
}

// Every entry of the results folder, hidden ones too.
QStringList resultsFolder(const TestEnv& env)
{
    return QDir(env.folder() + "/results").entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Lists the result file "big" as learner1's one saved result and opens it
// from the list, as its double-click does.
void reopenListedBig(const TestEnv& env)
{
    gstrUserName = "learner1";
    env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
             "PassScore, MaxScore, Percentage, Result, FileName) VALUES (1, 'Ann', 'learner1', 'G47-318', "
             "'2012-03-05', '09:07:45', 0, 700, 1000, 0, 'Fail', 'big')");
    auto& list = Forms::get<frmResBrief>();
    Forms::show(list);
    list.setCurrentLine(1);
    list.msgResults_DblClick();
    TestEnv::settle();
}

// The writer's calls failing on purpose: a write failing with `writeErrno`
// once `failAt` bytes are written (errno 0: taking nothing and saying
// nothing, as a full disk can), the sync of the file or of its folder
// failing with the errno given (0: the real call).
struct FailingCalls {
    qint64 failAt = -1;
    int writeErrno = 0;
    int fileSyncErrno = 0;
    int folderSyncErrno = 0;
    qint64 written = 0;
    int emptyWrites = 0;
    QStringList syncs;  // "file" or "folder", in call order

    // A writer that took an empty write for progress would ask forever: it
    // is stopped, with an error the test does not expect.
    static constexpr int kEmptyWritesBeforeGivingUp = 1000;

    void install()
    {
        DurableFile::setSystemCallsForTests(
            {[this](int fd, const char* data, std::size_t size) -> ssize_t {
                 std::size_t take = size;
                 if (failAt >= 0) {
                     if (written >= failAt && writeErrno == 0 && ++emptyWrites < kEmptyWritesBeforeGivingUp)
                         return 0;
                     if (written >= failAt) {
                         errno = writeErrno == 0 ? EIO : writeErrno;
                         return -1;
                     }
                     take = std::min<std::size_t>(size, failAt - written);
                 }
                 const ssize_t n = ::write(fd, data, take);
                 if (n > 0)
                     written += n;
                 return n;
             },
             [this](int fd) {
                 struct stat st {};
                 ::fstat(fd, &st);
                 const bool folder = S_ISDIR(st.st_mode);
                 syncs << (folder ? "folder" : "file");
                 const int fault = folder ? folderSyncErrno : fileSyncErrno;
                 if (fault != 0) {
                     errno = fault;
                     return -1;
                 }
                 return ::fsync(fd);
             }});
    }
    ~FailingCalls() { DurableFile::setSystemCallsForTests({}); }
};

}  // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void exampleFileIsWrittenByteForByte();
    void eachTypeCodeIsWrittenByteForByte_data();
    void eachTypeCodeIsWrittenByteForByte();
    void everyTypeReopensToTheSavedTables();
    void lineBreakInAnAnswerStaysInItsLine_data();
    void lineBreakInAnAnswerStaysInItsLine();
    void hotSpotVerdictOnReopen_data();
    void hotSpotVerdictOnReopen();
    void fileNames_data();
    void fileNames();
    void fileNamesStayInTheResultsFolder();
    void secondSaveIsRefusedAndChangesNothing();
    void failedInsertLeavesNoFile();
    void indexFollowsTheHighest();
    void eightBitFileReads();
    void typedAnswerReadsAsTheBoxTakesIt_data();
    void typedAnswerReadsAsTheBoxTakesIt();
    void strayByteLeavesTheOtherLinesUtf8();
    void badFilesLeaveTheTablesAlone_data();
    void badFilesLeaveTheTablesAlone();
    void filesAtTheEdgesOfTheFormatReopen_data();
    void filesAtTheEdgesOfTheFormatReopen();
    void listShowsTheUsersResultsInOrder();
    void deleteKeepsLinesAndResultsInStep();
    void deleteAndReopenOnAnEmptyLine();
    void currentLineIsHighlighted();
    void deleteNamesTheResultItDeletes_data();
    void deleteNamesTheResultItDeletes();
    void readOnlyFileKeepsItsRow();
    void deleteSetsTheFileAsideUntilTheRowIsGone();
    void deleteThatFailsKeepsTheResult_data();
    void deleteThatFailsKeepsTheResult();
    void gradeFormSavesOnce();
    void doubleClickReopensInTheGradeForm_data();
    void doubleClickReopensInTheGradeForm();
    void leavingAReopenedResultRestoresTheUsersName_data();
    void leavingAReopenedResultRestoresTheUsersName();
    void questionsUpToTheCounterReopen_data();
    void questionsUpToTheCounterReopen();
    void saveOntoAFullDisk_data();
    void saveOntoAFullDisk();
    void writeFaultsLeaveNoFile_data();
    void writeFaultsLeaveNoFile();
    void folderThatCannotBeReadStillSaves();
    void cutFilesAreRefused_data();
    void cutFilesAreRefused();
    void listOpensAtItsTop_data();
    void listOpensAtItsTop();
    void saveFailuresSayWhatWasNotDone_data();
    void saveFailuresSayWhatWasNotDone();
    void theRowComesBetweenTheWriteAndThePlacing();
    void startFinishesSavesThatEndedHalfWay_data();
    void startFinishesSavesThatEndedHalfWay();
    void sweepAsksTheKernelOfPartFilesItCannotOpen_data();
    void sweepAsksTheKernelOfPartFilesItCannotOpen();

    // Long and hand-made result files; the saved title.
    void answersSetManyTimesKeepTheLast_data();
    void answersSetManyTimesKeepTheLast();
    void twoTypesOnOneRowKeepTheFileOrder_data();
    void twoTypesOnOneRowKeepTheFileOrder();
    void answersUpToTheBoundReopen_data();
    void answersUpToTheBoundReopen();
    void handMadeBankKeysStillMatch();
    void savedTitleKeepsTheWholeExamName();
};

void TestResults::exampleFileIsWrittenByteForByte()
{
    TestEnv env;
    addQuestion(env, 17, "S");
    addQuestion(env, 52, "F1");
    addQuestion(env, 60, "HS");
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 17), (2, 52), (3, 60)");
    int pos = 0;
    for (int a : {3, 1, 4, 2})
        env.exec("INSERT INTO AnsIds VALUES (?, ?, 17)", {++pos, a});
    env.exec("INSERT INTO AnsSelected VALUES (17, 4)");
    env.exec("INSERT INTO FillNBlankType1 VALUES (52, 1, 'router', 1, 'switch')");
    env.exec("INSERT INTO FillNBlankType1 VALUES (52, 2, 'hub', 1, NULL)");

    const QByteArray expected = "qid : 17\r\nqtype : S\r\nansid : 3\r\nansid : 1\r\nansid : 4\r\nansid : 2\r\n"
                                "selansid : 4\r\nqid : 52\r\nqtype : F1\r\nansid:1\r\nanswer:router\r\n"
                                "anssel:switch\r\nansid:2\r\nanswer:hub\r\nanssel:\r\n"
                                "qid : 60\r\nqtype : HS\r\n";
    QCOMPARE(ResultFile::Compose(gconDB), expected);
}

// One small question of each type code, as the file must hold it: " : " in the
// header lines and in every line of S, M, D, DT and SIM, ":" in every line of
// the other types; each row's keys in their fixed order.
void TestResults::eachTypeCodeIsWrittenByteForByte_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("rows");  // answer rows of question 40
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("M") << "M"
                       << QStringList{"INSERT INTO AnsIds VALUES (2, 1, 40), (1, 3, 40)",
                                      "INSERT INTO AnsSelected VALUES (40, 3), (40, 1)"}
                       << QByteArray("qid : 40\r\nqtype : M\r\nansid : 3\r\nansid : 1\r\nselansid : 3\r\n"
                                     "selansid : 1\r\n");
    QTest::newRow("D") << "D"
                       << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsRand, AnsSel) "
                                      "VALUES (40, 1, 7, 2, 3), (40, 2, 8, 1, 0)"}
                       << QByteArray("qid : 40\r\nqtype : D\r\nansid : 1\r\nansrand : 2\r\nanssel : 3\r\n"
                                     "ansid : 2\r\nansrand : 1\r\nanssel : 0\r\n");
    // The row not offered (AnsCtlVisible 0) stays out of the file.
    QTest::newRow("DT") << "DT"
                        << QStringList{"INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible, dispcoranssrno, "
                                       "AnsSel, AnsRnd) VALUES (40, 1, 'a', 1, 1, 2, 3), (40, 2, 'b', 0, 0, 1, 1), "
                                       "(40, 3, 'c', 1, 0, 0, 1)"}
                        << QByteArray("qid : 40\r\nqtype : DT\r\nansid : 1\r\nansrand : 3\r\nanssel : 2\r\n"
                                      "ansid : 3\r\nansrand : 1\r\nanssel : 0\r\n");
    QTest::newRow("DT1") << "DT1"
                         << QStringList{"INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, "
                                        "Dispcoranssrno, AnsSel, AnsRnd) VALUES (40, 1, 'a', 1, 1, 2, 3), "
                                        "(40, 2, 'b', 0, 0, 1, 1), (40, 3, 'c', 1, 0, 0, 1)"}
                         << QByteArray("qid : 40\r\nqtype : DT1\r\nansid:1\r\nansrand:3\r\nanssel:2\r\n"
                                       "ansid:3\r\nansrand:1\r\nanssel:0\r\n");
    // By AnsSrNo, whatever the stored order.
    QTest::newRow("DT2") << "DT2"
                         << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsCor, Ansctlvisible, AnsSel) "
                                        "VALUES (40, 1, 2, 1, 1, 1), (40, 2, 1, 1, 1, 2), (40, 3, 3, 0, 0, 3)"}
                         << QByteArray("qid : 40\r\nqtype : DT2\r\nansid:1\r\nanssel:2\r\nansid:2\r\nanssel:1\r\n");
    QTest::newRow("F2") << "F2"
                        << QStringList{"INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible, AnsSel) VALUES "
                                       "(40, 1, 'vlan', 1, 'VLAN 10'), (40, 2, 'hidden', 0, 'x'), "
                                       "(40, 3, 'trunk', 1, NULL)"}
                        << QByteArray("qid : 40\r\nqtype : F2\r\nansid:1\r\nanswer:vlan\r\nanssel:VLAN 10\r\n"
                                      "ansid:3\r\nanswer:trunk\r\nanssel:\r\n");
    QTest::newRow("HS") << "HS"
                        << QStringList{"INSERT INTO HsIconCoord VALUES (40, 'Pichsicon', 'PictureBox', 1200, 2400.5, "
                                       "480, 360, 'Imageicon.jpg', 0)"}
                        << QByteArray("qid : 40\r\nqtype : HS\r\nName:Pichsicon\r\nType:PictureBox\r\nTop:1200\r\n"
                                      "Left:2400.5\r\nWidth:480\r\nHeight:360\r\nPath:Imageicon.jpg\r\n");
    QTest::newRow("TW") << "TW" << QStringList{"INSERT INTO TvwAnsSelected VALUES (40, 5, 2), (40, 6, 1)"}
                        << QByteArray("qid : 40\r\nqtype : TW\r\nansid:2\r\nlinknodeid:5\r\nansid:1\r\n"
                                      "linknodeid:6\r\n");
    QTest::newRow("TL") << "TL"
                        << QStringList{"INSERT INTO Testlet_ScAns VALUES (40, 3, 1, 'a', 0, 0), (40, 3, 2, 'b', 1, 2)"}
                        << QByteArray("qid : 40\r\nqtype : TL\r\nansid:1\r\nscsubqid:3\r\nanssel:0\r\nansid:2\r\n"
                                      "scsubqid:3\r\nanssel:2\r\n");
    QTest::newRow("SML") << "SML"
                         << QStringList{"INSERT INTO Simlet_Ans VALUES (40, 2, 1, 'a', 1, 1), (40, 2, 3, 'c', 0, 0)"}
                         << QByteArray("qid : 40\r\nqtype : SML\r\nansid:1\r\nsimsubqid:2\r\nanssel:1\r\n"
                                       "ansid:3\r\nsimsubqid:2\r\nanssel:0\r\n");
    // The typed commands only, by Index.
    QTest::newRow("SIM") << "SIM"
                         << QStringList{"INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES "
                                        "(40, 3, 'exit', 1), (40, 2, 'NA', 0), (40, 1, 'enable', 1)"}
                         << QByteArray("qid : 40\r\nqtype : SIM\r\nansid : 1\r\nansid : 3\r\n");
}

void TestResults::eachTypeCodeIsWrittenByteForByte()
{
    QFETCH(QString, type);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, expected);
    TestEnv env;
    addQuestion(env, 40, type);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 40)");
    for (const QString& sql : rows)
        env.exec(sql);
    const QByteArray file = ResultFile::Compose(gconDB);
    QCOMPARE(file, expected);
    // Read back into the next test's tables, it writes the same file again.
    startAnotherTest(env);
    ResultFile::Replay(gconDB, ResultFile::Parse(file));
    QCOMPARE(ResultFile::Compose(gconDB), expected);
}

void TestResults::lineBreakInAnAnswerStaysInItsLine_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("answer");  // typed into the box of question 40
    QTest::newRow("F1, CR LF") << "F1" << "vlan\r\nqid : 99\r\nqtype : S";
    QTest::newRow("F2, LF") << "F2" << "vlan\nqid : 99\nqtype : S";
    QTest::newRow("F1, CR") << "F1" << "vlan\rqid : 99";
}

// The file holds one fact a line: a line break typed into an answer must not
// start a line of its own, or the answer could add a question to the file.
void TestResults::lineBreakInAnAnswerStaysInItsLine()
{
    QFETCH(QString, type);
    QFETCH(QString, answer);
    TestEnv env;
    addQuestion(env, 40, type);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 40)");
    env.exec(QString("INSERT INTO %1 VALUES (40, 1, 'vlan', 1, ?)")
                 .arg(type == "F1" ? "FillNBlankType1" : "FillNBlankType2"),
             {answer});
    const QByteArray file = ResultFile::Compose(gconDB);
    QCOMPARE(file.count('\n'), 5);
    QCOMPARE(file.count('\r'), 5);
    const QList<ResultFile::Line> lines = ResultFile::Parse(file);
    QStringList keys;
    for (const ResultFile::Line& line : lines)
        keys << line.key;
    QCOMPARE(keys, (QStringList{"qid", "qtype", "ansid", "anssel"}));
    // The words typed stay, on the answer's own line.
    QCOMPARE(lines.last().value.simplified(), answer.simplified());
    startAnotherTest(env);
    ResultFile::Replay(gconDB, ResultFile::Parse(file));
    QCOMPARE(env.scalar("SELECT group_concat(QId) FROM QuestIds").toString(), QString("40"));
}

void TestResults::everyTypeReopensToTheSavedTables()
{
    TestEnv env;
    answeredTestOfEveryType(env);
    const QString saved = dumpState();
    const QMap<int, AnswerJudge::Verdict> verdicts = AnswerJudge::JudgeTest();
    const QByteArray file = ResultFile::Compose(gconDB);
    QVERIFY(file.contains("anssel: ip:route \r\n"));
    QVERIFY(file.contains("qid : 30\r\nqtype : XX\r\n"));
    QVERIFY(!file.contains("ansid : 9\r\n"));  // the row that was not offered

    startAnotherTest(env);
    ResultFile::Replay(gconDB, ResultFile::Parse(file));
    QCOMPARE(dumpState(), saved);
    // The reopened test grades as it did when saved, question by question.
    const QMap<int, AnswerJudge::Verdict> reopened = AnswerJudge::JudgeTest();
    QCOMPARE(reopened.keys(), verdicts.keys());
    for (const int qid : verdicts.keys()) {
        QCOMPARE(reopened[qid].right, verdicts[qid].right);
        QCOMPARE(reopened[qid].credit, verdicts[qid].credit);
    }
    // Typed router commands and placed picture options come back as answered.
    QVERIFY(reopened[29].right);
    QCOMPARE(env.scalar("SELECT group_concat(\"Index\") FROM Simulator_commands WHERE CmdTyped = 1").toString(),
             QString("1,3"));
    // Reopened twice: the same tables, and the same file again.
    ResultFile::Replay(gconDB, ResultFile::Parse(file));
    QCOMPARE(dumpState(), saved);
    QCOMPARE(ResultFile::Compose(gconDB), file);
    // Positions rise over the whole file: S 1..4, M 5..7.
    QCOMPARE(env.scalar("SELECT group_concat(\"Index\") FROM AnsIds WHERE Qid = 18").toString(), QString("5,6,7"));
}

// The file keeps only the marker; the reopen judges it against the question's
// area again (left 100, top 50, right edge 900, bottom edge 600, edges inside).
void TestResults::hotSpotVerdictOnReopen_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<bool>("hit");
    QTest::newRow("on the left edge") << 100.0 << 300.0 << true;
    QTest::newRow("on the right edge") << 900.0 << 300.0 << true;
    QTest::newRow("on the top edge") << 500.0 << 50.0 << true;
    QTest::newRow("on the bottom edge") << 500.0 << 600.0 << true;
    QTest::newRow("left of the area") << 99.0 << 300.0 << false;
    QTest::newRow("right of the area") << 901.0 << 300.0 << false;
    QTest::newRow("above the area") << 500.0 << 49.0 << false;
    QTest::newRow("below the area") << 500.0 << 601.0 << false;
}

void TestResults::hotSpotVerdictOnReopen()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(bool, hit);
    TestEnv env;
    addQuestion(env, 25, "HS");
    env.exec("INSERT INTO ImgCoord (QID, CtlType, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (25, 'Image', 100, 50, 900, 600)");
    const QByteArray file = QString("qid : 25\r\nqtype : HS\r\nName:Pichsicon\r\nType:PictureBox\r\nTop:%1\r\n"
                                    "Left:%2\r\nWidth:360\r\nHeight:360\r\nPath:Imageicon.jpg\r\n")
                                .arg(top)
                                .arg(left)
                                .toLatin1();
    ResultFile::Replay(gconDB, ResultFile::Parse(file));
    QCOMPARE(env.scalar("SELECT AnsCor FROM HsIconCoord WHERE QID = 25").toInt(), hit ? -1 : 0);
    QCOMPARE(AnswerJudge::IsRight(25, "HS"), hit);
}

void TestResults::fileNames_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "learner1" << QDate(2012, 3, 5) << QTime(9, 7, 45) << "learner1_20120305_090745";
    QTest::newRow("12 January") << "a" << QDate(2012, 1, 12) << QTime(10, 0, 0) << "a_20120112_100000";
    QTest::newRow("2 November") << "a" << QDate(2012, 11, 2) << QTime(10, 0, 0) << "a_20121102_100000";
    QTest::newRow("same minute") << "a" << QDate(2012, 11, 2) << QTime(10, 0, 59) << "a_20121102_100059";
    QTest::newRow("separators") << "a/b\\c:d" << QDate(2020, 12, 31) << QTime(23, 59, 1) << "a_b_c_d_20201231_235901";
    QTest::newRow("wildcards and quotes") << "x*y?\"<>|" << QDate(2020, 1, 1) << QTime(0, 0, 0)
                                          << "x_y______20200101_000000";
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("zoë") << QDate(2020, 1, 1) << QTime(0, 0, 0)
                                    << QString::fromUtf8("zoë_20200101_000000");
}

void TestResults::fileNames()
{
    QFETCH(QString, user);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(ResultFile::FileNameFor(user, date, time), expected);
}

void TestResults::fileNamesStayInTheResultsFolder()
{
    TestEnv env;
    const QString results = QDir(env.folder() + "/results").canonicalPath();
    for (const QString user : {"..", "../../etc/x", "a/..", "/", "."}) {
        const QString path = ResultFile::PathFor(ResultFile::FileNameFor(user, QDate(2020, 1, 1), QTime(1, 2, 3)));
        QCOMPARE(QFileInfo(path).absoluteDir().canonicalPath(), results);
    }
}

void TestResults::secondSaveIsRefusedAndChangesNothing()
{
    TestEnv env;
    answeredTestOfEveryType(env);
    const auto s = summary("learner1", QDate(2012, 3, 5), QTime(9, 7, 45));
    QCOMPARE(SavedResults::Save(gconDB, s), SavedResults::SaveOutcome::Saved);
    const QString path = env.folder() + "/results/learner1_20120305_090745.erf";
    const QByteArray first = readFile(path);
    QVERIFY(!first.isEmpty());
    QCOMPARE(env.count("ResultsBrief"), 1);
    QCOMPARE(env.scalar("SELECT ExDate || ' ' || ExTime FROM ResultsBrief").toString(), QString("2012-03-05 09:07:45"));
    QCOMPARE(env.scalar("SELECT CandidateName FROM ResultsBrief").toString(), QString("Ann O'Neil"));

    env.exec("DELETE FROM AnsSelected");
    QCOMPARE(SavedResults::Save(gconDB, s), SavedResults::SaveOutcome::AlreadySaved);
    QCOMPARE(readFile(path), first);
    QCOMPARE(env.count("ResultsBrief"), 1);

    // Another test started in the same minute is a result of its own.
    QCOMPARE(SavedResults::Save(gconDB, summary("learner1", QDate(2012, 3, 5), QTime(9, 7, 50))),
             SavedResults::SaveOutcome::Saved);
    QCOMPARE(env.count("ResultsBrief"), 2);
}

void TestResults::failedInsertLeavesNoFile()
{
    TestEnv env;
    answeredTestOfEveryType(env);
    env.exec("CREATE TRIGGER refuse BEFORE INSERT ON ResultsBrief BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    QVERIFY_THROWS_EXCEPTION(DbError, SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1))));
    QCOMPARE(QDir(env.folder() + "/results").entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(env.count("ResultsBrief"), 0);

    // A missing results folder is made.
    env.exec("DROP TRIGGER refuse");
    QVERIFY(QDir(env.folder() + "/results").removeRecursively());
    QCOMPARE(SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1))),
             SavedResults::SaveOutcome::Saved);
    QVERIFY(QFile::exists(env.folder() + "/results/u_20200101_010101.erf"));
}

void TestResults::indexFollowsTheHighest()
{
    TestEnv env;
    const QDate day(2020, 1, 1);
    for (int i = 0; i < 5; ++i)
        SavedResults::Save(gconDB, summary("u", day, QTime(1, 0, i)));
    QCOMPARE(env.scalar("SELECT group_concat(\"Index\") FROM ResultsBrief").toString(), QString("1,2,3,4,5"));
    // Two rows in the middle gone: the highest is 5, though three rows are left.
    SavedResults::Delete(gconDB, "u_20200101_010001");
    SavedResults::Delete(gconDB, "u_20200101_010002");
    SavedResults::Save(gconDB, summary("u", day, QTime(2, 0, 0)));
    QCOMPARE(env.scalar("SELECT group_concat(\"Index\") FROM (SELECT \"Index\" FROM ResultsBrief ORDER BY \"Index\")")
                 .toString(),
             QString("1,4,5,6"));
}

void TestResults::eightBitFileReads()
{
    TestEnv env;
    addQuestion(env, 5, "F1");
    env.exec("INSERT INTO FillNBlankType1 VALUES (5, 1, 'cafe', 1, NULL)");
    // Windows-1252: e acute and a euro sign; written by the older program with blanks.
    const QByteArray old = "qid : 5\r\nqtype : F1\r\nansid:1\r\nanswer:cafe\r\nanssel:caf\xe9 \x80\r\n";
    ResultFile::Replay(gconDB, ResultFile::Parse(old));
    QCOMPARE(env.scalar("SELECT AnsSel FROM FillNBlankType1").toString(), QString::fromUtf8("café €"));
}

// A typed answer reads back as an answer box would take it, up to the bound
// of 1,000 characters; a longer one refuses the file with its line, and the
// tables stay as they were.
void TestResults::typedAnswerReadsAsTheBoxTakesIt_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");  // empty: the file is refused
    const QString emoji = QString::fromUtf8("\U0001F600");
    for (const char* type : {"F1", "F2"}) {
        QTest::addRow("%s, 1,000 characters", type) << type << QString(1000, 'x') << QString(1000, 'x');
        QTest::addRow("%s, 1,001 characters", type) << type << QString(1001, 'x') << QString();
        QTest::addRow("%s, 1,000 emoji", type) << type << emoji.repeated(1000) << emoji.repeated(1000);
        QTest::addRow("%s, 1,001 emoji", type) << type << emoji.repeated(1001) << QString();
        // The older program stored what a paste brought, controls and all.
        QTest::addRow("%s, a bell after the answer", type) << type << QString("443\x07") << QString("443");
        QTest::addRow("%s, a line separator", type) << type << QString("ip") + QChar(0x2028) + "route"
                                                    << QString("ip route");
        QTest::addRow("%s, 1,000 characters and a control", type)
            << type << QString(1000, 'x') + QChar(0x9B) << QString(1000, 'x');
    }
}

void TestResults::typedAnswerReadsAsTheBoxTakesIt()
{
    QFETCH(QString, type);
    QFETCH(QString, written);
    QFETCH(QString, read);
    TestEnv env;
    answeredTestOfEveryType(env);
    const QString table = type == "F1" ? "FillNBlankType1" : "FillNBlankType2";
    const int qid = type == "F1" ? 23 : 24;
    env.exec("UPDATE " + table + " SET AnsSel = ? WHERE QID = ? AND AnsSrNo = 1", {written, qid});
    const QByteArray file = ResultFile::Compose(gconDB);
    {
        QFile f(env.folder() + "/results/long.erf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    startAnotherTest(env);
    const QString before = dumpState();
    QString message;
    try {
        SavedResults::Reopen(gconDB, "long");
    } catch (const ResultFileError& e) {
        message = e.message;
    }
    if (read.isEmpty()) {
        const int line = int(file.left(file.indexOf("anssel:" + written.toUtf8())).count('\n')) + 1;
        QCOMPARE(message,
                 QString("Line %1 of the result file holds an answer longer than 1000 characters.").arg(line));
        QCOMPARE(dumpState(), before);
        return;
    }
    QCOMPARE(message, QString());
    QCOMPARE(env.scalar("SELECT AnsSel FROM " + table + " WHERE QID = ? AND AnsSrNo = 1", {qid}).toString().toUtf8(),
             read.toUtf8());
}

// One byte that is not UTF-8, in a line the reader skips, leaves every other
// line of a UTF-8 file read as UTF-8: the answers and the grade are those of
// the clean file.
void TestResults::strayByteLeavesTheOtherLinesUtf8()
{
    TestEnv env;
    env.addConfiguration();
    const QString word = QString::fromUtf8("überprüfung");
    addQuestion(env, 5, "F1");
    addQuestion(env, 6, "F2");
    env.exec("INSERT INTO FillNBlankType1 VALUES (5, 1, ?, 1, ?)", {word, word});
    env.exec("INSERT INTO FillNBlankType2 VALUES (6, 1, ?, 1, ?)", {QString::fromUtf8("straße"),
                                                                     QString::fromUtf8("STRASSE")});
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 5), (2, 6)");
    const QByteArray clean = ResultFile::Compose(gconDB);
    QVERIFY(clean.contains("answer:" + word.toUtf8() + "\r\n"));
    // The line the reader skips, as the older program wrote it: "ü" in Windows-1252.
    QByteArray stray = clean;
    stray.replace("answer:" + word.toUtf8() + "\r\n", "answer:\xfc" "berpr\xfc" "fung\r\n");
    QVERIFY(stray != clean);

    const auto reopen = [&env](const QByteArray& bytes) {
        env.exec("UPDATE FillNBlankType1 SET AnsSel = NULL");
        env.exec("UPDATE FillNBlankType2 SET AnsSel = NULL");
        ResultFile::Replay(gconDB, ResultFile::Parse(bytes));
        const TestTally tally = GradeSheet::GradeTest();
        return QPair<QString, double>(dumpState(), tally.totalRight);
    };
    const auto fromClean = reopen(clean);
    QCOMPARE(env.scalar("SELECT AnsSel FROM FillNBlankType1 WHERE QID = 5").toString(), word);
    QCOMPARE(fromClean.second, 2.0);
    const auto fromStray = reopen(stray);
    QCOMPARE(env.scalar("SELECT AnsSel FROM FillNBlankType1 WHERE QID = 5").toString(), word);
    QCOMPARE(fromStray, fromClean);
}

void TestResults::badFilesLeaveTheTablesAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("key without value") << QByteArray("qid : 1\r\nqtype : S\r\nansid 3\r\n") << true;
    QTest::newRow("not a number") << QByteArray("qid : one\r\n") << true;
    QTest::newRow("beyond 16 bits") << QByteArray("qid : 1\r\nqtype : S\r\nansid : 70000\r\n") << true;
    QTest::newRow("a choice rounding past 16 bits")
        << QByteArray("qid : 1\r\nqtype : DT\r\nanssel : 32767.5\r\n") << true;
    QTest::newRow("answers before a question") << QByteArray("ansid : 1\r\nqid : 1\r\n") << true;
    QTest::newRow("marker not a number") << QByteArray("qid : 1\r\nqtype:HS\r\nTop:high\r\n") << true;
    QTest::newRow("lines ended by LF alone") << QByteArray("qid : 1\nqtype : S\nansid : 3\n") << true;
}

void TestResults::badFilesLeaveTheTablesAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    TestEnv env;
    answeredTestOfEveryType(env);
    const QString before = dumpState();
    if (present) {
        QFile f(env.folder() + "/results/bad.erf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVERIFY_THROWS_EXCEPTION(ResultFileError, SavedResults::Reopen(gconDB, "bad"));
    QCOMPARE(dumpState(), before);
}

// What a file may hold at the edges of the format reopens as written: the
// numbers are 16-bit, both ends included, and an empty file is a test of no
// questions, as it always read.
void TestResults::filesAtTheEdgesOfTheFormatReopen_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("query");  // what the reopen left, one row a line, fields joined by "|"
    QTest::addColumn<QString>("expected");
    QTest::newRow("question 32767") << QByteArray("qid : 32767\r\nqtype : S\r\nansid : 1\r\nselansid : 1\r\n")
                                    << "SELECT \"Index\", QId FROM QuestIds" << "1|32767";
    QTest::newRow("option 32767 shown") << QByteArray("qid : 17\r\nqtype : S\r\nansid : 32767\r\nselansid : 4\r\n")
                                        << "SELECT \"Index\", AnsId, Qid FROM AnsIds" << "1|32767|17";
    QTest::newRow("option 32767 chosen") << QByteArray("qid : 17\r\nqtype : S\r\nansid : 4\r\nselansid : 32767\r\n")
                                         << "SELECT QId, Answer FROM AnsSelected" << "17|32767";
    QTest::newRow("tree node -32768") << QByteArray("qid : 26\r\nqtype:TW\r\nansid:2\r\nlinknodeid:-32768\r\n")
                                      << "SELECT Qid, LinkNodeid, AnsId FROM TvwAnsSelected" << "26|-32768|2";
    QTest::newRow("testlet choices 32767 and -32768")
        << QByteArray("qid : 27\r\nqtype:TL\r\nansid:1\r\nscsubqid:1\r\nanssel:32767\r\n"
                      "ansid:2\r\nscsubqid:1\r\nanssel:-32768\r\n")
        << "SELECT AnsId, AnsSel FROM Testlet_ScAns WHERE Qid = 27 AND SubQid = 1 AND AnsId < 3 ORDER BY AnsId"
        << "1|32767\n2|-32768";
    QTest::newRow("empty file") << QByteArray() << "SELECT count(*) FROM QuestIds" << "0";
}

void TestResults::filesAtTheEdgesOfTheFormatReopen()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    TestEnv env;
    answeredTestOfEveryType(env);
    {
        QFile f(env.folder() + "/results/edge.erf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    try {
        SavedResults::Reopen(gconDB, "edge");
    } catch (const ResultFileError& e) {
        QFAIL(qPrintable("refused: " + e.message));
    }
    QStringList rows;
    Recordset rs = gconDB.OpenRecordset(query);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << rs.Fields(c).toString();
        rows << cells.join('|');
    }
    QCOMPARE(rows.join('\n'), expected);
}

void TestResults::listShowsTheUsersResultsInOrder()
{
    TestEnv env;
    env.exec("INSERT INTO ResultsBrief VALUES (3, 'Zoe B', 'zoë', 'Exam B', '2012-01-05', '09:05:07', 10, 7, 10, 100, 'Pass', 'f3')");
    env.exec("INSERT INTO ResultsBrief VALUES (1, 'Zoe A', 'ZOË', 'Exam A', '2013-11-20', '23:59:00', 3, 7, 10, 30, 'Fail', 'f1')");
    env.exec("INSERT INTO ResultsBrief VALUES (2, 'Zoe B', 'zoey', 'Other', '2013-11-20', '23:59:00', 3, 7, 10, 30, 'Fail', 'f2')");
    env.addConfiguration();
    gstrUserName = QString::fromUtf8("Zoë");
    auto& list = Forms::get<frmResBrief>();
    QVERIFY(gblnSavedResultView);
    QTableWidget* grid = list.findChild<QTableWidget*>("msgResults");
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 9);
    auto line = [&](int row) {
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return out;
    };
    QCOMPARE(line(0), (QStringList{"Zoe A", "Exam A", "20 Nov 2013", "23:59:0", "3", "30", "Fail"}));
    QCOMPARE(line(1), (QStringList{"Zoe B", "Exam B", "5 Jan 2012", "9:5:7", "10", "100", "Pass"}));
    QCOMPARE(line(2), (QStringList(7, QString())));
    QCOMPARE(list.CurrentLine(), 3);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Candidate Name"));
    QCOMPARE(grid->horizontalHeaderItem(6)->text(), QString("Result"));
    // The current line is the one marked, whole.
    QCOMPARE(grid->selectionModel()->selectedRows(), QModelIndexList{grid->model()->index(2, 0)});

    // Nine results fill the design lines and one empty line follows.
    Forms::unload(&list);
    TestEnv::settle();
    QVERIFY(!gblnSavedResultView);
    for (int i = 4; i <= 10; ++i)
        env.exec("INSERT INTO ResultsBrief (\"Index\", UserName, ExDate, ExTime, FileName) VALUES (?, 'zoë', '2012-01-01', '01:00:00', ?)",
                 {i, QString("g%1").arg(i)});
    auto& again = Forms::get<frmResBrief>();
    QCOMPARE(again.findChild<QTableWidget*>("msgResults")->rowCount(), 10);
}

void TestResults::deleteKeepsLinesAndResultsInStep()
{
    TestEnv env;
    gstrUserName = "learner1";
    for (int i = 0; i < 3; ++i)
        SavedResults::Save(gconDB, summary("learner1", QDate(2020, 1, 1), QTime(1, 0, i)));
    auto& list = Forms::get<frmResBrief>();
    QTableWidget* grid = list.msgResults;
    list.setCurrentLine(1);
    env.msgs().answers = {vbYes};
    QTest::mouseClick(list.cmdDelRes, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Do You Want to Delete the Selected Result\nAnn O'Neil, 1 Jan 2020, 1:0:0"});
    QCOMPARE(env.msgs().shown.last().title, QString("Resuts"));
    QVERIFY(!QFile::exists(env.folder() + "/results/learner1_20200101_010000.erf"));
    QCOMPARE(env.count("ResultsBrief"), 2);
    QCOMPARE(grid->item(0, 3)->text(), QString("1:0:1"));

    // The line that moved up now deletes its own result.
    env.msgs().clear();
    list.setCurrentLine(1);
    env.msgs().answers = {vbYes};
    list.cmdDelRes_Click();
    QCOMPARE(env.scalar("SELECT FileName FROM ResultsBrief").toString(), QString("learner1_20200101_010002"));
    QVERIFY(QFile::exists(env.folder() + "/results/learner1_20200101_010002.erf"));
    QCOMPARE(grid->item(0, 3)->text(), QString("1:0:2"));
    QCOMPARE(grid->rowCount(), 9);

    // Declined: nothing changes.
    list.setCurrentLine(1);
    env.msgs().answers = {vbNo};
    list.cmdDelRes_Click();
    QCOMPARE(env.count("ResultsBrief"), 1);
}

void TestResults::deleteAndReopenOnAnEmptyLine()
{
    TestEnv env;
    gstrUserName = "nobody";
    auto& list = Forms::get<frmResBrief>();
    list.cmdDelRes_Click();
    list.msgResults_DblClick();
    QCOMPARE(env.msgs().prompts(), (QStringList{"Please Select a Row to Delete", "No Results Found"}));
    QCOMPARE(env.msgs().shown[0].title, QString("Results"));
}

// The line the arrows reach shows whole in the highlight colour, and only it.
void TestResults::currentLineIsHighlighted()
{
    TestEnv env;
    gstrUserName = "learner1";
    for (int i = 0; i < 3; ++i)
        SavedResults::Save(gconDB, summary("learner1", QDate(2020, 1, 1), QTime(1, 0, i)));
    auto& list = Forms::get<frmResBrief>();
    Forms::show(list);
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QTableWidget* grid = list.msgResults;
    grid->setFocus(Qt::TabFocusReason);
    list.setCurrentLine(1);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(list.CurrentLine(), 2);
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    auto highlighted = [&] {
        TestEnv::settle();
        const QImage image = grid->viewport()->grab().toImage();
        QList<int> lines;
        for (int row = 0; row < 4; ++row) {
            // Every cell of the line, at a point clear of its text.
            bool whole = true;
            for (int col = 0; col < grid->columnCount(); ++col) {
                const QRect cell = grid->visualRect(grid->model()->index(row, col));
                // The current cell's focus mark tints its colour a little.
                const QColor c = image.pixelColor(cell.right() - 2, cell.center().y());
                whole = whole && qAbs(c.red() - highlight.red()) + qAbs(c.green() - highlight.green())
                        + qAbs(c.blue() - highlight.blue()) <= 12;
            }
            if (whole)
                lines << row + 1;
        }
        return lines;
    };
    QCOMPARE(highlighted(), QList<int>{2});
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(highlighted(), QList<int>{1});
    // A click marks its line too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 1)).center());
    QCOMPARE(list.CurrentLine(), 3);
    QCOMPARE(highlighted(), QList<int>{3});
}

void TestResults::deleteNamesTheResultItDeletes_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("movedTo");  // the current line while the question is open; 0: not moved
    QTest::addColumn<QString>("named");
    QTest::newRow("first line") << 1 << 0 << "Ann One, 5 Jan 2012, 9:5:7";
    QTest::newRow("last line") << 3 << 0 << "Cy Three, 20 Nov 2013, 23:59:0";
    // The line named is the line deleted, whatever happens to the current line meanwhile.
    QTest::newRow("current line moved") << 2 << 3 << "Bo Two, 6 Feb 2012, 10:0:0";
}

// The question names the result of the current line as the list shows it,
// and Yes deletes exactly that result: its row, its file and its line.
void TestResults::deleteNamesTheResultItDeletes()
{
    QFETCH(int, line);
    QFETCH(int, movedTo);
    QFETCH(QString, named);
    TestEnv env;
    gstrUserName = "learner1";
    const QList<std::tuple<QString, QDate, QTime>> saved = {{"Ann One", QDate(2012, 1, 5), QTime(9, 5, 7)},
                                                            {"Bo Two", QDate(2012, 2, 6), QTime(10, 0, 0)},
                                                            {"Cy Three", QDate(2013, 11, 20), QTime(23, 59, 0)}};
    QStringList files;
    for (const auto& [name, date, time] : saved) {
        SavedResults::Summary s = summary("learner1", date, time);
        s.candidateName = name;
        SavedResults::Save(gconDB, s);
        files << "learner1_" + date.toString("yyyyMMdd") + "_" + time.toString("HHmmss");
    }
    auto& list = Forms::get<frmResBrief>();
    QTableWidget* grid = list.msgResults;
    list.setCurrentLine(line);
    env.msgs().answers = {vbYes};
    env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) {
        if (movedTo)
            list.setCurrentLine(movedTo);
    };
    QTest::mouseClick(list.cmdDelRes, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Do You Want to Delete the Selected Result\n" + named});
    QCOMPARE(env.msgs().shown[0].title, QString("Resuts"));
    QCOMPARE(env.msgs().shown[0].buttons, int(vbYesNo));
    const QString gone = files[line - 1];
    QVERIFY(!QFile::exists(env.folder() + "/results/" + gone + ".erf"));
    QCOMPARE(env.count("ResultsBrief", QString("FileName = '%1'").arg(gone)), 0);
    QCOMPARE(env.count("ResultsBrief"), 2);
    QStringList names;
    for (int row = 0; row < 2; ++row)
        names << grid->item(row, 0)->text();
    QStringList left = {"Ann One", "Bo Two", "Cy Three"};
    left.removeAt(line - 1);
    QCOMPARE(names, left);
    for (const QString& file : files) {
        if (file != gone)
            QVERIFY(QFile::exists(env.folder() + "/results/" + file + ".erf"));
    }
}

void TestResults::readOnlyFileKeepsItsRow()
{
    TestEnv env;
    SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1)));
    const QString path = env.folder() + "/results/u_20200101_010101.erf";
    QFile::setPermissions(path, QFile::ReadOwner);
    QVERIFY_THROWS_EXCEPTION(ResultFileError, SavedResults::Delete(gconDB, "u_20200101_010101"));
    QCOMPARE(env.count("ResultsBrief"), 1);
    // A file already gone does not keep its row.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
    SavedResults::Delete(gconDB, "u_20200101_010101");
    QCOMPARE(env.count("ResultsBrief"), 0);
}

// A delete goes the way of a save backwards: the file is set aside under a
// part name (on the disk before the row goes), then the row goes, then the
// part file. Ended between the steps, the next start puts the file back
// (its row is there) or removes it (its row is gone).
void TestResults::deleteSetsTheFileAsideUntilTheRowIsGone()
{
    TestEnv env;
    longChoiceTest(env, 3);
    SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1)));
    const QString path = env.folder() + "/results/u_20200101_010101.erf";
    QStringList seen;
    DurableFile::setSystemCallsForTests({{}, [&](int fd) {
                                             const QStringList parts = QDir(env.folder() + "/results")
                                                                           .entryList({".*.part-*"}, QDir::Files
                                                                                                         | QDir::Hidden);
                                             seen << QString("synced: row %1, file %2, part files %3")
                                                         .arg(env.count("ResultsBrief"))
                                                         .arg(QFile::exists(path))
                                                         .arg(parts.size());
                                             return ::fsync(fd);
                                         }});
    auto restore = qScopeGuard([] { DurableFile::setSystemCallsForTests({}); });
    SavedResults::Delete(gconDB, "u_20200101_010101");
    QCOMPARE(seen, QStringList{"synced: row 1, file 0, part files 1"});
    QCOMPARE(env.count("ResultsBrief"), 0);
    QCOMPARE(resultsFolder(env), QStringList{});
}

// A delete that cannot finish leaves the result as it was: listed, its file
// in place, no part file.
void TestResults::deleteThatFailsKeepsTheResult_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the row refused") << "row";
    QTest::newRow("the folder cannot be synced") << "folder";
}

void TestResults::deleteThatFailsKeepsTheResult()
{
    QFETCH(QString, fault);
    TestEnv env;
    longChoiceTest(env, 3);
    SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1)));
    const QString path = env.folder() + "/results/u_20200101_010101.erf";
    const QByteArray whole = readFile(path);
    FailingCalls calls;
    if (fault == "row") {
        env.exec("CREATE TRIGGER refuse BEFORE DELETE ON ResultsBrief BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, SavedResults::Delete(gconDB, "u_20200101_010101"));
    } else {
        calls.folderSyncErrno = EIO;
        calls.install();
        QVERIFY_THROWS_EXCEPTION(ResultFileError, SavedResults::Delete(gconDB, "u_20200101_010101"));
    }
    QCOMPARE(env.count("ResultsBrief"), 1);
    QCOMPARE(resultsFolder(env), QStringList{"u_20200101_010101.erf"});
    QCOMPARE(readFile(path), whole);
}

// A test of two choice questions, the first answered right, as the exam window leaves it.
void answeredChoiceTest(const TestEnv& env)
{
    env.addConfiguration();
    env.addChoiceQuestions(1, 2);
    for (int q = 1; q <= 2; ++q) {
        env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
        for (int a = 1; a <= 4; ++a)
            env.exec("INSERT INTO AnsIds VALUES (?, ?, ?)", {(q - 1) * 4 + a, a, q});
    }
    env.exec("INSERT INTO AnsSelected VALUES (1, 2)");
    env.exec("INSERT INTO AnsSelected VALUES (2, 3)");
}

void TestResults::gradeFormSavesOnce()
{
    TestEnv env;
    answeredChoiceTest(env);
    gstrUserName = "learner1";
    gstrCandidateName = "Learner One";
    gstrExamTitle = "G47-318 Practice Tests";
    gvarExamDate = "03-05-2012";
    gvarExamTime = QTime(9, 7, 45);
    frmGrade& grade = Forms::get<frmGrade>();
    QCOMPARE(grade.cmdSave->text(), QString("&Save Results"));
    QTest::mouseClick(grade.cmdSave, Qt::LeftButton);
    QTest::mouseClick(grade.cmdSave, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), (QStringList{"Result Saved", "Result Already Saved"}));
    QCOMPARE(env.msgs().shown[0].title, QString("Results"));
    QCOMPARE(env.count("ResultsBrief"), 1);
    QCOMPARE(env.scalar("SELECT FileName FROM ResultsBrief").toString(), QString("learner1_20120305_090745"));
    QCOMPARE(env.scalar("SELECT Score || '/' || MaxScore || ' ' || Percentage || '% ' || Result FROM ResultsBrief")
                 .toString(),
             QString("%1/%2 %3% %4").arg(grade.mintScoreObt).arg(grade.mintMaxScore).arg(grade.mintPerObt).arg(grade.Result()));
    QVERIFY(QFile::exists(env.folder() + "/results/learner1_20120305_090745.erf"));
}

// The stored result text replaces the one the grade form worked out (the test
// below grades as a fail), in green for "Pass" and red for "Fail".
void TestResults::doubleClickReopensInTheGradeForm_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Fail") << "Fail" << QColor(255, 0, 0);
    QTest::newRow("Pass") << "Pass" << QColor(0, 192, 0);
}

void TestResults::doubleClickReopensInTheGradeForm()
{
    QFETCH(QString, result);
    QFETCH(QColor, colour);
    TestEnv env;
    answeredChoiceTest(env);
    gstrUserName = "learner1";
    SavedResults::Summary s = summary("learner1", QDate(2012, 3, 5), QTime(9, 7, 45));
    s.score = 123;
    s.percentage = 50;
    s.result = result;
    SavedResults::Save(gconDB, s);
    // The next test has replaced the exam-state tables.
    startAnotherTest(env);

    auto& list = Forms::get<frmResBrief>();
    Forms::show(list);
    list.setCurrentLine(1);
    list.msgResults_DblClick();
    TestEnv::settle();
    QCOMPARE(env.scalar("SELECT group_concat(QId) FROM QuestIds").toString(), QString("1,2"));
    QCOMPARE(env.scalar("SELECT group_concat(Answer) FROM AnsSelected").toString(), QString("2,3"));
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade && grade->isVisible());
    QVERIFY(!list.isVisible());
    QCOMPARE(grade->mintScoreObt, 123);
    QCOMPARE(grade->mintPerObt, 50);
    QCOMPARE(grade->lblResultDsip->Caption(), result);
    QCOMPARE(grade->lblResultDsip->palette().color(QPalette::WindowText), colour);
    QCOMPARE(grade->cmdSave->text(), QString("&Review Questions"));
    QCOMPARE(gstrCandidateName, QString("Ann O'Neil"));
    // Verdicts as graded from the replayed tables.
    QCOMPARE(env.scalar("SELECT group_concat(Incorrect) FROM QuestIds").toString(), QString("0,1"));

    // Review Questions: the exam window over the grade form, saving nothing.
    env.modal().scripts["frmExam"] = [&](VbForm& w) {
        auto& exam = static_cast<frmExam&>(w);
        QCOMPARE(exam.cmdEndExam->text(), QString("&Close"));
        QVERIFY(!exam.cmdReview->isEnabled());
        QCOMPARE(exam.mintCurQuesInd, 1);
    };
    QTest::mouseClick(grade->cmdSave, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmExam"});
    QCOMPARE(env.count("ResultsBrief"), 1);
}

void TestResults::leavingAReopenedResultRestoresTheUsersName_data()
{
    QTest::addColumn<bool>("backToMode");
    QTest::newRow("Close to the list") << false;
    QTest::newRow("list's Back, then a new test") << true;
}

void TestResults::leavingAReopenedResultRestoresTheUsersName()
{
    QFETCH(bool, backToMode);
    TestEnv env;
    answeredChoiceTest(env);
    gstrUserName = "learner1";
    gstrCandidateName = "Lee Learner";
    SavedResults::Save(gconDB, summary("learner1", QDate(2012, 3, 5), QTime(9, 7, 45)));
    startAnotherTest(env);

    auto& list = Forms::get<frmResBrief>();
    Forms::show(list);
    list.setCurrentLine(1);
    list.msgResults_DblClick();
    TestEnv::settle();
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade);
    QCOMPARE(grade->lblCandName1->Caption(), QString("Ann O'Neil"));
    QTest::mouseClick(grade->cmdClose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(list.isVisible());
    QCOMPARE(gstrCandidateName, QString("Lee Learner"));
    if (backToMode) {
        QTest::mouseClick(list.cmdBack, Qt::LeftButton);
        TestEnv::settle();
        QVERIFY(!gblnSavedResultView);
        QCOMPARE(gstrCandidateName, QString("Lee Learner"));
    }
    // The next grade form, of a test of one's own, shows and saves one's own name.
    QVERIFY(!Forms::isLoaded<frmGrade>());
    gblnSavedResultView = false;
    gvarExamDate = QDate(2013, 4, 6);
    gvarExamTime = QTime(10, 0, 0);
    frmGrade& next = Forms::get<frmGrade>();
    Forms::show(next);
    QCOMPARE(next.lblCandName1->Caption(), QString("Lee Learner"));
    QTest::mouseClick(next.cmdSave, Qt::LeftButton);
    QCOMPARE(env.scalar("SELECT CandidateName FROM ResultsBrief ORDER BY rowid DESC").toString(),
             QString("Lee Learner"));
}

void TestResults::questionsUpToTheCounterReopen_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("reopens");
    QTest::newRow("20,000 questions") << 20000 << true;
    QTest::newRow("32,767 questions") << 32767 << true;
    QTest::newRow("32,768 questions") << 32768 << false;
}

void TestResults::questionsUpToTheCounterReopen()
{
    QFETCH(int, questions);
    QFETCH(bool, reopens);
    TestEnv env;
    answeredChoiceTest(env);
    const QString before = dumpState();
    QByteArray content;
    for (int i = 0; i < questions; ++i) {
        const QByteArray qid = QByteArray::number(1 + i % 30000);
        content += "qid : " + qid + "\r\nqtype : S\r\nansid : 2\r\nansid : 1\r\nselansid : 2\r\n";
    }
    QFile f(env.folder() + "/results/big.erf");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    reopenListedBig(env);
    if (reopens) {
        QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
        QCOMPARE(env.count("QuestIds"), questions);
        QCOMPARE(env.scalar("SELECT max(\"Index\") FROM QuestIds").toInt(), questions);
        QCOMPARE(env.count("AnsIds"), 2 * questions);
        QCOMPARE(env.scalar("SELECT max(\"Index\") FROM AnsIds").toInt(), 2 * questions);
        QVERIFY(Forms::isLoaded<frmGrade>() && Forms::loaded<frmGrade>()->isVisible());
    } else {
        QCOMPARE(env.msgs().prompts(),
                 QStringList{"The result file holds more than 32767 questions and cannot be reopened."});
        QCOMPARE(env.msgs().shown[0].title, QString("Results"));
        QCOMPARE(dumpState(), before);
        QVERIFY(Forms::get<frmResBrief>().isVisible());
        QVERIFY(!Forms::isLoaded<frmGrade>());
    }
}

// "Result Saved" only for a file whose every byte is on the disk: on a full
// disk the save says why, writes no row and leaves no file, and once there is
// room the same press saves the whole test.
void TestResults::saveOntoAFullDisk_data()
{
    QTest::addColumn<int>("freeBytes");
    QTest::newRow("4 KB free") << 4096;
    QTest::newRow("nothing free") << 0;
}

void TestResults::saveOntoAFullDisk()
{
    QFETCH(int, freeBytes);
    TestEnv env;
    longChoiceTest(env, 70);
    gstrUserName = "learner1";
    gstrCandidateName = "Learner One";
    gstrExamTitle = "G47-318 Practice Tests";
    gvarExamDate = QDate(2012, 3, 5);
    gvarExamTime = QTime(9, 7, 45);
    frmGrade& grade = Forms::get<frmGrade>();
    Forms::show(grade);
    const QByteArray whole = ResultFile::Compose(gconDB);
    QVERIFY(whole.size() > freeBytes + 1000);
    const QString path = env.folder() + "/results/learner1_20120305_090745.erf";

    SmallDisk disk(env.folder() + "/results", freeBytes);
    const QStringList before = resultsFolder(env);
    QTest::mouseClick(grade.cmdSave, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"The result was not saved: the disk is full (28 - No space left on "
                                               "device). Free some space and press Save Results again."});
    QCOMPARE(env.count("ResultsBrief"), 0);
    QCOMPARE(resultsFolder(env), before);
    QVERIFY(grade.cmdSave->isVisible() && grade.cmdSave->isEnabled());

    disk.makeRoom();
    env.msgs().clear();
    QTest::mouseClick(grade.cmdSave, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Result Saved"});
    QCOMPARE(env.count("ResultsBrief"), 1);
    QCOMPARE(readFile(path), whole);
    QCOMPARE(resultsFolder(env), QStringList{"learner1_20120305_090745.erf"});
}

// Each step of the write is checked: a write cut short, a failed sync of the
// file or of its folder. A failure says its number and leaves no row and no
// part file; a file of the same name (one without a row) stays as it was,
// unless the failure came after it was replaced.
void TestResults::writeFaultsLeaveNoFile_data()
{
    QTest::addColumn<qint64>("failAt");  // -1: every write succeeds; -2: at the last byte
    QTest::addColumn<int>("writeErrno");
    QTest::addColumn<int>("fileSyncErrno");
    QTest::addColumn<int>("folderSyncErrno");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::addColumn<bool>("earlierKept");
    QTest::newRow("disk full at the first byte") << qint64(0) << ENOSPC << 0 << 0 << "28 - No space left on device" << true;
    QTest::newRow("disk full in a line") << qint64(100) << ENOSPC << 0 << 0 << "28 - No space left on device" << true;
    QTest::newRow("disk full at the last byte") << qint64(-2) << ENOSPC << 0 << 0 << "28 - No space left on device" << true;
    QTest::newRow("quota used up") << qint64(50) << EDQUOT << 0 << 0 << "122 - Disk quota exceeded" << true;
    QTest::newRow("disk takes nothing and says nothing") << qint64(100) << 0 << 0 << 0
                                                         << "28 - No space left on device" << true;
    QTest::newRow("file sync fails") << qint64(-1) << 0 << EIO << 0 << "5 - Input/output error" << true;
    QTest::newRow("folder sync fails") << qint64(-1) << 0 << 0 << EIO << "5 - Input/output error" << false;
    // A file system that cannot sync a folder at all says so; the file itself is synced.
    QTest::newRow("folder cannot be synced") << qint64(-1) << 0 << 0 << EINVAL << QString() << false;
}

void TestResults::writeFaultsLeaveNoFile()
{
    QFETCH(qint64, failAt);
    QFETCH(int, writeErrno);
    QFETCH(int, fileSyncErrno);
    QFETCH(int, folderSyncErrno);
    QFETCH(QString, message);
    QFETCH(bool, earlierKept);
    TestEnv env;
    longChoiceTest(env, 3);
    const QByteArray whole = ResultFile::Compose(gconDB);
    const QString path = env.folder() + "/results/u_20200101_010101.erf";
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("qid : 9\r\nqtype : S\r\n");
    }
    FailingCalls calls;
    calls.failAt = failAt == -2 ? whole.size() - 1 : failAt;
    calls.writeErrno = writeErrno;
    calls.fileSyncErrno = fileSyncErrno;
    calls.folderSyncErrno = folderSyncErrno;
    calls.install();
    QString shown;
    try {
        SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1)));
    } catch (const ResultFileError& e) {
        shown = QString::number(e.number) + " - " + e.message;
    }
    QCOMPARE(shown, message);
    if (message.isEmpty()) {
        QCOMPARE(readFile(path), whole);
        QCOMPARE(env.count("ResultsBrief"), 1);
        QCOMPARE(calls.syncs, (QStringList{"file", "folder"}));
        return;
    }
    QCOMPARE(env.count("ResultsBrief"), 0);
    if (earlierKept) {
        QCOMPARE(resultsFolder(env), QStringList{"u_20200101_010101.erf"});
        QCOMPARE(readFile(path), QByteArray("qid : 9\r\nqtype : S\r\n"));
    } else {
        QCOMPARE(resultsFolder(env), QStringList());
    }
    // Once the disk works again the same save goes through.
    calls.failAt = -1;
    calls.fileSyncErrno = calls.folderSyncErrno = 0;
    QCOMPARE(SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1))),
             SavedResults::SaveOutcome::Saved);
    QCOMPARE(readFile(path), whole);
}

// A results folder its user may write into but not list (a drop box set up
// by an administrator) cannot be opened to sync it; the file in it is synced,
// and the save goes through, a second one over the first too. Root reads any
// folder, so run as root the writes are made with the file permissions of
// nobody.
void TestResults::folderThatCannotBeReadStillSaves()
{
    TestEnv env;
    longChoiceTest(env, 3);
    const QByteArray whole = ResultFile::Compose(gconDB);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0711) == 0);
    const QString folder = base.path() + "/results";
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0333) == 0);
    const auto readable = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    const auto asNobody = [&](const std::function<void()>& write) {
        if (root)
            ::setfsuid(kNobody);
        write();
        if (root)
            ::setfsuid(0);
    };

    const QString path = folder + "/u_20200101_010101.erf";
    for (const QByteArray& content : {QByteArray("qid : 9\r\nqtype : S\r\n"), whole}) {
        QString fault;
        asNobody([&] {
            DIR* listing = ::opendir(QFile::encodeName(folder).constData());
            if (listing) {
                ::closedir(listing);
                fault = "the folder can be read";
                return;
            }
            try {
                ResultFile::WriteAtomically(path, content);
            } catch (const ResultFileError& e) {
                fault = QString::number(e.number) + " - " + e.message;
            }
        });
        QCOMPARE(fault, QString());
        QCOMPARE(readFile(path), content);
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"u_20200101_010101.erf"});
}

// A file cut anywhere but after a line's CR LF is refused with the reader's
// message and the tables stay as they were.
void TestResults::cutFilesAreRefused_data()
{
    // The file is cut right after the first occurrence of this text.
    QTest::addColumn<QByteArray>("cutAfter");
    QTest::newRow("inside a header line") << QByteArray("qid : 2");
    QTest::newRow("inside an answer line") << QByteArray("anssel: ip:ro");
    QTest::newRow("at a line end without CR LF") << QByteArray("anssel: ip:route ");
    QTest::newRow("between CR and LF") << QByteArray("anssel: ip:route \r");
    QTest::newRow("last line without CR LF") << QByteArray("qtype : XX");
}

void TestResults::cutFilesAreRefused()
{
    QFETCH(QByteArray, cutAfter);
    TestEnv env;
    answeredTestOfEveryType(env);
    const QByteArray whole = ResultFile::Compose(gconDB);
    const qsizetype at = whole.indexOf(cutAfter);
    QVERIFY(at >= 0);
    startAnotherTest(env);
    const QString before = dumpState();
    const QByteArray cut = whole.left(at + cutAfter.size());
    {
        QFile f(env.folder() + "/results/cut.erf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cut);
    }
    const int line = int(cut.count('\n')) + 1;
    QString message;
    try {
        SavedResults::Reopen(gconDB, "cut");
    } catch (const ResultFileError& e) {
        message = e.message;
    }
    QCOMPARE(message, QString("Line %1 of the result file is cut short.").arg(line));
    QCOMPARE(dumpState(), before);

    // The whole file reads.
    QFile f(env.folder() + "/results/cut.erf");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(whole);
    f.close();
    SavedResults::Reopen(gconDB, "cut");
    QCOMPARE(env.count("QuestIds"), 14);
}

// Line 1 shows result 1 however many results there are; the commands still
// start on the empty line after the last result.
void TestResults::listOpensAtItsTop_data()
{
    QTest::addColumn<int>("results");
    QTest::newRow("9") << 9;
    QTest::newRow("10") << 10;
    QTest::newRow("30") << 30;
}

void TestResults::listOpensAtItsTop()
{
    QFETCH(int, results);
    TestEnv env;
    gstrUserName = "learner1";
    for (int i = 1; i <= results; ++i)
        env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
                 "PassScore, MaxScore, Percentage, Result, FileName) VALUES (?, ?, 'learner1', 'G47-318', "
                 "'2012-03-05', '09:07:45', 0, 700, 1000, 0, 'Fail', ?)",
                 {i, QString("Result %1").arg(i), QString("r%1").arg(i)});
    auto& list = Forms::get<frmResBrief>();
    Forms::show(list);
    TestEnv::settle();
    QTableWidget* grid = list.msgResults;
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    QCOMPARE(grid->rowAt(0), 0);
    QCOMPARE(grid->item(grid->rowAt(0), 0)->text(), QString("Result 1"));
    QCOMPARE(list.CurrentLine(), results + 1);
    list.cmdDelRes_Click();
    QCOMPARE(env.msgs().prompts(), QStringList{"Please Select a Row to Delete"});

    // Shown again after a reopened result, it is still at its top.
    list.hide();
    Forms::show(list);
    TestEnv::settle();
    QCOMPARE(grid->rowAt(0), 0);
}

namespace {

enum class SaveFault { FolderInThePlace, RowRefused, ResultsFolderIsAFile, ListFull };

}  // namespace

Q_DECLARE_METATYPE(SaveFault)

namespace {

// The fault made before the press, and taken away again.
void makeFault(const TestEnv& env, SaveFault fault, bool on)
{
    const QString results = env.folder() + "/results";
    const QString target = results + "/learner1_20120305_090745.erf";
    switch (fault) {
    case SaveFault::FolderInThePlace:
        QVERIFY(on ? QDir().mkdir(target) : QDir().rmdir(target));
        break;
    case SaveFault::RowRefused:
        env.exec(on ? "CREATE TRIGGER refuse BEFORE INSERT ON ResultsBrief BEGIN SELECT RAISE(ABORT, 'refused'); END"
                    : "DROP TRIGGER refuse");
        break;
    case SaveFault::ResultsFolderIsAFile:
        if (on) {
            QVERIFY(QDir(results).removeRecursively());
            QFile file(results);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QFile::remove(results));
        }
        break;
    case SaveFault::ListFull:
        if (on)
            env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
                     "PassScore, MaxScore, Percentage, Result, FileName) VALUES (32767, 'Other', 'other', "
                     "'G47-318', '2012-03-05', '09:07:45', 0, 700, 1000, 0, 'Fail', 'other')");
        else
            env.exec("DELETE FROM ResultsBrief WHERE FileName = 'other'");
        break;
    }
}

}  // namespace

// A save that fails says what was not done, why in words with the system's
// or the database's number and text, and what to do; it leaves no row and no
// file of its own, and the same press saves once the cause is gone.
void TestResults::saveFailuresSayWhatWasNotDone_data()
{
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder where the file goes")
        << SaveFault::FolderInThePlace
        << "The result was not saved: a folder stands where the file should be (21 - Is a directory). Remove or "
           "rename that folder and press Save Results again.";
    QTest::newRow("the row refused")
        << SaveFault::RowRefused
        << "The result was not saved: the database refused it (19 - [SQLite]refused (19)). Press Save Results "
           "again.";
    QTest::newRow("a file where the results folder goes")
        << SaveFault::ResultsFolderIsAFile
        << "The result was not saved: a file stands where a folder should be (20 - Not a directory). Remove or "
           "rename that file and press Save Results again.";
    QTest::newRow("the list full")
        << SaveFault::ListFull
        << "The result was not saved: the list of saved results is full. Delete some saved results and press Save "
           "Results again.";
}

void TestResults::saveFailuresSayWhatWasNotDone()
{
    QFETCH(SaveFault, fault);
    QFETCH(QString, message);
    TestEnv env;
    answeredChoiceTest(env);
    gstrUserName = "learner1";
    gstrCandidateName = "Learner One";
    gstrExamTitle = "G47-318 Practice Tests";
    gvarExamDate = QDate(2012, 3, 5);
    gvarExamTime = QTime(9, 7, 45);
    frmGrade& grade = Forms::get<frmGrade>();
    Forms::show(grade);
    makeFault(env, fault, true);
    const QStringList rows = env.rowsOf("ResultsBrief");
    const QStringList files = resultsFolder(env);

    QTest::mouseClick(grade.cmdSave, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbCritical));
    QCOMPARE(env.rowsOf("ResultsBrief"), rows);
    QCOMPARE(QDir(env.folder() + "/results").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             fault == SaveFault::FolderInThePlace ? QStringList{"learner1_20120305_090745.erf"} : QStringList{});
    QVERIFY(grade.isVisible() && grade.cmdSave->isEnabled());

    makeFault(env, fault, false);
    env.msgs().clear();
    QTest::mouseClick(grade.cmdSave, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Result Saved"});
    QCOMPARE(resultsFolder(env), QStringList{"learner1_20120305_090745.erf"});
    QCOMPARE(env.count("ResultsBrief", "FileName = 'learner1_20120305_090745'"), 1);
}

// A save is made when its row is: the file is whole on the disk (under its
// part name) before the row, and in its place only after it. A save ended
// between the steps leaves a part file, which the next start removes (no row)
// or puts in place (row).
void TestResults::theRowComesBetweenTheWriteAndThePlacing()
{
    TestEnv env;
    longChoiceTest(env, 3);
    const QString path = env.folder() + "/results/u_20200101_010101.erf";
    QStringList seen;
    DurableFile::setSystemCallsForTests({{}, [&](int fd) {
                                             struct stat st {};
                                             ::fstat(fd, &st);
                                             const QStringList parts = QDir(env.folder() + "/results")
                                                                           .entryList({".*.part-*"}, QDir::Files
                                                                                                         | QDir::Hidden);
                                             seen << QString("%1 synced: row %2, file %3, part files %4")
                                                         .arg(S_ISDIR(st.st_mode) ? "folder" : "file")
                                                         .arg(env.count("ResultsBrief"))
                                                         .arg(QFile::exists(path))
                                                         .arg(parts.size());
                                             return ::fsync(fd);
                                         }});
    auto restore = qScopeGuard([] { DurableFile::setSystemCallsForTests({}); });
    QCOMPARE(SavedResults::Save(gconDB, summary("u", QDate(2020, 1, 1), QTime(1, 1, 1))),
             SavedResults::SaveOutcome::Saved);
    QCOMPARE(seen, (QStringList{"file synced: row 0, file 0, part files 1", "folder synced: row 1, file 1, part files 0"}));
}

namespace {

// Who left the part file, by the process id its name carries and whether a
// running writer holds it.
enum class Writer {
    Ended,           // a number no process has
    NumberReused,    // a number a live process has now (the writer's, reused)
    StartersNumber,  // the starting trainer's own number (as in a sandbox's own numbering)
    Running,         // a save still writing, in a trainer of another account
};

}  // namespace

Q_DECLARE_METATYPE(Writer)

namespace {

// The name of a part file the writer with process id `pid` makes for `target`.
QString partName(const QString& target, qint64 pid)
{
    return "." + target + QString(".part-%1-%2").arg(pid).arg(4021977);
}

// An id no process has: the system hands out ids below its maximum.
qint64 endedProcess()
{
    QFile max("/proc/sys/kernel/pid_max");
    if (!max.open(QIODevice::ReadOnly))
        qFatal("the largest process id cannot be read");
    return max.readAll().trimmed().toLongLong();
}

constexpr uid_t kNobody = 65534;

// A Save Results of another account under way: the trainer's writer has
// staged the file and holds its part file while the row is still to come.
// Run as root the writer runs as nobody, else as this account.
class RunningWriter {
public:
    RunningWriter(const QString& target, const QByteArray& content)
    {
        if (::geteuid() == 0)
            m_process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    ::_exit(126);
            });
        m_process.start(TESSARO_TRAINER_UNDER_TEST, {QDir::tempPath(), "stage", target, QString::fromLatin1(content)});
        QByteArray said;
        (void)QTest::qWaitFor(
            [&] {
                said += m_process.readAllStandardOutput();
                return said.contains('\n') || m_process.state() == QProcess::NotRunning;
            },
            60000);
        if (said.startsWith("STAGED "))
            m_part = QFile::decodeName(said.mid(7).trimmed());
        else
            m_failure = QString::fromLocal8Bit(said + m_process.readAllStandardError());
    }
    ~RunningWriter()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    // The part file, empty when the writer could not stage it (`failure` says why).
    QString part() const { return m_part; }
    QString failure() const { return m_failure; }

private:
    QProcess m_process;
    QString m_part;
    QString m_failure;
};

}  // namespace

// The start finishes what a save ended half-way left: a part file no running
// writer holds is put in place when its row was made and no file is there,
// and removed otherwise, whatever process id its name carries, a live
// process's or the starting trainer's own included. A running writer's part
// file (held under its lock), a file in place and names of other kinds stay
// as they are.
void TestResults::startFinishesSavesThatEndedHalfWay_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<bool>("row");
    QTest::addColumn<bool>("fileInPlace");
    QTest::addColumn<QString>("expectedFile");  // at the result's name after the start: "part", "placed" or "-" (none)
    QTest::addColumn<bool>("partKept");
    QTest::newRow("ended before its row") << Writer::Ended << false << false << "-" << false;
    QTest::newRow("ended after its row") << Writer::Ended << true << false << "part" << false;
    QTest::newRow("ended, a file of the name without a row") << Writer::Ended << false << true << "placed" << false;
    QTest::newRow("ended, the row's file in place") << Writer::Ended << true << true << "placed" << false;
    QTest::newRow("its number reused, before its row") << Writer::NumberReused << false << false << "-" << false;
    QTest::newRow("its number reused, after its row") << Writer::NumberReused << true << false << "part" << false;
    QTest::newRow("the starter's number, before its row") << Writer::StartersNumber << false << false << "-" << false;
    QTest::newRow("the starter's number, after its row") << Writer::StartersNumber << true << false << "part" << false;
    QTest::newRow("running, before its row") << Writer::Running << false << false << "-" << true;
    QTest::newRow("running, after its row") << Writer::Running << true << false << "-" << true;
}

void TestResults::startFinishesSavesThatEndedHalfWay()
{
    QFETCH(Writer, writer);
    QFETCH(bool, row);
    QFETCH(bool, fileInPlace);
    QFETCH(QString, expectedFile);
    QFETCH(bool, partKept);
    TestEnv env;
    env.addConfiguration();
    const QString results = env.folder() + "/results";
    QVERIFY(QDir().mkpath(results));
    const QString name = "learner1_20120305_090745.erf";
    const QByteArray staged = "qid : 1\r\nqtype : S\r\n";
    std::unique_ptr<RunningWriter> running;
    QString part;
    if (writer == Writer::Running) {
        // The other account's trainer reaches its own program folder.
        QVERIFY(QFile::setPermissions(env.folder(), QFileDevice::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(results, QFileDevice::Permissions(0x7777)));
        running = std::make_unique<RunningWriter>(results + "/" + name, staged);
        QVERIFY2(!running->part().isEmpty(), qPrintable(running->failure()));
        part = QFileInfo(running->part()).fileName();
        QCOMPARE(QFileInfo(running->part()).ownerId(), ::geteuid() == 0 ? kNobody : ::geteuid());
    } else {
        const qint64 pid = writer == Writer::Ended          ? endedProcess()
                           : writer == Writer::NumberReused ? qint64(::getppid())
                                                            : qint64(::getpid());
        part = partName(name, pid);
        writeFile(results + "/" + part, staged);
    }
    if (fileInPlace)
        writeFile(results + "/" + name, "qid : 2\r\nqtype : M\r\n");
    if (row)
        env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
                 "PassScore, MaxScore, Percentage, Result, FileName) VALUES (1, 'Learner One', 'learner1', "
                 "'G47-318', '2012-03-05', '09:07:45', 0, 700, 1000, 0, 'Fail', 'learner1_20120305_090745')");
    // Not names a save makes: never taken for one.
    const QStringList others = {".notes.erf.part-x-1", QString("learner1.erf.part-%1-1").arg(endedProcess())};
    for (const QString& other : others)
        writeFile(results + "/" + other, "other");

    QVERIFY(Module1::Main());
    QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    const QByteArray content = expectedFile == "part"    ? staged
                               : expectedFile == "placed" ? QByteArray("qid : 2\r\nqtype : M\r\n")
                                                         : QByteArray();
    QCOMPARE(QFile::exists(results + "/" + name), expectedFile != "-");
    QCOMPARE(readFile(results + "/" + name), content);
    QCOMPARE(QFile::exists(results + "/" + part), partKept);
    for (const QString& other : others)
        QVERIFY2(QFile::exists(results + "/" + other), qPrintable(other));
    QCOMPARE(env.count("ResultsBrief"), row ? 1 : 0);
}

// An account that cannot open a part file (another account's, readable by
// that account alone) learns from the kernel's table of held locks whether
// its writer still holds it: a held one stays, one whose writer has ended
// goes. Run as root, the sweep is made with the file permissions of nobody.
void TestResults::sweepAsksTheKernelOfPartFilesItCannotOpen_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("its writer holds it") << true;
    QTest::newRow("its writer has ended") << false;
}

void TestResults::sweepAsksTheKernelOfPartFilesItCannotOpen()
{
    QFETCH(bool, held);
    if (::geteuid() != 0)
        QSKIP("another account's file is made by root only");
    TestEnv env;
    env.addConfiguration();
    const QString results = env.folder() + "/results";
    QVERIFY(QDir().mkpath(results));
    QVERIFY(QFile::setPermissions(env.folder(), QFileDevice::Permissions(0x7711)));
    QVERIFY(QFile::setPermissions(results, QFileDevice::Permissions(0x7777)));
    DurableFile::Staged staged;
    QVERIFY(!DurableFile::Stage(results + "/learner1_20120305_090745.erf", "qid : 1\r\n", staged));
    QVERIFY(::chmod(QFile::encodeName(staged.part).constData(), 0600) == 0);
    if (!held)
        staged.lock.release();

    ::setfsuid(kNobody);
    QFile probe(staged.part);
    const bool opened = probe.open(QIODevice::ReadOnly);
    SavedResults::FinishInterruptedSaves(gconDB);
    ::setfsuid(0);
    QVERIFY(!opened);
    QCOMPARE(QFile::exists(staged.part), held);
    QCOMPARE(resultsFolder(env).size(), held ? 1 : 0);
}

// --- Long and hand-made result files; the saved title ----------------------

// A file that sets the same answers over and over (a hand-made or damaged
// file: a million lines for one question) reopens as the file that sets each
// of them once, in the same order: the last value of each place stays.
void TestResults::answersSetManyTimesKeepTheLast_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("earlier");  // written many times
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<QString>("places");  // the question's answer places, in order
    QTest::addColumn<QString>("stored");
    QTest::newRow("F1") << QByteArray("qid : 23\r\nqtype : F1\r\n")
                        << QByteArray("ansid:1\r\nanssel:first try\r\nansid:2\r\nanssel:hub\r\n")
                        << QByteArray("ansid:1\r\nanssel: router \r\n")
                        << "SELECT quote(AnsSel) FROM FillNBlankType1 WHERE QID = 23 ORDER BY AnsSrNo"
                        << "' router ','hub'";
    QTest::newRow("F2") << QByteArray("qid : 24\r\nqtype : F2\r\n")
                        << QByteArray("ansid:1\r\nanssel:vlan\r\nansid:2\r\nanssel:o'trunk\r\n")
                        << QByteArray("ansid:1\r\nanssel:\r\n")
                        << "SELECT quote(AnsSel) FROM FillNBlankType2 WHERE QID = 24 ORDER BY AnsSrNo" << "'','o''trunk'";
    QTest::newRow("D") << QByteArray("qid : 19\r\nqtype : D\r\n")
                       << QByteArray("ansid : 1\r\nansrand : 2\r\nanssel : 3\r\nansid : 3\r\nansrand : 1\r\nanssel : 1\r\n")
                       << QByteArray("ansid : 1\r\nansrand : 3\r\nanssel : 0\r\n")
                       << "SELECT AnsRand || ':' || AnsSel FROM DragNDrop WHERE QId = 19 ORDER BY \"Index\""
                       << "3:0,0:0,1:1";
    QTest::newRow("DT") << QByteArray("qid : 20\r\nqtype : DT\r\n")
                        << QByteArray("ansid : 1\r\nansrand : 2\r\nanssel : 3\r\nansid : 2\r\nansrand : 1\r\nanssel : 1\r\n")
                        << QByteArray("ansid : 1\r\nansrand : 3\r\nanssel : 2.5\r\n")
                        << "SELECT AnsRnd || ':' || AnsSel FROM dragdroptype WHERE QID = 20 ORDER BY AnsSrNo"
                        << "3:2,1:1,0:0,0:0";
    QTest::newRow("DT1") << QByteArray("qid : 21\r\nqtype : DT1\r\n")
                         << QByteArray("ansid:1\r\nansrand:2\r\nanssel:3\r\nansid:3\r\nansrand:1\r\nanssel:1\r\n")
                         << QByteArray("ansid:1\r\nansrand:3\r\nanssel:0\r\n")
                         << "SELECT AnsRnd || ':' || AnsSel FROM DragDropType1 WHERE QID = 21 ORDER BY AnsSrNo"
                         << "3:0,0:0,1:1";
    QTest::newRow("DT2") << QByteArray("qid : 22\r\nqtype : DT2\r\n")
                         << QByteArray("ansid:1\r\nanssel:3\r\nansid:2\r\nanssel:1\r\n")
                         << QByteArray("ansid:1\r\nanssel:2\r\n")
                         << "SELECT AnsSel FROM DragNDrop WHERE QId = 22 ORDER BY AnsSrNo" << "2,1,0";
    QTest::newRow("TL") << QByteArray("qid : 27\r\nqtype : TL\r\n")
                        << QByteArray("ansid:1\r\nscsubqid:1\r\nanssel:1\r\nansid:2\r\nscsubqid:2\r\nanssel:2\r\n")
                        << QByteArray("ansid:2\r\nscsubqid:1\r\nanssel:2\r\nansid:1\r\nscsubqid:1\r\nanssel:0\r\n")
                        << "SELECT AnsSel FROM Testlet_ScAns WHERE Qid = 27 ORDER BY SubQid, AnsId" << "0,2,0,0,2,0";
    QTest::newRow("SML") << QByteArray("qid : 28\r\nqtype : SML\r\n")
                         << QByteArray("ansid:3\r\nsimsubqid:1\r\nanssel:3\r\nansid:1\r\nsimsubqid:2\r\nanssel:1\r\n")
                         << QByteArray("ansid:3\r\nsimsubqid:1\r\nanssel:0\r\n")
                         << "SELECT AnsSel FROM Simlet_Ans WHERE Qid = 28 ORDER BY SubQid, AnsId" << "0,0,0,1,0,0";
    QTest::newRow("SIM") << QByteArray("qid : 29\r\nqtype : SIM\r\n") << QByteArray("ansid : 1\r\n")
                         << QByteArray("ansid : 3\r\n")
                         << "SELECT CmdTyped FROM Simulator_commands WHERE QId = 29 ORDER BY \"Index\"" << "1,0,1";
}

void TestResults::answersSetManyTimesKeepTheLast()
{
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, last);
    QFETCH(QString, places);
    QFETCH(QString, stored);
    TestEnv env;
    answeredTestOfEveryType(env);
    startAnotherTest(env);
    QDir().mkpath(ResultFile::Folder());
    writeFile(ResultFile::PathFor("long"), question + earlier.repeated(2000) + last);
    writeFile(ResultFile::PathFor("short"), question + earlier + last);

    SavedResults::Reopen(gconDB, "long");
    QCOMPARE(env.scalar("WITH t(p) AS (" + places + ") SELECT group_concat(p, ',') FROM t").toString(), stored);
    const QString fromLong = dumpState();
    startAnotherTest(env);
    SavedResults::Reopen(gconDB, "short");
    QCOMPARE(fromLong, dumpState());
}

// A question that appears twice under two types that set the same column
// (D by Index, DT2 by AnsSrNo, both DragNDrop.AnsSel) sets it in file order.
void TestResults::twoTypesOnOneRowKeepTheFileOrder_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("stored");
    const QByteArray asD = "qid : 19\r\nqtype : D\r\nansid : 2\r\nanssel : 5\r\n";
    const QByteArray asDT2 = "qid : 19\r\nqtype : DT2\r\nansid:2\r\nanssel:7\r\n";
    QTest::newRow("D last") << asDT2 + asD << 5;
    QTest::newRow("DT2 last") << asD + asDT2 << 7;
    QTest::newRow("D last, each many times") << asDT2.repeated(50) + asD.repeated(50) << 5;
    QTest::newRow("DT2 last, each many times") << asD.repeated(50) + asDT2.repeated(50) << 7;
}

void TestResults::twoTypesOnOneRowKeepTheFileOrder()
{
    QFETCH(QByteArray, file);
    QFETCH(int, stored);
    TestEnv env;
    answeredTestOfEveryType(env);
    ResultFile::Replay(gconDB, ResultFile::Parse(file));
    QCOMPARE(env.scalar("SELECT AnsSel FROM DragNDrop WHERE QId = 19 AND \"Index\" = 2").toInt(), stored);
}

// A file adds at most 100,000 rows to the test (options shown, options chosen,
// tree placements, hot-spot markers, counted together); one more and it is
// refused with the tables as they were. Lines that add no row do not count.
void TestResults::answersUpToTheBoundReopen_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("reopens");
    auto lines = [](const QByteArray& line, int n) { return line.repeated(n); };
    const QByteArray choice = "qid : 1\r\nqtype : S\r\n";
    QTest::newRow("100,000 options shown") << choice + lines("ansid : 2\r\n", 100000) << true;
    QTest::newRow("100,001 options shown") << choice + lines("ansid : 2\r\n", 100001) << false;
    QTest::newRow("100,001 options chosen") << choice + lines("selansid : 2\r\n", 100001) << false;
    QTest::newRow("100,001 tree placements")
        << QByteArray("qid : 26\r\nqtype : TW\r\nansid:1\r\n") + lines("linknodeid:2\r\n", 100001) << false;
    QTest::newRow("100,001 hot-spot markers")
        << QByteArray("qid : 25\r\nqtype : HS\r\nName:Pichsicon\r\nType:PictureBox\r\n")
               + lines("Path:Imageicon.jpg\r\n", 100001)
        << false;
    QTest::newRow("50,000 shown, then 50,001 chosen")
        << choice + lines("ansid : 2\r\n", 50000) + lines("selansid : 2\r\n", 50001) << false;
    QTest::newRow("100,001 lines that add no row")
        << QByteArray("qid : 20\r\nqtype : DT\r\n") + lines("ansid : 1\r\n", 100001)
               + choice + lines("answer : 2\r\n", 100001) + lines("Path:Imageicon.jpg\r\n", 100001)
        << true;
}

void TestResults::answersUpToTheBoundReopen()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, reopens);
    TestEnv env;
    answeredChoiceTest(env);
    const QString before = dumpState();
    QDir().mkpath(ResultFile::Folder());
    writeFile(ResultFile::PathFor("big"), file);
    reopenListedBig(env);
    if (reopens) {
        QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
        QVERIFY(Forms::isLoaded<frmGrade>() && Forms::loaded<frmGrade>()->isVisible());
        QCOMPARE(env.count("AnsIds"), int(file.count("\nansid : 2\r")));
    } else {
        QCOMPARE(env.msgs().prompts(),
                 QStringList{"The result file holds more than 100000 answers and cannot be reopened."});
        QCOMPARE(env.msgs().shown[0].title, QString("Results"));
        QCOMPARE(dumpState(), before);
        QVERIFY(!Forms::isLoaded<frmGrade>());
    }
}

// A hand-made bank that declares its key columns as text and holds the keys
// as text: the database still matches them to the file's numbers, and the
// answers land as they always did.
void TestResults::handMadeBankKeysStillMatch()
{
    TestEnv env;
    env.exec("DROP TABLE dragdroptype");
    env.exec("CREATE TABLE dragdroptype (QID TEXT, AnsSrNo TEXT, Answer TEXT, AnsCtlVisible INTEGER, "
             "dispcoranssrno INTEGER, AnsSel INTEGER, AnsRnd INTEGER)");
    env.exec("INSERT INTO dragdroptype VALUES ('20', '1', 'hub', 1, 1, 0, 0)");
    env.exec("INSERT INTO dragdroptype VALUES ('20', '2', 'switch', 1, 2, 0, 0)");
    ResultFile::Replay(gconDB, ResultFile::Parse("qid : 20\r\nqtype : DT\r\nansid : 2\r\nansrand : 1\r\n"
                                                 "anssel : 2\r\nansid : 1\r\nansrand : 2\r\nanssel : 1\r\n"));
    QCOMPARE(env.scalar("SELECT group_concat(AnsSrNo || ':' || AnsRnd || ':' || AnsSel) FROM dragdroptype").toString(),
             QString("1:2:1,2:1:2"));
}

// The results row holds the title the test showed: the configured exam name,
// up to its 100 characters, and " Practice Tests".
void TestResults::savedTitleKeepsTheWholeExamName()
{
    TestEnv env;
    answeredChoiceTest(env);
    SavedResults::Summary s = summary("learner1", QDate(2020, 1, 1), QTime(1, 0, 0));
    s.examName = QString(100, 'E') + " Practice Tests";
    QCOMPARE(SavedResults::Save(gconDB, s), SavedResults::SaveOutcome::Saved);
    const QList<SavedResults::Row> rows = SavedResults::ListFor(gconDB, "learner1");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].examName, s.examName);
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
