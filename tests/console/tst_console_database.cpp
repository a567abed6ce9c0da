/*
 * Checks where the console looks for its data, that its database opens with the password from the
 * settings file, which rows it starts with, and how a missing database is reported. Each test
 * function builds its own ConsoleEnv, which supplies the folders, the settings and database files
 * and the record of message boxes shown. The missing-database test therefore deletes files only
 * after that set-up. The folder override is an environment variable of the whole process, so the
 * test that sets it must also clear it.
 */
#include "ConsoleEnv.h"
#include "modGlobals.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

class TestConsoleDatabase : public QObject {
    Q_OBJECT

private slots:
    void dataFolder_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("expected");  // relative to the test root, "" = absolute override
        QTest::newRow("installation root") << QString() << QString("/QuorVane/TolvSetup");
        QTest::newRow("variable") << QString("/srv/shared/") << QString();
        QTest::newRow("variable without slash") << QString("/srv/shared") << QString();
    }

    void dataFolder()
    {
        QFETCH(QString, override);
        QFETCH(QString, expected);
        ConsoleEnv env;
        if (!override.isEmpty())
            qputenv("TOLV_COMMON_APPDATA", override.toLocal8Bit());
        // The result is read and the variable cleared before any comparison: a failed QCOMPARE
        // returns from the function at once and would leave the override set for the tests that
        // follow.
        const QString folder = modGlobals::GetDataFolder();
        qunsetenv("TOLV_COMMON_APPDATA");
        if (override.isEmpty())
            QCOMPARE(folder, env.root() + expected);
        else
            QCOMPARE(folder, QString("/srv/shared/QuorVane/TolvSetup"));
        QCOMPARE(modGlobals::fGetSpecialFolder(35).endsWith('/'), true);
        QCOMPARE(modGlobals::fGetSpecialFolder(26), QString());
    }

    void opensWithTheSettingsPassword()
    {
        ConsoleEnv env;
        QSettings conf(env.examBay() + "/Tolv.conf", QSettings::IniFormat);
        QCOMPARE(conf.value("Database/Password").toString(), QString("TrivolKespan"));
        QCOMPARE(modGlobals::Setting("Database/Password"), QString("TrivolKespan"));
        QCOMPARE(env.scalar("SELECT ExeName FROM FolderInfo WHERE ExamNumber = ?", {"g47-318"}).toString(),
                 QString("tessaro-user"));
        QVERIFY(modGlobals::CheckDatabase());
        QVERIFY(env.msgs().shown.isEmpty());
    }

    void shippedRows()
    {
        ConsoleEnv env;
        QCOMPARE(env.scalar("SELECT FolderName FROM FolderInfo WHERE ExamNumber = 'G47-318'").toString(),
                 QString("."));
        const int n = env.scalar("SELECT count(*) FROM AvailExams").toInt();
        QVERIFY(n >= 2);
        // Numbered 0..n-1, the sample exam among them.
        QCOMPARE(env.scalar("SELECT max(SrNo) FROM AvailExams").toInt(), n - 1);
        // The maximum alone would let 0, 1, 1, 3 pass as four rows; they hold only three distinct
        // numbers.
        QCOMPARE(env.scalar("SELECT count(DISTINCT SrNo) FROM AvailExams").toInt(), n);
        QCOMPARE(env.scalar("SELECT count(*) FROM AvailExams WHERE ExamNum = 'g47-318'").toInt(), 1);
        QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), 0);
    }

    void missingDatabase_data()
    {
        QTest::addColumn<bool>("dropFolder");
        QTest::newRow("database missing") << false;
        QTest::newRow("data folder missing") << true;
    }

    void missingDatabase()
    {
        QFETCH(bool, dropFolder);
        ConsoleEnv env;
        if (dropFolder)
            QVERIFY(QDir(env.root() + "/QuorVane").removeRecursively());
        else
            QVERIFY(QFile::remove(env.dataFolder() + "/ExamDetails.mdb"));
        QVERIFY(!modGlobals::CheckDatabase());
        // Compared first because a failure returns here, which keeps the index 0 below off an
        // empty list.
        QCOMPARE(env.msgs().shown.size(), 1);
        // A number, perhaps negative, then a spaced dash and some text, as in "-12 - text".
        QVERIFY(env.msgs().shown[0].prompt.contains(QRegularExpression("^-?\\d+ - .+")));
        QCOMPARE(env.msgs().shown[0].title, QString("Tolv"));
        // The driver created nothing in its place.
        QVERIFY(!QFile::exists(env.dataFolder() + "/ExamDetails.mdb"));
    }
};

QTEST_MAIN(TestConsoleDatabase)
#include "tst_console_database.moc"
