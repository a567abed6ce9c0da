// The question database: defaults, positional column orders, letter-case
// rules and quoting, on the schema the build ships, and the sample bank.

#include "Module1.h"
#include "TestBase.h"

#include <QRegularExpression>
#include <QTest>
#include <tuple>

using namespace Module1;

// Rows written through a TestEnv are read back through the global gconDB, so a test creates its
// own env before it touches the database. The expected row counts rely on starting from that fresh
// state.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void freshExamStateRowsReadZero();
    void positionalColumns_data();
    void positionalColumns();
    void treePlacementsLandInTheSameColumns();
    void letterCase_data();
    void letterCase();
    void apostropheRoundTrips();
    void sampleBankIsComplete();
    void samplePictureAnswersMatchTheirExplanations_data();
    void samplePictureAnswersMatchTheirExplanations();
    void examStateFindsAQuestionWithoutReadingTheTest_data();
    void examStateFindsAQuestionWithoutReadingTheTest();
};

void TestSchema::freshExamStateRowsReadZero()
{
    TestEnv env;
    // Only key columns are given in these inserts, so the values read back below are what the
    // schema supplies for the others. Index is a keyword in SQL and has to stand in double quotes
    // as a column name.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 10)");
    env.exec("INSERT INTO BookMark (QId) VALUES (10)");
    env.exec("INSERT INTO HsIconCoord (QID) VALUES (10)");
    env.exec("INSERT INTO Questions (QId) VALUES (10)");

    Recordset rs = gconDB.OpenRecordset("SELECT Attempted, Incorrect, Bookmarked, DiffLvl FROM QuestIds");
    QCOMPARE(rs.Fields("Attempted").toInt(), 0);
    QCOMPARE(rs.Fields("Incorrect").toInt(), 0);
    QCOMPARE(rs.Fields("Bookmarked").toInt(), 0);
    // This column has no default: a row without a value stays NULL, which can be told from 0.
    QVERIFY(rs.Fields("DiffLvl").isNull());
    QCOMPARE(env.scalar("SELECT Deleted FROM BookMark").toInt(), 0);
    QCOMPARE(env.scalar("SELECT AnsCor FROM HsIconCoord").toInt(), 0);
    QVERIFY(env.scalar("SELECT QName FROM Questions").isNull());
    QVERIFY(env.scalar("SELECT Expln FROM Questions").isNull());
}

// A statement that inserts without column names, or reads a field by number, depends on the order
// of the columns. If that order changed, access by name would still work, but such values would
// land in the wrong place.
void TestSchema::positionalColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("leading");
    QTest::newRow("testlet") << "Testlet_ScmQus" << QStringList{"Qid", "ScenarioText", "NoofQus", "Exp_Path"};
    QTest::newRow("testlet sub") << "Testlet_ScsubQus" << QStringList{"SubQid", "SubQname", "subqtype"};
    QTest::newRow("html card") << "tblhtmlfilepath" << QStringList{"Qid", "htmlfilepath"};
    QTest::newRow("font") << "user_font" << QStringList{"font_size"};
    QTest::newRow("tree answers") << "TvwAnsSelected" << QStringList{"Qid", "LinkNodeid", "AnsId"};
    QTest::newRow("config") << "AdminConfig"
                            << QStringList{"Index", "ExamName", "Etype", "NofQues", "PassPercentage", "MaxScore",
                                           "MaxTime", "LearnMode", "ExamMode", "SimulatorMode", "BeginScore",
                                           "IntScore", "ExpScore", "Previous", "Review", "Exams"};
}

void TestSchema::positionalColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, leading);
    TestEnv env;
    const QStringList names = gconDB.OpenRecordset("SELECT * FROM " + table).fieldNames();
    // Only the leading names are compared, so a table may have more columns after them. A table
    // with fewer gives a shorter list and fails too.
    QCOMPARE(names.mid(0, leading.size()), leading);
}

void TestSchema::treePlacementsLandInTheSameColumns()
{
    TestEnv env;
    // Without column names, SQLite needs one value for each column, so this insert also fails if
    // the table gains a fourth. The three numbers differ from each other so that swapped columns
    // show up when both rows are read back.
    env.exec("INSERT INTO TvwAnsSelected VALUES (7, 3, 2)");
    env.exec("INSERT INTO TvwAnsSelected (Qid, LinkNodeid, AnsId) VALUES (7, 3, 2)");
    Recordset rs = gconDB.OpenRecordset("SELECT Qid, LinkNodeid, AnsId FROM TvwAnsSelected");
    QCOMPARE(rs.RecordCount(), 2);
    for (; !rs.Eof(); rs.MoveNext()) {
        QCOMPARE(rs.Fields("Qid").toInt(), 7);
        QCOMPARE(rs.Fields("LinkNodeid").toInt(), 3);
        QCOMPARE(rs.Fields(2).toInt(), 2);
    }
}

// The last column is the number of rows the probe must find: 1 where letter case is ignored, 0
// where 'S' and 's' stay different. SQLite compares text exactly by default, so the first three
// rows hold only if their columns are declared otherwise.
void TestSchema::letterCase_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<int>("matches");
    QTest::newRow("login name") << "INSERT INTO User (Uname) VALUES ('Default User')"
                                << "SELECT count(*) FROM User WHERE Uname = 'DEFAULT user'" << 1;
    QTest::newRow("category") << "INSERT INTO Categories (\"Index\", CatName) VALUES (1, 'Routing')"
                              << "SELECT count(*) FROM Categories WHERE CatName = 'ROUTING'" << 1;
    QTest::newRow("result owner") << "INSERT INTO ResultsBrief (\"Index\", UserName, FileName) VALUES (1, 'Kim', 'Kim_1')"
                                  << "SELECT count(*) FROM ResultsBrief WHERE UserName = 'kim' AND FileName = 'KIM_1'"
                                  << 1;
    QTest::newRow("type code stays exact") << "INSERT INTO Questions (QId, QType) VALUES (1, 'S')"
                                           << "SELECT count(*) FROM Questions WHERE QType = 's'" << 0;
}

void TestSchema::letterCase()
{
    QFETCH(QString, insert);
    QFETCH(QString, probe);
    QFETCH(int, matches);
    TestEnv env;
    env.exec(insert);
    QCOMPARE(env.scalar(probe).toInt(), matches);
}

void TestSchema::apostropheRoundTrips()
{
    TestEnv env;
    // Apostrophes, double quotes, a semicolon and a comment mark would change the statement if
    // this text were pasted into it. Bound to the question marks it is plain data: it comes back
    // unchanged, and the single row in User shows that the table is still there.
    const QString name = "O'Brien's \"quoted\"; DROP TABLE User; --";
    env.exec("INSERT INTO User (Uname, Name, Email, Phone) VALUES (?, ?, 'NA', 'NA')", {name, name});
    QCOMPARE(env.scalar("SELECT Name FROM User WHERE Uname = ?", {name}).toString(), name);
    QCOMPARE(env.count("User"), 1);
}

void TestSchema::sampleBankIsComplete()
{
    TestEnv env(TestEnv::Bank::Sample);
    QVERIFY(env.count("Questions", "QType IN ('S', 'M')") >= 130);
    QVERIFY(env.scalar("SELECT count(DISTINCT CatInd) FROM Questions").toInt() >= 4);
    QCOMPARE(env.count("Questions", "CatInd NOT IN (SELECT \"Index\" FROM Categories)"), 0);
    // NULL needs its own condition, since comparing NULL with '' is not true in SQL.
    QCOMPARE(env.count("Questions", "Expln IS NULL OR Expln = ''"), 0);
    // Single choice: exactly one correct option; multiple choice: two or more.
    QCOMPARE(env.count("Questions q", "QType = 'S' AND (SELECT sum(CorrectAns) FROM Answers a WHERE a.QId = q.QId) <> 1"),
             0);
    QCOMPARE(env.count("Questions q", "QType = 'M' AND (SELECT sum(CorrectAns) FROM Answers a WHERE a.QId = q.QId) < 2"),
             0);
    QCOMPARE(env.count("AdminConfig", "\"Index\" = 1"), 1);
    QCOMPARE(env.count("AdminDef", "\"Index\" = 1"), 1);
    QCOMPARE(env.count("user_font"), 1);
    QCOMPARE(env.count("User", "Uname = 'Default User'"), 1);
    // Counts cannot be negative, so a sum of 0 means that each of these three exam state tables is
    // empty.
    QCOMPARE(env.count("QuestIds") + env.count("AnsIds") + env.count("AnsSelected"), 0);
}

// A row names the option expected in one slot of a picture question: 222 has four slots, and its
// slot 2 must hold TCP.
void TestSchema::samplePictureAnswersMatchTheirExplanations_data()
{
    QTest::addColumn<int>("qid");
    QTest::addColumn<int>("slot");  // in the order the picture draws its boxes
    QTest::addColumn<QString>("option");
    const QList<std::tuple<int, int, const char*>> rows{
        {221, 1, "Switch"}, {221, 2, "Router"},
        {222, 1, "HTTP"}, {222, 2, "TCP"}, {222, 3, "IP"}, {222, 4, "Ethernet"},
        {223, 1, "192.168.1.1"}, {223, 2, "192.168.2.1"},
        {224, 1, "Straight-through"}, {224, 2, "Crossover"}, {224, 3, "Rollover"},
        {225, 1, "SYN"}, {225, 2, "SYN-ACK"}, {225, 3, "ACK"},
        {226, 1, "443"}, {226, 2, "22"}, {226, 3, "53"},
        // The link between the switches first, then the PC of VLAN 10 and the PC of VLAN 20.
        {227, 1, "Trunk port"}, {227, 2, "Access port"}, {227, 3, "Access port"},
        {228, 1, "DHCPDISCOVER"}, {228, 2, "DHCPOFFER"}, {228, 3, "DHCPREQUEST"}, {228, 4, "DHCPACK"},
        {229, 1, "10.1.1.0"}, {229, 2, "10.1.1.1"}, {229, 3, "10.1.1.63"},
        {230, 1, "Firewall"}, {230, 2, "Web server"}, {230, 3, "Database server"},
    };
    for (const auto& [qid, slot, option] : rows)
        QTest::addRow("%d slot %d", qid, slot) << qid << slot << QString(option);
}

void TestSchema::samplePictureAnswersMatchTheirExplanations()
{
    QFETCH(int, qid);
    QFETCH(int, slot);
    QFETCH(QString, option);
    TestEnv env(TestEnv::Bank::Sample);
    // Row k stands for slot k; its Dispcoranssrno names the option that belongs there.
    const QVariant stored = env.scalar(
        "SELECT o.Answer FROM DragDropType1 r JOIN DragDropType1 o ON o.QID = r.QID AND o.AnsSrNo = r.Dispcoranssrno "
        "WHERE r.QID = ? AND r.AnsSrNo = ?",
        {qid, slot});
    // The query joins the table to itself: r is the row of the slot, o the row of the same
    // question whose AnsSrNo equals r.Dispcoranssrno. If row 1 of a question held 2 there, the
    // answer text of row 2 would be expected in slot 1.
    QCOMPARE(stored.toString(), option);
    QVERIFY(env.scalar("SELECT Expln FROM Questions WHERE QId = ?", {qid}).toString().contains(option, Qt::CaseInsensitive));
    // Each slot of the picture has its row.
    const int boxes = env.count("coordinates", QString("Qid = %1 AND Ctltype = 'Label' AND CtlVisible = 1").arg(qid));
    QVERIFY(slot <= boxes);
    // Rows with a Dispcoranssrno of 0 are left out, so a question may list options that fill no
    // slot; the remaining rows must match the visible label boxes in number.
    QCOMPARE(env.count("DragDropType1", QString("QID = %1 AND Dispcoranssrno <> 0").arg(qid)), boxes);
}

void TestSchema::examStateFindsAQuestionWithoutReadingTheTest_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("QuestIds") << "QuestIds" << "QId";
    QTest::newRow("AnsIds") << "AnsIds" << "Qid";
    QTest::newRow("AnsSelected") << "AnsSelected" << "QId";
    QTest::newRow("HsIconCoord") << "HsIconCoord" << "QID";
    QTest::newRow("TvwAnsSelected") << "TvwAnsSelected" << "Qid";
    QTest::newRow("BookMark") << "BookMark" << "QId";
    QTest::newRow("BookMarkExam") << "BookMarkExam" << "QId";
    // Content tables whose answer, flag or score columns the tests write.
    QTest::newRow("dragdroptype") << "dragdroptype" << "QID";
    QTest::newRow("DragDropType1") << "DragDropType1" << "QID";
    QTest::newRow("DragNDrop") << "DragNDrop" << "QId";
    QTest::newRow("FillNBlankType1") << "FillNBlankType1" << "QID";
    QTest::newRow("FillNBlankType2") << "FillNBlankType2" << "QID";
    QTest::newRow("Simulator_commands") << "Simulator_commands" << "QId";
    QTest::newRow("Testlet_ScmQus") << "Testlet_ScmQus" << "Qid";
    QTest::newRow("Testlet_ScsubQus") << "Testlet_ScsubQus" << "Qid";
    QTest::newRow("Testlet_ScAns") << "Testlet_ScAns" << "Qid";
    QTest::newRow("Simlet_Mqus") << "Simlet_Mqus" << "Qid";
    QTest::newRow("Simlet_SubQus") << "Simlet_SubQus" << "Qid";
    QTest::newRow("Simlet_Ans") << "Simlet_Ans" << "Qid";
}

void TestSchema::examStateFindsAQuestionWithoutReadingTheTest()
{
    // Verdicts, flags, answers and scores are written and read question by question:
    // a scan of the whole table for each would make a long test quadratic.
    QFETCH(QString, table);
    QFETCH(QString, column);
    // Both banks are checked, since an index missing from either one would bring the full scan
    // back there.
    for (const TestEnv::Bank bank : {TestEnv::Bank::Empty, TestEnv::Bank::Sample}) {
        TestEnv env(bank);
        // EXPLAIN QUERY PLAN only describes how SQLite would run the update and changes no row.
        // Setting rowid to itself lets one statement text serve these tables without naming a
        // column to write. Table and column go in as text because identifiers cannot be bound; the
        // value 7 is.
        Recordset plan = Module1::gconDB.OpenRecordset(
            QString("EXPLAIN QUERY PLAN UPDATE %1 SET rowid = rowid WHERE %2 = ?").arg(table, column), {7});
        QStringList steps;
        for (; !plan.Eof(); plan.MoveNext())
            steps << plan.Fields("detail").toString();
        // SQLite reports a lookup as SEARCH and a full read as SCAN. The pattern wants an index by
        // name, plain or covering; a lookup by integer primary key is worded differently and would
        // not match.
        QVERIFY2(steps.join(' ').contains(QRegularExpression("SEARCH \\w+ USING (COVERING )?INDEX")),
                 qPrintable(steps.join(" / ")));
    }
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
