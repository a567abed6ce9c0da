// A batch of writes is all or nothing: whatever fails half-way, nested or not,
// leaves no row behind.

#include "Database.h"
#include "Module1.h"
#include "TestBase.h"

#include <QTest>

using Module1::gconDB;

namespace {

enum class Ending {
    Committed,          // every statement ran; the batch commits
    StatementFails,     // the third statement fails; the error leaves the batch
    InnerFailsCaught,   // an inner batch's statement fails; its caller catches and commits the outer
    InnerNotCommitted,  // an inner batch ends without commit; the outer commits
    LaterBatchFails,    // the batch commits; a second one opened in the same scope fails half-way
};

void insertUser(const QString& name)
{
    gconDB.Execute("INSERT INTO User (Uname, Name) VALUES (?, ?)", {name, name});
}

}  // namespace

Q_DECLARE_METATYPE(Ending)

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void batchIsAllOrNothing_data();
    void batchIsAllOrNothing();
};

void TestDatabase::batchIsAllOrNothing_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<bool>("throws");
    QTest::newRow("committed") << Ending::Committed << 3 << false;
    QTest::newRow("statement fails half-way") << Ending::StatementFails << 0 << true;
    QTest::newRow("inner batch fails, error caught") << Ending::InnerFailsCaught << 0 << true;
    QTest::newRow("inner batch left uncommitted") << Ending::InnerNotCommitted << 0 << true;
    QTest::newRow("committed, then a later batch fails") << Ending::LaterBatchFails << 2 << true;
}

void TestDatabase::batchIsAllOrNothing()
{
    QFETCH(Ending, ending);
    QFETCH(int, rowsLeft);
    QFETCH(bool, throws);
    TestEnv env;

    bool thrown = false;
    try {
        Connection::Batch batch(gconDB);
        insertUser("first");
        insertUser("second");
        switch (ending) {
        case Ending::Committed:
            insertUser("third");
            break;
        case Ending::StatementFails:
            gconDB.Execute("INSERT INTO NoSuchTable VALUES (1)");
            break;
        case Ending::InnerFailsCaught:
            try {
                Connection::Batch inner(gconDB);
                insertUser("third");
                gconDB.Execute("INSERT INTO NoSuchTable VALUES (1)");
                inner.commit();
            } catch (const DbError&) {
            }
            break;
        case Ending::InnerNotCommitted: {
            Connection::Batch inner(gconDB);
            insertUser("third");
            break;
        }
        case Ending::LaterBatchFails:
            break;
        }
        batch.commit();
        if (ending == Ending::LaterBatchFails) {
            Connection::Batch later(gconDB);
            insertUser("third");
            gconDB.Execute("INSERT INTO NoSuchTable VALUES (1)");
            later.commit();
        }
    } catch (const DbError&) {
        thrown = true;
    }
    QCOMPARE(thrown, throws);
    QCOMPARE(env.count("User"), rowsLeft);

    // The connection is usable after a rolled-back batch.
    insertUser("after");
    QCOMPARE(env.count("User"), rowsLeft + 1);
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
