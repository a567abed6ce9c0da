// A batch of writes is all or nothing: whatever fails half-way, nested or not,
// leaves no row behind, and what was to follow its commit does not happen.
// Against another program on the same bank (a second connection), a unit
// takes the write lock at its start, a unit whose commit is refused leaves the
// connection ready for the next one, and a unit the database ended itself (a
// full disk) leaves it as it was, waiting for a locked bank once.

#include "BankHolder.h"
#include "Database.h"
#include "FullDisk.h"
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
    void initTestCase() { FullDisk::install(); }
    void batchIsAllOrNothing_data();
    void batchIsAllOrNothing();
    void afterCommitFollowsTheCommitOnly_data();
    void afterCommitFollowsTheCommitOnly();
    void refusedCommitLeavesTheNextUnitWorking();
    void unitTakesTheWriteLockAtItsStart();
    void unitTheDiskEndedLeavesOneWait();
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

// What a unit leaves to its commit (removing files its rows stop naming)
// happens once the rows are committed, and never for a unit that was not.
void TestDatabase::afterCommitFollowsTheCommitOnly_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("followed");
    QTest::newRow("committed") << Ending::Committed << true;
    QTest::newRow("a statement fails and leaves the unit") << Ending::StatementFails << false;
    QTest::newRow("an inner unit fails, its caller commits") << Ending::InnerFailsCaught << false;
}

void TestDatabase::afterCommitFollowsTheCommitOnly()
{
    QFETCH(Ending, ending);
    QFETCH(bool, followed);
    TestEnv env;
    int done = 0;
    try {
        Connection::Batch batch(gconDB);
        insertUser("first");
        gconDB.AfterCommit([&done] { ++done; });
        QCOMPARE(done, 0);
        if (ending == Ending::StatementFails) {
            gconDB.Execute("INSERT INTO NoSuchTable VALUES (1)");
        } else if (ending == Ending::InnerFailsCaught) {
            try {
                Connection::Batch inner(gconDB);
                gconDB.Execute("INSERT INTO NoSuchTable VALUES (1)");
                inner.commit();
            } catch (const DbError&) {
            }
        }
        batch.commit();
    } catch (const DbError&) {
    }
    QCOMPARE(done, followed ? 1 : 0);
    QCOMPARE(env.count("User"), followed ? 1 : 0);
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

void TestDatabase::unitTheDiskEndedLeavesOneWait()
{
    TestEnv env;
    // The disk fills at the commit: the database ends the unit itself.
    FullDisk::fillAt(3);
    try {
        Connection::Batch batch(gconDB);
        insertUser("first");
        batch.commit();
        QFAIL("the commit went through on a full disk");
    } catch (const DbError&) {
    }
    FullDisk::makeRoom();
    QCOMPARE(env.count("User"), 0);

    // Another program then holds the bank for 7 s: a unit waits the busy
    // time of 5 s once and is refused, as on a connection that never failed.
    BankHolder holder(env, "BEGIN IMMEDIATE", std::chrono::seconds(7));
    QVERIFY2(holder.failure().isEmpty(), qPrintable(holder.failure()));
    QElapsedTimer clock;
    clock.start();
    bool refused = false;
    try {
        Connection::Batch batch(gconDB);
        insertUser("second");
        batch.commit();
    } catch (const DbError& e) {
        refused = e.number == 5;
    }
    const qint64 waited = clock.elapsed();
    holder.join();
    QVERIFY2(refused, qPrintable(QString("not refused as locked after %1 ms").arg(waited)));
    QVERIFY2(waited >= 4000 && waited < 6500, qPrintable(QString("waited %1 ms").arg(waited)));
    insertUser("third");
    QCOMPARE(env.scalar("SELECT group_concat(Uname) FROM User").toString(), QString("third"));
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
