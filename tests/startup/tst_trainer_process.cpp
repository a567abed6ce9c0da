// The trainer as a process: a database or data source it cannot use ends the
// start with its message and exit status 1 and no window, never an abort; one
// trainer per program folder, a lock file whose lock is free never taken for a
// running one, whatever it names, and removed at every end; an end by exit()
// while windows are open; a locked-down account still starts; what a kill
// leaves half-done is gone after the next start; on an X server the start
// loads no graphics driver and no browser engine, and the first page window
// does; the login window is reached without any library of a later feature
// (printing, help, the network, the browser engine) and without waiting for
// the data source's write, each such feature loads its library at its first
// use, and one whose library cannot be loaded names it and leaves the
// trainer usable.

#include "Module1.h"
#include "PrivateXServer.h"
#include "ScriptedHttpServer.h"
#include "SmallDisk.h"
#include "StaleLock.h"
#include "TestBase.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QDateTime>
#include <grp.h>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root passes every permission check, so a refusal is seen only by an account
// of its own: run as root, the test starts the trainer as "nobody" over the
// folders handed to that account.
constexpr uid_t kNobody = 65534;
bool runsAsRoot()
{
    return geteuid() == 0;
}

void handOver(const QString& folder)
{
    if (!runsAsRoot())
        return;
    QVERIFY(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY(::chown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) == 0);
}

// The exit status of a start as nobody whose own view of the password
// database could not be set up (no mount namespace here).
constexpr int kNoNamespace = 125;

// `passwd`, when given, is the password database the trainer sees in place of
// /etc/passwd: bound over it in a mount namespace of the trainer's own, so
// that nobody's home can lie where the test wants it, and nothing outside the
// trainer sees the change.
void startUnprivileged(QProcess& p, const QByteArray& passwd = QByteArray())
{
    if (!runsAsRoot())
        return;
    p.setChildProcessModifier([passwd] {
        if (!passwd.isEmpty()
            && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(passwd.constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0))
            ::_exit(kNoNamespace);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(126);
    });
}

struct Outcome {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QStringList boxes;
    QStringList windows;
    QString errors;
    qint64 ms = 0;
};

// Waits for the end of a trainer started on `p` at `clock`'s start and reads
// what it said.
Outcome collect(QProcess& p, const QElapsedTimer& clock)
{
    Outcome out;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        out.errors = "did not end";
        out.ms = clock.elapsed();
        return out;
    }
    out.ms = clock.elapsed();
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

Outcome runTrainer(const QString& folder, const QString& action = "show",
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   bool unprivileged = false, const QByteArray& passwd = QByteArray())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    if (unprivileged)
        startUnprivileged(p, passwd);
    QElapsedTimer clock;
    clock.start();
    p.start(TESSARO_TRAINER_UNDER_TEST, {folder, action});
    return collect(p, clock);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Each file a process has mapped, once; none when the maps cannot be read.
QStringList mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString file = QString::fromLocal8Bit(line).section(' ', -1);
        if (!files.contains(file))
            files << file;
    }
    return files;
}

// The files a process has mapped that a start must not load: a graphics
// driver (Mesa's *_dri.so, its GLX and EGL vendor libraries, the LLVM they
// compile with), the X server's GL integration of Qt, the browser engine.
// The libEGL and libGLX dispatch stubs QtGui links are no driver.
QStringList graphicsAndEngineMapped(qint64 pid)
{
    static const QRegularExpression driver(
        "(_dri\\.so|libGLX_mesa|libEGL_mesa|libLLVM|libqxcb-(glx|egl)-integration|libQt6WebEngine|tessaro-webview)");
    const QStringList files = mappedFiles(pid);
    return files.isEmpty() ? QStringList{"(the maps cannot be read)"} : files.filter(driver);
}

bool mapsFile(qint64 pid, const QString& name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// The libraries of the features that come after the login window, as the
// process maps them: the printer (and the printing system behind it), the help
// reader, the network (with its Kerberos, GSSAPI and proxy libraries), the XML
// library, and the program's own plugins.
const QRegularExpression kLaterLibraries(
    "/(libQt6PrintSupport|libcups|libchm|libQt6Network|libgssapi_krb5|libkrb5|libproxy|libQt6Xml"
    "|tessaro-print|tessaro-post|tessaro-webview)[^/]*$");

QStringList laterLibrariesMapped(qint64 pid)
{
    const QStringList files = mappedFiles(pid);
    if (files.isEmpty())
        return {"(the maps cannot be read)"};
    QStringList found;
    for (const QString& file : files) {
        const QRegularExpressionMatch m = kLaterLibraries.match(file);
        if (m.hasMatch() && !found.contains(m.captured(1)))
            found << m.captured(1);
    }
    found.sort();
    return found;
}

// A trainer under test running the `later` action: commands in, the line
// each one answers with out.
class LaterSession {
public:
    LaterSession(const QString& folder, const QString& pluginFolder,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        m_p.setProcessEnvironment(environment);
        m_p.start(TESSARO_TRAINER_UNDER_TEST, {folder, "later", pluginFolder});
    }
    ~LaterSession()
    {
        m_p.kill();
        m_p.waitForFinished();
    }
    qint64 pid() const { return m_p.processId(); }
    bool running() const { return m_p.state() == QProcess::Running; }
    QString said() const { return QString::fromUtf8(m_said) + QString::fromLocal8Bit(m_errors); }

    // Waits for a line starting with `start`, said after everything read so
    // far; the whole line, or a null text when the trainer ended first or
    // took longer than a minute.
    QString awaitLine(const QString& start)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            m_said += m_p.readAllStandardOutput();
            m_errors += m_p.readAllStandardError();
            const QStringList lines = QString::fromUtf8(m_said.mid(m_read)).split('\n');
            for (int i = 0; i + 1 < lines.size(); ++i) {
                if (lines[i].startsWith(start)) {
                    m_read = m_said.size();
                    return lines[i];
                }
            }
            if (m_p.state() == QProcess::NotRunning)
                return QString();
            // The test's own servers answer meanwhile.
            QTest::qWait(20);
        }
        return QString();
    }

    // Sends a command and waits for the line that starts with `answer`.
    QString ask(const QString& command, const QString& answer)
    {
        m_p.write(command.toUtf8() + "\n");
        return awaitLine(answer);
    }

    // The message boxes shown since the start, one text each: a box's text
    // runs on over its line breaks up to the next line the trainer says
    // itself (a word in capitals first).
    QStringList boxes() const
    {
        static const QRegularExpression said("^[A-Z]{2,}( |:|$)");
        QStringList found;
        bool inBox = false;
        for (const QString& line : QString::fromUtf8(m_said).split('\n')) {
            if (line.startsWith("BOX: ")) {
                found << line.mid(5);
                inBox = true;
            } else if (inBox && !line.contains(said)) {
                found.last() += '\n' + line;
            } else {
                inBox = false;
            }
        }
        for (QString& box : found) {
            while (box.endsWith('\n'))
                box.chop(1);
        }
        return found;
    }

private:
    QProcess m_p;
    QByteArray m_said;
    QByteArray m_errors;
    qsizetype m_read = 0;
};

// A copy of the program's plugins without `missing`, for a trainer to take its
// plugins from.
bool copyPluginsBut(const QString& missing, const QString& folder)
{
    for (const char* plugin : {"tessaro-print.so", "tessaro-post.so"}) {
        const QString from = QFileInfo(TESSARO_TRAINER_UNDER_TEST).absolutePath() + "/" + plugin;
        if (plugin != missing && !QFile::copy(from, folder + "/" + plugin))
            return false;
    }
    return true;
}

// The program itself, with its own main, from a folder of its own (the test's
// program folder, with the plugins named), started in `environment` (with the
// probe) and running on with its login window painted.
void startProgramToItsLogin(QProcess& p, const TestEnv& env, const QProcessEnvironment& environment,
                            const QStringList& plugins = {})
{
    const QString trainer = env.folder() + "/tessaro-user";
    QVERIFY(QFile::copy(QString(TESSARO_SAMPLE_EXAM_DIR) + "/tessaro-user", trainer));
    QVERIFY(QFile::setPermissions(trainer, QFile::ReadOwner | QFile::ExeOwner));
    for (const QString& plugin : plugins)
        QVERIFY(QFile::copy(QString(TESSARO_SAMPLE_EXAM_DIR) + "/" + plugin, env.folder() + "/" + plugin));
    p.setProcessEnvironment(environment);
    p.start(trainer, {});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += p.readAllStandardOutput()).contains("PAINTED frmLogin\n")
                                 || p.state() == QProcess::NotRunning,
                             30000);
    QVERIFY2(p.state() == QProcess::Running, p.readAllStandardError().constData());
}

// A program on the private X server, with the probe that says when each of
// its windows has been painted.
QProcessEnvironment onXServer(const PrivateXServer& x, const TestEnv& env)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "xcb");
    e.insert("DISPLAY", x.display());
    e.insert("QT_PLUGIN_PATH", TESSARO_PROBE_PLUGIN_DIR);
    e.insert("QT_QPA_GENERIC_PLUGINS", "tessaroshownprobe:stay");
    e.insert("ODBCINI", env.odbcIni());
    return e;
}

void writeRightDataSource(const TestEnv& env)
{
    Module1::RegisterDataSource();
    QVERIFY(QFile::exists(env.odbcIni()));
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

enum class LockedDown {
    ReadOnlyIniRight,
    ReadOnlyIniOther,
    DevFull,
    ReadOnlyHome,
};

// Where a kill lands among the writes of a trainer.
enum class Killed {
    RewritingTheIni,     // the start, replacing the user's ini
    WritingATranscript,  // Save and Close of a router simulation, writing the transcript
    NamingATranscript,   // the same, the transcript written, the unit that names it not committed
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList matching(const QString& folder, const QString& pattern)
{
    return entries(folder).filter(QRegularExpression(pattern));
}

}  // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(LockedDown)
Q_DECLARE_METATYPE(Killed)

class TestTrainerProcess : public QObject {
    Q_OBJECT
private slots:
    void startsAndEndsCleanly();
    void unusableStartEndsWithStatus1_data();
    void unusableStartEndsWithStatus1();
    void folderTheConnectionStringCannotNameStartsThroughTheDataSource();
    void secondTrainerLeavesTheFirstAlone();
    void lockOfADeadTrainerIsTakenOver();
    void exitWhileWindowsAreOpenEndsCleanly();
    void lockedDownAccountStillStarts_data();
    void lockedDownAccountStillStarts();
    void unwritableFolderIsNamedWithItsCause_data();
    void unwritableFolderIsNamedWithItsCause();
    void twoStartedTogetherOneRuns_data();
    void twoStartedTogetherOneRuns();
    void lockLeftBehindNeverStopsAStart_data();
    void lockLeftBehindNeverStopsAStart();
    void heldLockTheAccountCannotOpenStillRefuses();
    void exitRemovesTheLock_data();
    void exitRemovesTheLock();
    void lockThatCannotBeMadeIsNamed_data();
    void lockThatCannotBeMadeIsNamed();
    void dataSourceLivesInTheAccountsHomeNotInHOME();
    void whatAKillLeftIsGoneAfterTheNextStart_data();
    void whatAKillLeftIsGoneAfterTheNextStart();
    void startLoadsNoGraphicsDriverOnAnXServer();
    void firstPageWindowLoadsTheEngineAndShowsItsPage();
    void loginWindowMapsNoLibraryOfALaterFeature();
    void laterFeaturesLoadTheirLibrariesAtFirstUse();
    void libraryMissingAtFirstUseIsNamed_data();
    void libraryMissingAtFirstUseIsNamed();
    void loginWindowDoesNotWaitForTheDataSource();
    void driverIsTheOneOdbcinstIniNames_data();
    void driverIsTheOneOdbcinstIniNames();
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
    // Without its data source the trainer names the database in the connection
    // string, which cannot carry a folder name with a ';' in it.
    QTest::newRow("data source cannot be written, nor the folder named without it")
        << Fault::DataSourceUnwritable
        << "^75 - The ODBC data source file .*/tessaro-user\\.conf/odbc\\.ini cannot be written: Not a directory$";
}

void TestTrainerProcess::unusableStartEndsWithStatus1()
{
    QFETCH(Fault, fault);
    QFETCH(QString, message);

    TestEnv env(TestEnv::Bank::Sample);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString settings = env.folder() + "/tessaro-user.conf";
    QString folder = env.folder();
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
        folder = env.folder() + "/G47;318";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(env.databasePath(), folder + "/" + Module1::kDatabaseFile));
        QVERIFY(QFile::copy(settings, folder + "/tessaro-user.conf"));
        break;
    }
    Module1::gconDB.Close();

    const Outcome out = runTrainer(folder, "show", environment);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QCOMPARE(out.code, 1);
    QCOMPARE(out.boxes.size(), 1);
    QVERIFY2(out.boxes[0].contains(QRegularExpression(message)), qPrintable(out.boxes[0]));
    QVERIFY2(out.windows.isEmpty(), qPrintable(out.windows.join(", ")));
    QVERIFY(!QFile::exists(folder + "/grivelta-Tesso.mdb.lock"));
}

// A ';' would end the database's name in a connection string: such a folder
// is reached through the data source written for it.
void TestTrainerProcess::folderTheConnectionStringCannotNameStartsThroughTheDataSource()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    const QString folder = env.folder() + "/G47;318";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(env.databasePath(), folder + "/" + Module1::kDatabaseFile));
    QVERIFY(QFile::copy(env.folder() + "/tessaro-user.conf", folder + "/tessaro-user.conf"));
    Module1::gconDB.Close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString ini = env.folder() + "/odbc.ini";
    environment.insert("ODBCINI", ini);

    const Outcome out = runTrainer(folder, "show", environment);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QCOMPARE(out.code, 0);
    QFile written(ini);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("\nDatabase=" + QFile::encodeName(folder) + "/grivelta-Tesso.mdb\n"));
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

void TestTrainerProcess::lockedDownAccountStillStarts_data()
{
    QTest::addColumn<LockedDown>("account");
    QTest::newRow("read-only ini holding the right entry") << LockedDown::ReadOnlyIniRight;
    QTest::newRow("read-only ini holding another entry") << LockedDown::ReadOnlyIniOther;
    QTest::newRow("ODBCINI=/dev/full") << LockedDown::DevFull;
    QTest::newRow("read-only home") << LockedDown::ReadOnlyHome;
}

void TestTrainerProcess::lockedDownAccountStillStarts()
{
    QFETCH(LockedDown, account);
    if (account == LockedDown::ReadOnlyHome && !runsAsRoot())
        QSKIP("an account's own home cannot be made read-only for it; run as root, the trainer runs as nobody");

    TestEnv env(TestEnv::Bank::Sample, false);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ODBCINI", env.odbcIni());
    switch (account) {
    case LockedDown::ReadOnlyIniRight: writeRightDataSource(env); break;
    case LockedDown::ReadOnlyIniOther:
        // Opened through, this entry would fail: no such database, none created.
        writeFile(env.odbcIni(), "[vesk]\nDatabase=/nowhere/else.mdb\nNoCreat=1\n\n[ODBC Data Sources]\nvesk=SQLite3\n");
        break;
    case LockedDown::DevFull: environment.insert("ODBCINI", "/dev/full"); break;
    case LockedDown::ReadOnlyHome: environment.remove("ODBCINI"); break;
    }
    handOver(env.folder());
    QByteArray before;
    if (account == LockedDown::ReadOnlyIniRight || account == LockedDown::ReadOnlyIniOther) {
        QVERIFY(QFile::setPermissions(env.odbcIni(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (runsAsRoot())
            QVERIFY(::chown(QFile::encodeName(env.odbcIni()).constData(), 0, 0) == 0);
        QFile f(env.odbcIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }

    const Outcome out = runTrainer(env.folder(), "show", environment, true);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QCOMPARE(out.code, 0);
    QVERIFY2(out.ms < 5000, qPrintable(QString("%1 ms to the login window").arg(out.ms)));
    if (!before.isEmpty()) {
        QFile f(env.odbcIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
}

void TestTrainerProcess::unwritableFolderIsNamedWithItsCause_data()
{
    QTest::addColumn<bool>("fullDisk");  // else a read-only folder
    QTest::addColumn<bool>("staleLock");  // a lock left by a trainer that was killed
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only folder") << false << false << "Permission denied";
    QTest::newRow("full disk") << true << false << "No space left on device";
    // Its holder gone, the lock stops nothing: what stops the start is the folder.
    QTest::newRow("read-only folder, stale lock") << false << true << "Permission denied";
    QTest::newRow("full disk, stale lock") << true << true << "No space left on device";
}

void TestTrainerProcess::unwritableFolderIsNamedWithItsCause()
{
    QFETCH(bool, fullDisk);
    QFETCH(bool, staleLock);
    QFETCH(QString, cause);
    TestEnv env(TestEnv::Bank::Sample, false);
    QString folder = env.folder();
    const QString lockName = Module1::kInstanceLockFile;
    QTemporaryDir mountPoint;
    std::unique_ptr<SmallDisk> disk;
    if (fullDisk) {
        // A disk of its own, a small one, filled up after the program folder.
        folder = mountPoint.path();
        disk = std::make_unique<SmallDisk>(folder, 0, 1 << 20, [&] {
            QVERIFY(QFile::copy(env.databasePath(), folder + "/" + Module1::kDatabaseFile));
            QVERIFY(QFile::copy(env.folder() + "/tessaro-user.conf", folder + "/tessaro-user.conf"));
            if (staleLock) {
                QVERIFY(plantStaleLock(folder + "/" + lockName, "tessaro-user"));
                // Its bytes stay on the disk when the trainer removes it: the
                // disk stays full.
                QVERIFY(::link(QFile::encodeName(folder + "/" + lockName).constData(),
                               QFile::encodeName(folder + "/kept").constData()) == 0);
            }
        });
        if (QTest::currentTestFailed())
            return;
        if (!disk->mounted())
            QSKIP("a small disk of the test's own cannot be mounted here (it takes root)");
    } else {
        if (staleLock)
            QVERIFY(plantStaleLock(folder + "/" + lockName, "tessaro-user"));
        handOver(folder);
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));
        if (runsAsRoot())
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 0, 0) == 0);
    }

    const Outcome out = runTrainer(folder, "show", QProcessEnvironment::systemEnvironment(), !fullDisk);
    QFile::setPermissions(env.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QCOMPARE(out.code, 1);
    QCOMPARE(out.boxes, QStringList{"75 - The folder " + folder + " cannot be written to: " + cause});
    QVERIFY(out.windows.isEmpty());
    // Only the stale lock that no one can remove from a read-only folder is left.
    const QStringList left = QDir(folder).entryList({"*.lock", ".write-test-*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(left, staleLock && !fullDisk ? QStringList{lockName} : QStringList{});
}

// Two trainers started at the same moment on one bank, over a lock left by a
// killed one or none: exactly one runs, the other says so and ends.
void TestTrainerProcess::twoStartedTogetherOneRuns_data()
{
    QTest::addColumn<bool>("staleLock");
    QTest::newRow("no lock left") << false;
    QTest::newRow("a stale lock left") << true;
}

void TestTrainerProcess::twoStartedTogetherOneRuns()
{
    QFETCH(bool, staleLock);
    TestEnv env(TestEnv::Bank::Sample, false);
    const QString lock = env.folder() + "/" + Module1::kInstanceLockFile;
    for (int round = 0; round < 3; ++round) {
        if (staleLock)
            QVERIFY(plantStaleLock(lock, "tessaro-user"));
        QProcess a;
        QProcess b;
        a.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "hold"});
        b.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "hold"});
        QByteArray saidA;
        QByteArray saidB;
        auto settled = [](QProcess& p, QByteArray& said) {
            said += p.readAllStandardOutput();
            return said.contains("WINDOW: frmLogin") || p.state() == QProcess::NotRunning;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(a, saidA) && settled(b, saidB), 60000);
        int running = 0;
        for (auto [p, said] : {std::pair{&a, &saidA}, std::pair{&b, &saidB}}) {
            if (p->state() == QProcess::Running) {
                ++running;
                QVERIFY2(!said->contains("BOX: "), said->constData());
                p->kill();
                p->waitForFinished();
            } else {
                QCOMPARE(p->exitCode(), 1);
                QCOMPARE(QString::fromUtf8(*said).trimmed(), QString("BOX: The trainer is already running."));
            }
        }
        QCOMPARE(running, 1);
        QFile::remove(lock);
    }
}

// Whether a trainer runs is its lock's to say, never the process number its
// lock file names: whatever a file left behind says, a start whose lock is
// free reaches its window, takes the lock, and removes it again at its end.
void TestTrainerProcess::lockLeftBehindNeverStopsAStart_data()
{
    addLockLeftBehindRows("trainer");
}

void TestTrainerProcess::lockLeftBehindNeverStopsAStart()
{
    QFETCH(LockLeftBehind::Kind, kind);
    QFETCH(bool, asNobody);
    if (asNobody && !runsAsRoot())
        QSKIP("another account's process or file takes root to make");
    TestEnv env(TestEnv::Bank::Sample, false);
    const QString lock = env.folder() + "/" + Module1::kInstanceLockFile;
    if (asNobody)
        handOver(env.folder());
    const LockLeftBehind left(kind, lock, "trainer_under_test", asNobody,
                              {TESSARO_TRAINER_UNDER_TEST, {env.folder(), "hold"},
                               QProcessEnvironment::systemEnvironment(), "WINDOW: frmLogin"});
    if (!left.skipped().isEmpty())
        QSKIP(qPrintable(left.skipped()));
    QVERIFY2(left.failure().isEmpty(), qPrintable(left.failure()));

    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QString program = TESSARO_TRAINER_UNDER_TEST;
    QStringList arguments{env.folder(), "show"};
    left.prepare(p, program, arguments);
    if (asNobody)
        startUnprivileged(p);
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    const Outcome out = collect(p, clock);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QCOMPARE(out.code, 0);
    QVERIFY2(!QFile::exists(lock), "the lock outlived the trainer");
}

// Another account's lock file, held by its live trainer and made unreadable:
// the kernel's table of locks still shows it held.
void TestTrainerProcess::heldLockTheAccountCannotOpenStillRefuses()
{
    if (!runsAsRoot())
        QSKIP("a file this account cannot open takes another account; run as root, the start runs as nobody");
    TestEnv env(TestEnv::Bank::Sample, false);
    const QString lock = env.folder() + "/" + Module1::kInstanceLockFile;
    handOver(env.folder());
    QProcess holder;
    holder.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "hold"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("WINDOW: frmLogin")
                                 || holder.state() == QProcess::NotRunning,
                             30000);
    QCOMPARE(holder.state(), QProcess::Running);
    QVERIFY(::chmod(QFile::encodeName(lock).constData(), 0600) == 0);

    const Outcome out = runTrainer(env.folder(), "show", QProcessEnvironment::systemEnvironment(), true);
    holder.kill();
    holder.waitForFinished();
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QCOMPARE(out.boxes, QStringList{"The trainer is already running."});
    QVERIFY(out.windows.isEmpty());
    QCOMPARE(out.code, 1);
}

// Every end the trainer takes itself removes its lock file: the Exit command
// (which ends the process at once), and exit() when the windowing system's
// connection breaks.
void TestTrainerProcess::exitRemovesTheLock_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("code");
    QTest::newRow("Exit") << "Exit" << 0;
    QTest::newRow("exit()") << "exit" << 1;
}

void TestTrainerProcess::exitRemovesTheLock()
{
    QFETCH(QString, action);
    QFETCH(int, code);
    TestEnv env(TestEnv::Bank::Sample, false);
    const Outcome out = runTrainer(env.folder(), action);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QCOMPARE(out.code, code);
    QVERIFY2(!QFile::exists(env.folder() + "/" + Module1::kInstanceLockFile), "the lock outlived the trainer");
}

// What stands at the lock file's name in a folder that can be written is
// named with the system's reason, never "already running".
void TestTrainerProcess::lockThatCannotBeMadeIsNamed_data()
{
    QTest::addColumn<bool>("folder");  // else a stale lock of another account in a shared folder
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder in its place") << true << "75 - The lock file %1 cannot be made: Is a directory";
    // A folder every account may write, where each may remove only its own files.
    QTest::newRow("another account's stale lock in a shared folder")
        << false
        << "75 - The lock file %1, left by a program that has ended, cannot be removed: Operation not permitted";
}

void TestTrainerProcess::lockThatCannotBeMadeIsNamed()
{
    QFETCH(bool, folder);
    QFETCH(QString, message);
    if (!folder && !runsAsRoot())
        QSKIP("another account's file takes root to make; run as root, the start runs as nobody");
    TestEnv env(TestEnv::Bank::Sample, false);
    const QString lock = env.folder() + "/" + Module1::kInstanceLockFile;
    if (folder) {
        QVERIFY(QDir().mkdir(lock));
    } else {
        handOver(env.folder());
        QVERIFY(plantStaleLock(lock, "trainer_under_test"));
        QVERIFY(::chmod(QFile::encodeName(env.folder()).constData(), 01777) == 0);
        QVERIFY(::chown(QFile::encodeName(env.folder()).constData(), 0, 0) == 0);
    }

    const Outcome out = runTrainer(env.folder(), "show", QProcessEnvironment::systemEnvironment(), !folder);
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QCOMPARE(out.boxes, QStringList{message.arg(lock)});
    QVERIFY(out.windows.isEmpty());
    QCOMPARE(out.code, 1);
    QVERIFY(QFileInfo::exists(lock));
    QVERIFY(QDir(env.folder()).entryList({".write-test-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The driver manager reads the per-user data sources from the home the
// password database gives the account, whatever $HOME says (a shell after
// su, a service, a sandbox). The trainer writes its data source there, once:
// a $HOME elsewhere gets no file, and the next start leaves the file alone.
void TestTrainerProcess::dataSourceLivesInTheAccountsHomeNotInHOME()
{
    if (!runsAsRoot())
        QSKIP("an account's home is given another place only for a start as nobody, which takes root");
    TestEnv env(TestEnv::Bank::Sample, false);
    const QString accountHome = env.folder() + "/account-home";
    const QString otherHome = env.folder() + "/HOME";
    QVERIFY(QDir().mkpath(accountHome) && QDir().mkpath(otherHome));
    handOver(env.folder());
    QVERIFY(::chmod(QFile::encodeName(env.folder()).constData(), 0755) == 0);
    QTemporaryDir etc;
    QVERIFY(::chmod(QFile::encodeName(etc.path()).constData(), 0755) == 0);
    {
        QFile system("/etc/passwd");
        QVERIFY(system.open(QIODevice::ReadOnly));
        QByteArray lines;
        for (const QByteArray& line : system.readAll().split('\n')) {
            QList<QByteArray> fields = line.split(':');
            if (fields.size() == 7 && fields[2] == QByteArray::number(kNobody))
                fields[5] = QFile::encodeName(accountHome);
            if (!line.isEmpty())
                lines += fields.join(':') + '\n';
        }
        QFile passwd(etc.path() + "/passwd");
        QVERIFY(passwd.open(QIODevice::WriteOnly));
        passwd.write(lines);
        QVERIFY(passwd.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const QByteArray passwd = QFile::encodeName(etc.path() + "/passwd");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("ODBCINI");
    environment.insert("HOME", otherHome);
    const QString ini = accountHome + "/.odbc.ini";
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

    for (int start = 1; start <= 2; ++start) {
        const Outcome out = runTrainer(env.folder(), "show", environment, true, passwd);
        if (out.code == kNoNamespace)
            QSKIP("no mount namespace can be made here");
        QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
        QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
        QCOMPARE(out.windows, QStringList{"frmLogin"});
        QCOMPARE(out.code, 0);
        QVERIFY2(!QFile::exists(otherHome + "/.odbc.ini"), qPrintable(QString("start %1 wrote into $HOME").arg(start)));
        QFile f(ini);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(QString("start %1 left no %2").arg(start).arg(ini)));
        const QByteArray text = f.readAll();
        QVERIFY2(text.contains("[vesk]") && text.contains(QFile::encodeName(env.databasePath())), text.constData());
        if (start == 1) {
            // The file as a start long ago left it: a start that writes it shows.
            QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        } else {
            QCOMPARE(QFileInfo(ini).lastModified().toUTC(), longAgo);
        }
    }
}

// A trainer killed in the middle of a write, on a disk that stalls at the
// step the kill is to land in: right after the kill the file it was writing
// is as it was and the half-done file is there; the next start removes it,
// and leaves everything else as it was, the bank too.
void TestTrainerProcess::whatAKillLeftIsGoneAfterTheNextStart_data()
{
    QTest::addColumn<Killed>("killed");
    QTest::addColumn<QString>("leftover");  // a pattern of its name; in the ini's folder or in Simures

    QTest::newRow("the ini's part file") << Killed::RewritingTheIni << "^\\.odbc\\.ini\\.part-\\d+-\\d+$";
    QTest::newRow("a transcript's part file")
        << Killed::WritingATranscript << "^\\.211\\d\\d\\.txt\\.part-\\d+-\\d+$";
    QTest::newRow("a transcript no answer names") << Killed::NamingATranscript << "^211\\d\\d\\.txt$";
}

void TestTrainerProcess::whatAKillLeftIsGoneAfterTheNextStart()
{
    QFETCH(Killed, killed);
    QFETCH(QString, leftover);
    // A step that stalls: the kill comes while the trainer waits in it.
    const QString stalled = QString::number(10 * 60 * 1000);

    TestEnv env(TestEnv::Bank::Sample);
    const QString simures = env.folder() + "/Simures";
    // The router simulation 211 in the test, not answered; 212 answered
    // before, its transcript named.
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Attempted, Incorrect) VALUES (1, 211, 0, 0), (2, 212, 1, 1)");
    env.exec("UPDATE Simulator_Confpath SET Simuresfilename = '21207' WHERE Qid = 212");
    writeFile(simures + "/21207.txt", "R2>enable\r\n");
    const QStringList tables = {"QuestIds", "Simulator_Confpath", "Simulator_commands"};
    QList<QStringList> before;
    for (const QString& t : tables)
        before << env.rowsOf(t);
    if (killed == Killed::RewritingTheIni) {
        // Other programs' sources, and none of the trainer's: the start rewrites the file.
        QByteArray others = "; sources of other programs\n";
        for (int i = 0; i < 2000; ++i)
            others += "[report" + QByteArray::number(i) + "]\nDriver=/usr/lib/odbc/libreport.so\n"
                      + "Database=/srv/reports/" + QByteArray::number(i) + ".db\n\n";
        writeFile(env.odbcIni(), others);
    }
    const QByteArray ini = readFile(env.odbcIni());
    const QString watched = killed == Killed::RewritingTheIni ? QFileInfo(env.odbcIni()).absolutePath() : simures;

    QProcess p;
    if (killed == Killed::RewritingTheIni)
        p.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "hold", stalled});
    else
        p.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "simulate", "211",
                                             killed == Killed::WritingATranscript ? stalled : "0",
                                             killed == Killed::NamingATranscript ? stalled : "0"});
    QByteArray said;
    if (killed != Killed::RewritingTheIni) {
        QTRY_VERIFY_WITH_TIMEOUT((said += p.readAllStandardOutput()).contains("WINDOW: frmLogin")
                                     || p.state() == QProcess::NotRunning,
                                 30000);
        p.write("save\n");
    }
    QTRY_VERIFY_WITH_TIMEOUT(!matching(watched, leftover).isEmpty() || p.state() == QProcess::NotRunning, 60000);
    p.kill();
    QVERIFY(p.waitForFinished());
    said += p.readAllStandardOutput() + p.readAllStandardError();
    QVERIFY2(matching(watched, leftover).size() == 1, said.constData());
    QCOMPARE(readFile(env.odbcIni()), ini);
    Module1::gconDB.Close();

    const Outcome out = runTrainer(env.folder());
    QVERIFY2(out.status == QProcess::NormalExit, qPrintable(out.errors));
    QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QCOMPARE(out.code, 0);
    QCOMPARE(matching(watched, leftover), QStringList{});
    const QByteArray after = readFile(env.odbcIni());
    if (killed == Killed::RewritingTheIni) {
        QVERIFY2(after.startsWith(ini), "a byte of the other sources changed");
        QCOMPARE(after.count("[vesk]"), 1);
    } else {
        QCOMPARE(after, ini);
    }
    QCOMPARE(entries(simures), QStringList{"21207.txt"});
    Module1::OpenConnection();
    for (int i = 0; i < tables.size(); ++i)
        QCOMPARE(env.rowsOf(tables[i]), before[i]);
}

void TestTrainerProcess::startLoadsNoGraphicsDriverOnAnXServer()
{
    const PrivateXServer x;
    if (!x.ok())
        QSKIP(qPrintable("no X server to start on: " + x.whyNot()));
    TestEnv env(TestEnv::Bank::Sample, false);
    QProcess p;
    startProgramToItsLogin(p, env, onXServer(x, env));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(mapsFile(p.processId(), "libqxcb.so"), "not on the X server");
    const QStringList mapped = graphicsAndEngineMapped(p.processId());
    const QStringList later = laterLibrariesMapped(p.processId());
    p.kill();
    p.waitForFinished();
    QVERIFY2(mapped.isEmpty(), qPrintable(mapped.join('\n')));
    QCOMPARE(later, QStringList{});
}

void TestTrainerProcess::firstPageWindowLoadsTheEngineAndShowsItsPage()
{
    const PrivateXServer x;
    if (!x.ok())
        QSKIP(qPrintable("no X server to start on: " + x.whyNot()));
    TestEnv env(TestEnv::Bank::Sample);
    QVERIFY(QDir(env.folder()).mkpath("cards"));
    writeFile(env.folder() + "/cards/card.htm",
              "<html><body style=\"margin:0;background:#20a040\"><p>Spanning tree</p></body></html>");
    env.exec("INSERT INTO tblhtmlfilepath (Qid, htmlfilepath) VALUES (9001, 'cards\\card.htm')");
    Module1::gconDB.Close();

    QProcessEnvironment environment = onXServer(x, env);
    // The engine's caches and sockets, and its library's own sanitizer
    // finding (see the page tests' environment).
    QTemporaryDir engineHome;
    QVERIFY(QDir().mkpath(engineHome.path() + "/runtime"));
    QFile::setPermissions(engineHome.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", engineHome.path() + "/runtime");
    environment.insert("XDG_CACHE_HOME", engineHome.path() + "/cache");
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":new_delete_type_mismatch=0");

    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "page", "9001", TESSARO_SAMPLE_EXAM_DIR});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += p.readAllStandardOutput()).contains("PAINTED frmLogin\n")
                                 || p.state() == QProcess::NotRunning,
                             30000);
    QVERIFY2(p.state() == QProcess::Running, p.readAllStandardError().constData());
    QCOMPARE(graphicsAndEngineMapped(p.processId()), QStringList{});

    p.write("page\n");
    QTRY_VERIFY_WITH_TIMEOUT((said += p.readAllStandardOutput()).contains("PAGE #20a040\n")
                                 || p.state() == QProcess::NotRunning,
                             90000);
    const bool integration = mapsFile(p.processId(), "libqxcb-glx-integration");
    const bool engine = mapsFile(p.processId(), "libQt6WebEngineCore");
    p.kill();
    p.waitForFinished();
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(said.contains("PAGE #20a040\n"), qPrintable(said + errors));
    // The page window made the shared context before the engine loaded: the
    // GL integration is in now, and the engine did not find itself started
    // without one.
    QVERIFY(engine);
    QVERIFY(integration);
    QVERIFY2(!errors.contains("initialized from a plugin"), qPrintable(errors));
}

void TestTrainerProcess::loginWindowMapsNoLibraryOfALaterFeature()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", TESSARO_PROBE_PLUGIN_DIR);
    environment.insert("QT_QPA_GENERIC_PLUGINS", "tessaroshownprobe:stay");
    environment.insert("ODBCINI", env.odbcIni());
    QProcess p;
    // Its plugins beside it, as in the exam's folder.
    startProgramToItsLogin(p, env, environment, {"tessaro-print.so", "tessaro-post.so", "tessaro-webview.so"});
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(mapsFile(p.processId(), "libQt6Widgets"), "the maps do not show the program's own libraries");
    const QStringList mapped = laterLibrariesMapped(p.processId());
    // Nor an image format plugin: the window's pictures are the style's own
    // PNG files, which the built-in reader reads.
    const QStringList imageFormats = mappedFiles(p.processId()).filter("/imageformats/");
    p.kill();
    p.waitForFinished();
    QCOMPARE(mapped, QStringList{});
    QCOMPARE(imageFormats, QStringList{});
}

void TestTrainerProcess::laterFeaturesLoadTheirLibrariesAtFirstUse()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    ScriptedHttpServer server;
    server.answers << HttpAnswer::make(200, "OK", "Thank you for your feedback");
    LaterSession trainer(env.folder(), QFileInfo(TESSARO_TRAINER_UNDER_TEST).absolutePath());
    QVERIFY2(!trainer.awaitLine("WINDOW: frmLogin").isNull(), qPrintable(trainer.said()));
    QCOMPARE(laterLibrariesMapped(trainer.pid()), QStringList{});

    const QString pdf = env.folder() + "/login.pdf";
    QCOMPARE(trainer.ask("pdf " + pdf, "PRINTED"), QString("PRINTED"));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY2(printed.read(5) == "%PDF-", "not a PDF file");
    // Each feature brings its own libraries (the printer the printing
    // system's too), and only those.
    QStringList mapped = laterLibrariesMapped(trainer.pid());
    QVERIFY2(mapped.contains("libQt6PrintSupport") && mapped.contains("tessaro-print"), qPrintable(mapped.join(' ')));
    QVERIFY2(!mapped.contains("libchm") && !mapped.contains("libQt6Network"), qPrintable(mapped.join(' ')));

    QCOMPARE(trainer.ask(QString("help %1/help/Tessaro.chm").arg(TESSARO_SAMPLE_EXAM_DIR), "HELP"),
             QString("HELP Tessaro Trainer Help"));
    mapped = laterLibrariesMapped(trainer.pid());
    QVERIFY2(mapped.contains("libchm") && !mapped.contains("libQt6Network"), qPrintable(mapped.join(' ')));

    QCOMPARE(trainer.ask("post " + server.base() + "/Feedback.php", "POSTED"),
             QString("POSTED 1 Thank you for your feedback"));
    QCOMPARE(server.requests.size(), 1);
    QVERIFY2(server.requests[0].line.startsWith("POST /Feedback.php "), server.requests[0].line.constData());
    mapped = laterLibrariesMapped(trainer.pid());
    QVERIFY2(mapped.contains("libQt6Network") && mapped.contains("tessaro-post"), qPrintable(mapped.join(' ')));
    QVERIFY2(trainer.boxes().isEmpty(), qPrintable(trainer.boxes().join('\n')));
}

void TestTrainerProcess::libraryMissingAtFirstUseIsNamed_data()
{
    QTest::addColumn<QString>("missingPlugin");  // left out of the plugin folder
    QTest::addColumn<QString>("unloadable");     // a library given as a file that is none
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");  // a pattern of the one box shown

    QTest::newRow("printer plugin gone")
        << "tessaro-print.so" << QString() << "printer" << "CHOSEN 0"
        << "^The printing component of the trainer could not be loaded, so nothing can be printed\\. "
           "Reinstalling the exam restores it\\.\n\n.*/tessaro-print\\.so is missing\\.$";
    QTest::newRow("printing library unloadable")
        << QString() << "libQt6PrintSupport.so.6" << "printer" << "CHOSEN 0"
        << "^The printing component of the trainer could not be loaded.*\n\n.*libQt6PrintSupport\\.so\\.6";
    QTest::newRow("network plugin gone")
        << "tessaro-post.so" << QString() << "post http://127.0.0.1:9/" << "NOT POSTED"
        << "^The network component of the trainer could not be loaded, so the feedback cannot be sent\\. "
           "Reinstalling the exam restores it\\.\n\n.*/tessaro-post\\.so is missing\\.$";
    QTest::newRow("network library unloadable")
        << QString() << "libQt6Network.so.6" << "post http://127.0.0.1:9/" << "NOT POSTED"
        << "^The network component of the trainer could not be loaded.*\n\n.*libQt6Network\\.so\\.6";
    QTest::newRow("help reader library unloadable")
        << QString() << "libchm.so.1" << QString("help %1/help/Tessaro.chm").arg(TESSARO_SAMPLE_EXAM_DIR)
        << "HELP"
        << "^The help reader library could not be loaded, so the help cannot be shown\\.\n\n.*/libchm\\.so\\.1: ";
}

void TestTrainerProcess::libraryMissingAtFirstUseIsNamed()
{
    QFETCH(QString, missingPlugin);
    QFETCH(QString, unloadable);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, message);

    TestEnv env(TestEnv::Bank::Sample, false);
    QTemporaryDir plugins, libraries;
    QVERIFY(copyPluginsBut(missingPlugin, plugins.path()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!unloadable.isEmpty()) {
        // Found first by its soname, and no library at all.
        writeFile(libraries.path() + "/" + unloadable, "not a library\n");
        environment.insert("LD_LIBRARY_PATH", libraries.path());
    }
    LaterSession trainer(env.folder(), plugins.path(), environment);
    QVERIFY2(!trainer.awaitLine("WINDOW: frmLogin").isNull(), qPrintable(trainer.said()));

    QCOMPARE(trainer.ask(command, answer), answer);
    QCOMPARE(trainer.boxes().size(), 1);
    QVERIFY2(trainer.boxes()[0].contains(QRegularExpression(message)), qPrintable(trainer.boxes()[0]));
    // Asked again, the same answer and the same message: the trainer went on.
    QCOMPARE(trainer.ask(command, answer), answer);
    QCOMPARE(trainer.boxes().size(), 2);
    QCOMPARE(trainer.ask("windows", "LISTED"), QString("LISTED"));
    QVERIFY(trainer.said().count("WINDOW: frmLogin") == 2);
    QVERIFY(trainer.running());
}

void TestTrainerProcess::loginWindowDoesNotWaitForTheDataSource()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    // Every sync of the durable writer three seconds long: the data source's
    // write, were it part of the start, would hold the login window back.
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "hold", "3000"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += p.readAllStandardOutput()).contains("WINDOW: frmLogin")
                                 || p.state() == QProcess::NotRunning,
                             30000);
    const qint64 windowAt = clock.elapsed();
    const QByteArray iniAtTheWindow = readFile(env.odbcIni());
    QTRY_VERIFY_WITH_TIMEOUT(readFile(env.odbcIni()).contains("[vesk]") || p.state() == QProcess::NotRunning, 30000);
    p.kill();
    p.waitForFinished();
    QVERIFY2(said.contains("WINDOW: frmLogin"), said + p.readAllStandardError());
    QVERIFY2(!iniAtTheWindow.contains("[vesk]"), "the data source was written before the login window");
    QVERIFY2(windowAt < 3000, qPrintable(QString("the login window came after %1 ms").arg(windowAt)));
    QVERIFY(readFile(env.odbcIni()).contains("Database=" + env.databasePath().toUtf8()));
}

void TestTrainerProcess::driverIsTheOneOdbcinstIniNames_data()
{
    QTest::addColumn<QByteArray>("odbcinstIni");  // the system's driver list (none: no such file)
    QTest::addColumn<QString>("driver");          // the Driver entry of the data source written

    const QString folder = "/usr/lib/x86_64-linux-gnu/odbc/";
    QTest::newRow("a full path") << QByteArray("[SQLite3]\nDriver=" + folder.toUtf8() + "libsqlite3odbc-0.9998.so\n")
                                 << folder + "libsqlite3odbc-0.9998.so";
    QTest::newRow("a name beside the driver the build found")
        << QByteArray("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc-0.9998.so\n")
        << folder + "libsqlite3odbc-0.9998.so";
    QTest::newRow("a name found nowhere") << QByteArray("[SQLite3]\nDriver=libsqlite3odbc-0.1.so\n")
                                          << folder + "libsqlite3odbc.so";
    QTest::newRow("no SQLite3 entry") << QByteArray("[SQLite]\nDriver=libsqliteodbc.so\n")
                                      << folder + "libsqlite3odbc.so";
    QTest::newRow("no file") << QByteArray() << folder + "libsqlite3odbc.so";
}

// The driver manager's installer library is loaded for the look-up, not
// linked: the driver chosen is still the one the system's odbcinst.ini names
// for SQLite3, resolved as ever.
void TestTrainerProcess::driverIsTheOneOdbcinstIniNames()
{
    QFETCH(QByteArray, odbcinstIni);
    QFETCH(QString, driver);

    TestEnv env(TestEnv::Bank::Sample, false);
    QTemporaryDir system;
    if (!odbcinstIni.isEmpty())
        writeFile(system.path() + "/odbcinst.ini", odbcinstIni);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ODBCSYSINI", system.path());
    const Outcome out = runTrainer(env.folder(), "show", environment);
    QVERIFY2(out.status == QProcess::NormalExit && out.code == 0, qPrintable(out.errors));
    QVERIFY2(out.boxes.isEmpty(), qPrintable(out.boxes.join('\n')));
    QCOMPARE(out.windows, QStringList{"frmLogin"});
    QStringList drivers;
    for (const QByteArray& line : readFile(env.odbcIni()).split('\n')) {
        if (line.startsWith("Driver="))
            drivers << QString::fromUtf8(line.mid(7));
    }
    QCOMPARE(drivers, QStringList{driver});
}

QTEST_MAIN(TestTrainerProcess)
#include "tst_trainer_process.moc"
