// Reading the fields of a statement's rows: stored column names are matched
// without regard to letter case, as the windows name them, and every text is
// held to the size its column declares in the program's schema.

#include "Database.h"
#include "Module1.h"
#include "TestBase.h"

#include <QTest>

using namespace Module1;

// The tests fill a bank through TestEnv, open statements with gconDB.OpenRecordset and check what
// Fields returns or throws. Each test function makes its own TestEnv before it touches gconDB, so
// every data row starts from a new environment. The data functions hold only names, texts and
// expected values and need no bank.
class TestRecordset : public QObject {
    Q_OBJECT
private slots:
    void fieldsByName_data();
    void fieldsByName();
    void unknownFieldAndEndOfRows();
    void textsAreHeldToTheirColumns_data();
    void textsAreHeldToTheirColumns();
};

void TestRecordset::fieldsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("as stored") << "QName" << QVariant("Question 7");
    QTest::newRow("lower case") << "qid" << QVariant(7);
    QTest::newRow("upper case") << "CATIND" << QVariant(1);
    QTest::newRow("mixed") << "dIFFlEVEL" << QVariant("B");
    // Index is an SQL keyword, so the statement must quote it, but the lookup takes the bare name.
    QTest::newRow("quoted keyword, other case") << "index" << QVariant(2);
}

void TestRecordset::fieldsByName()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    TestEnv env;
    // The expected values in the data rows rest on what this helper writes for question 7,
    // including a correct answer whose Index is 2.
    env.addChoiceQuestions(7, 1);
    Recordset rs = gconDB.OpenRecordset(
        "SELECT q.QId, q.QName, q.CatInd, q.DiffLevel, a.\"Index\" FROM Questions q "
        "JOIN Answers a ON a.QId = q.QId WHERE a.CorrectAns = 1");
    QVERIFY(!rs.Eof());
    // Compared as text, so the integer type the database hands back does not matter.
    QCOMPARE(rs.Fields(name).toString(), value.toString());
}

void TestRecordset::unknownFieldAndEndOfRows()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    Recordset rs = gconDB.OpenRecordset("SELECT QId FROM Questions");
    // The recordset stands on a row here, so only the name can be at fault. QFAIL is needed
    // because a read that throws nothing would otherwise pass unnoticed.
    try {
        rs.Fields("QIdx");
        QFAIL("an unknown field was read");
    } catch (const DbError& e) {
        QCOMPARE(e.number, 3265);
    }
    rs.MoveNext();
    QVERIFY(rs.Eof());
    try {
        // The name is a valid one in another letter case, so the error can come only from the
        // position.
        rs.Fields("qid");
        QFAIL("a field was read past the last row");
    } catch (const DbError& e) {
        QCOMPARE(e.number, 3021);
    }
}

void TestRecordset::textsAreHeldToTheirColumns_data()
{
    QTest::addColumn<QString>("column");  // a table's column, or an expression over the User row
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("handMade");  // the bank declares every User column TEXT itself

    const QString megabyte(1 << 20, QChar('n'));
    // One character, but two QChars: 39 letters and this make 40 characters in 41 QChars and are
    // kept, while 40 letters and this make 41 characters and lose the whole emoji.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("login name, 1 MB") << "User.Uname" << megabyte << megabyte.left(20) << false;
    QTest::newRow("full name, 1 MB") << "User.Name" << megabyte << megabyte.left(40) << false;
    QTest::newRow("full name, its size") << "User.Name" << megabyte.left(40) << megabyte.left(40) << false;
    QTest::newRow("full name, one past") << "User.Name" << megabyte.left(41) << megabyte.left(40) << false;
    QTest::newRow("emoji on the bound stays whole")
        << "User.Name" << megabyte.left(39) + emoji << megabyte.left(39) + emoji << false;
    QTest::newRow("emoji across the bound goes whole")
        << "User.Name" << megabyte.left(40) + emoji << megabyte.left(40) << false;
    QTest::newRow("exam name, 1 MB") << "AdminConfig.ExamName" << megabyte << megabyte.left(100) << false;
    QTest::newRow("saved title, 1 MB") << "ResultsBrief.ExamName" << megabyte << megabyte.left(115) << false;
    QTest::newRow("question text, 1 MB") << "Questions.QName" << megabyte << megabyte.left(65535) << false;
    QTest::newRow("question text, 65,535") << "Questions.QName" << megabyte.left(65535) << megabyte.left(65535)
                                           << false;
    // An expression has no declared column: it is held to 65,535 characters, not to the 40 of the
    // Name it is computed from.
    QTest::newRow("computed from a name") << "upper(Name)" << megabyte << megabyte.left(65535).toUpper() << false;
    QTest::newRow("hand-made bank, login name") << "User.Uname" << megabyte << megabyte.left(20) << true;
    QTest::newRow("hand-made bank, full name") << "User.Name" << megabyte << megabyte.left(40) << true;
}

void TestRecordset::textsAreHeldToTheirColumns()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QFETCH(bool, handMade);
    TestEnv env;
    // Must come before the inserts, as dropping the table takes its rows along. The plain TEXT
    // columns state no size, yet the same 20 and 40 are expected.
    if (handMade) {
        env.exec("DROP TABLE User");
        env.exec("CREATE TABLE User (Uname TEXT, Name TEXT, Email TEXT, Phone TEXT)");
    }
    env.exec("INSERT INTO User (Uname, Name) VALUES ('kim', 'Kim Lee')");
    env.exec("INSERT INTO AdminConfig (\"Index\") VALUES (1)");
    env.exec("INSERT INTO ResultsBrief (\"Index\") VALUES (1)");
    env.exec("INSERT INTO Questions (QId) VALUES (1)");
    QString sql;
    // A dot marks a table's column: "User.Uname" gives table User and column Uname. "upper(Name)"
    // has none and goes into the SELECT as it stands.
    if (column.contains('.')) {
        const QString table = column.section('.', 0, 0);
        const QString name = column.section('.', 1);
        // Without a WHERE the update reaches every row, so whichever row is read first holds the
        // text.
        env.exec(QString("UPDATE %1 SET %2 = ?").arg(table, name), {stored});
        sql = QString("SELECT %2 FROM %1").arg(table, name);
    } else {
        env.exec("UPDATE User SET Name = ?", {stored});
        sql = "SELECT " + column + " FROM User";
    }

    Recordset rs = gconDB.OpenRecordset(sql);
    QVERIFY(!rs.Eof());
    // Compared by length first: a failure then prints no megabyte.
    QCOMPARE(rs.Fields(0).toString().size(), read.size());
    QCOMPARE(rs.Fields(0).toString(), read);
    // Scalar has to keep the same bound as a read through a Recordset.
    QCOMPARE(gconDB.Scalar(sql).toString(), read);
}

QTEST_MAIN(TestRecordset)
#include "tst_recordset.moc"
