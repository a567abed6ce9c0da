// A batch of writes is all or nothing: whatever fails half-way, nested or not,
// leaves no row behind. Against another program on the same bank (a second
// connection), a unit takes the write lock at its start and a unit whose
// commit is refused leaves the connection ready for the next one.

#include "BankHolder.h"
#include "Database.h"
#include "Module1.h"
#include "TestBase.h"

#include <QElapsedTimer>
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
    void refusedCommitLeavesTheNextUnitWorking();
    void unitTakesTheWriteLockAtItsStart();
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

void TestDatabase::refusedCommitLeavesTheNextUnitWorking()
{
    TestEnv env;
    bool thrown = false;
    {
        Connection::Batch batch(gconDB);
        insertUser("first");
        // Another program reads the bank across the commit: the database
        // refuses the commit as locked, and leaves the unit open.
        BankHolder reader(env, {"BEGIN", "SELECT count(*) FROM User"}, std::chrono::milliseconds(6500));
        QVERIFY2(reader.failure().isEmpty(), qPrintable(reader.failure()));
        try {
            batch.commit();
        } catch (const DbError& e) {
            thrown = true;
            QCOMPARE(e.number, 5);
        }
        reader.join();
    }
    QVERIFY(thrown);

    // The reader is gone: the next unit goes through, and so does a statement
    // of its own; nothing of the refused unit is there.
    try {
        Connection::Batch next(gconDB);
        insertUser("second");
        next.commit();
        insertUser("third");
    } catch (const DbError& e) {
        QFAIL(qPrintable(QString("the next unit failed: %1 - %2").arg(e.number).arg(e.description)));
    }
    QCOMPARE(env.scalar("SELECT group_concat(Uname, ',') FROM User").toString(), QString("second,third"));
}

void TestDatabase::unitTakesTheWriteLockAtItsStart()
{
    TestEnv env;
    // Another program writes the bank and commits 1.5 s later. A unit that
    // starts meanwhile and reads before it writes waits for it once, at its
    // start, and then goes through. Had it started by reading, it would hold
    // the other program's commit up while waiting for that program's lock,
    // and give up after the whole wait.
    BankHolder writer(env, {"BEGIN IMMEDIATE", "INSERT INTO User (Uname, Name) VALUES ('other', 'Other Program')"},
                      std::chrono::milliseconds(1500), "COMMIT");
    QVERIFY2(writer.failure().isEmpty(), qPrintable(writer.failure()));
    QElapsedTimer clock;
    clock.start();
    try {
        Connection::Batch batch(gconDB);
        const int before = gconDB.Scalar("SELECT count(*) FROM User").toInt();
        insertUser(QString("mine after %1").arg(before));
        batch.commit();
    } catch (const DbError& e) {
        QFAIL(qPrintable(QString("the unit failed after %1 ms: %2 - %3").arg(clock.elapsed()).arg(e.number).arg(e.description)));
    }
    const qint64 waited = clock.elapsed();
    writer.join();
    QVERIFY2(writer.endFailure().isEmpty(), qPrintable(writer.endFailure()));
    QVERIFY2(waited >= 1000 && waited < 4000, qPrintable(QString("waited %1 ms").arg(waited)));
    // The unit read what the other program had committed.
    QCOMPARE(env.scalar("SELECT group_concat(Uname, ',') FROM User").toString(), QString("other,mine after 1"));
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
