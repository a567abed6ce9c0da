// Reading the fields of a statement's rows: stored column names are matched
// without regard to letter case, as the windows name them.

#include "Database.h"
#include "Module1.h"
#include "TestBase.h"

#include <QTest>

using namespace Module1;

class TestRecordset : public QObject {
    Q_OBJECT
private slots:
    void fieldsByName_data();
    void fieldsByName();
    void unknownFieldAndEndOfRows();
};

void TestRecordset::fieldsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("as stored") << "QName" << QVariant("Question 7");
    QTest::newRow("lower case") << "qid" << QVariant(7);
    QTest::newRow("upper case") << "CATIND" << QVariant(1);
    QTest::newRow("mixed") << "dIFFlEVEL" << QVariant("B");
    QTest::newRow("quoted keyword, other case") << "index" << QVariant(2);
}

void TestRecordset::fieldsByName()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    TestEnv env;
    env.addChoiceQuestions(7, 1);
    Recordset rs = gconDB.OpenRecordset(
        "SELECT q.QId, q.QName, q.CatInd, q.DiffLevel, a.\"Index\" FROM Questions q "
        "JOIN Answers a ON a.QId = q.QId WHERE a.CorrectAns = 1");
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(name).toString(), value.toString());
}

void TestRecordset::unknownFieldAndEndOfRows()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    Recordset rs = gconDB.OpenRecordset("SELECT QId FROM Questions");
    try {
        rs.Fields("QIdx");
        QFAIL("an unknown field was read");
    } catch (const DbError& e) {
        QCOMPARE(e.number, 3265);
    }
    rs.MoveNext();
    QVERIFY(rs.Eof());
    try {
        rs.Fields("qid");
        QFAIL("a field was read past the last row");
    } catch (const DbError& e) {
        QCOMPARE(e.number, 3021);
    }
}

QTEST_MAIN(TestRecordset)
#include "tst_recordset.moc"
