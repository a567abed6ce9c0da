// The trainer as a process: a database or data source it cannot use ends the
// start with its message and exit status 1 and no window, never an abort; one
// trainer per program folder; an end by exit() while windows are open.

#include "Module1.h"
#include "TestBase.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Outcome {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QStringList boxes;
    QStringList windows;
    QString errors;
};

Outcome runTrainer(const QString& folder, const QString& action = "show",
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(TESSARO_TRAINER_UNDER_TEST, {folder, action});
    Outcome out;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        out.errors = "did not end";
        return out;
    }
    out.status = p.exitStatus();
    out.code = p.exitCode();
    out.errors = QString::fromLocal8Bit(p.readAllStandardError());
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("BOX: "))
            out.boxes << line.mid(5);
        else if (line.startsWith("WINDOW: "))
            out.windows << line.mid(8);
    }
    return out;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

enum class Fault {
    RandomBytes,
    UserDropped,
    ConfigurationDropped,
    WrongPassword,
    NoPassword,
    NoVerifier,
    DataSourceUnwritable,
};

}  // namespace

Q_DECLARE_METATYPE(Fault)

class TestTrainerProcess : public QObject {
    Q_OBJECT
private slots:
    void startsAndEndsCleanly();
    void unusableStartEndsWithStatus1_data();
    void unusableStartEndsWithStatus1();
    void secondTrainerLeavesTheFirstAlone();
    void lockOfADeadTrainerIsTakenOver();
    void exitWhileWindowsAreOpenEndsCleanly();
};

void TestTrainerProcess::startsAndEndsCleanly()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    const Outcome out = runTrainer(env.folder());
    QCOMPARE(out.status, QProcess::NormalExit);
    QCOMPARE(out.code, 0);
    QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QVERIFY2(!QFile::exists(env.folder() + "/grivelta-Tesso.mdb.lock"), "the lock outlived the trainer");
}

void TestTrainerProcess::unusableStartEndsWithStatus1_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");  // a pattern of the one box shown

    const QString anyFault = "^-?\\d+ - \\S";
    QTest::newRow("file of random bytes") << Fault::RandomBytes << anyFault;
    QTest::newRow("User dropped") << Fault::UserDropped << "^-?\\d+ - .*User";
    QTest::newRow("AdminConfig dropped") << Fault::ConfigurationDropped << "^-?\\d+ - .*AdminConfig";
    QTest::newRow("wrong password") << Fault::WrongPassword << "^3031 - Not a valid password\\.$";
    QTest::newRow("no password") << Fault::NoPassword << "^3031 - Not a valid password\\.$";
    QTest::newRow("database without verifier") << Fault::NoVerifier << "^3031 - Not a valid password\\.$";
    QTest::newRow("data source cannot be written") << Fault::DataSourceUnwritable << anyFault;
}

void TestTrainerProcess::unusableStartEndsWithStatus1()
{
    QFETCH(Fault, fault);
    QFETCH(QString, message);

    TestEnv env(TestEnv::Bank::Sample);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString settings = env.folder() + "/tessaro-user.conf";
    switch (fault) {
    case Fault::RandomBytes: {
        Module1::gconDB.Close();
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        for (char& c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        writeFile(env.databasePath(), noise);
        break;
    }
    case Fault::UserDropped: env.exec("DROP TABLE User"); break;
    case Fault::ConfigurationDropped: env.exec("DROP TABLE AdminConfig"); break;
    case Fault::WrongPassword: writeFile(settings, "[Database]\nPassword=Qalvu48\n"); break;
    case Fault::NoPassword: writeFile(settings, "[Database]\n"); break;
    case Fault::NoVerifier: env.exec("DELETE FROM DatabasePassword"); break;
    case Fault::DataSourceUnwritable:
        // A path below a regular file: no account, root included, can create it.
        environment.insert("ODBCINI", settings + "/odbc.ini");
        break;
    }
    Module1::gconDB.Close();

    const Outcome out = runTrainer(env.folder(), "show", environment);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QCOMPARE(out.code, 1);
    QCOMPARE(out.boxes.size(), 1);
    QVERIFY2(out.boxes[0].contains(QRegularExpression(message)), qPrintable(out.boxes[0]));
    QVERIFY2(out.windows.isEmpty(), qPrintable(out.windows.join(", ")));
    QVERIFY(!QFile::exists(env.folder() + "/grivelta-Tesso.mdb.lock"));
}

void TestTrainerProcess::secondTrainerLeavesTheFirstAlone()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    QVERIFY(Module1::Main());
    // The first trainer's test in progress.
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Attempted) VALUES (1, 7, 1), (2, 9, 0)");
    env.exec("INSERT INTO AnsSelected (QId, Answer) VALUES (7, 3)");
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (9)");
    const QStringList tables = {"QuestIds", "AnsSelected", "BookMarkExam"};
    QList<QStringList> before;
    for (const QString& t : tables)
        before << env.rowsOf(t);

    const Outcome out = runTrainer(env.folder());
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QCOMPARE(out.code, 1);
    QCOMPARE(out.boxes, QStringList{"The trainer is already running."});
    QVERIFY(out.windows.isEmpty());

    for (int i = 0; i < tables.size(); ++i)
        QCOMPARE(env.rowsOf(tables[i]), before[i]);
    QVERIFY(Module1::gconDB.isOpen());
}

void TestTrainerProcess::lockOfADeadTrainerIsTakenOver()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    QProcess first;
    first.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "hold"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += first.readAllStandardOutput()).contains("WINDOW: frmLogin")
                                 || first.state() == QProcess::NotRunning,
                             30000);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(QFile::exists(env.folder() + "/grivelta-Tesso.mdb.lock"));

    QVERIFY(Module1::Main());
    QVERIFY(env.msgs().shown.isEmpty());
}

void TestTrainerProcess::exitWhileWindowsAreOpenEndsCleanly()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    const Outcome out = runTrainer(env.folder(), "exit");
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QCOMPARE(out.code, 1);
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QVERIFY2(!out.errors.contains("ERROR: AddressSanitizer"), qPrintable(out.errors));
}

QTEST_MAIN(TestTrainerProcess)
#include "tst_trainer_process.moc"
