// The console as a process: the window comes back where it was left however
// often it is closed and started, with its layout inside it, whole on the
// screen and never smaller than its minimum under a real window manager; one
// console per installation, also where `Exam Bay` cannot be written, and a
// lock file whose lock is free never taken for a running console, whatever it
// names; the partial file of a download killed half-way gone after the next
// start.

#include "ConsoleEnv.h"
#include "InstanceLock.h"
#include "ScriptedHttpServer.h"
#include "SmallDisk.h"
#include "StaleLock.h"
#include "modGlobals.h"

#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one "report" of console_under_test said.
struct Report {
    QRect frame;  // outer, twips
    int state = -1;
    QSize client;
    QSize record;  // the inner size the relayout scales from
    int w = 0;     // percentages of the relayout
    int h = 0;
    QMap<QString, QRect> controls;  // twips, in the inner area
};

struct Run {
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QStringList boxes;
    QStringList windows;
    QStringList errors;
    QList<Report> reports;
    QStringList rows;  // what each "list" said
    QList<int> lastRow;  // what "lastrow" said: top, bottom, list height
    QSize dragged;       // what "drag" said: the smallest outer size meanwhile
    QRect screen;      // the last report's available area of the window's screen, twips
};

QRect rectOf(const QStringList& v, int from)
{
    return QRect(v[from].toInt(), v[from + 1].toInt(), v[from + 2].toInt(), v[from + 3].toInt());
}

Run parse(QProcess& p)
{
    Run run;
    run.status = p.exitStatus();
    run.code = p.exitCode();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    if (err.contains("ERROR: AddressSanitizer") || err.contains("runtime error:"))
        run.errors << err;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QStringList v = line.section(": ", 1).split(' ');
        if (line.startsWith("BOX: ")) {
            run.boxes << line.mid(5);
        } else if (line.startsWith("WINDOW: ")) {
            run.windows << line.mid(8);
        } else if (line.startsWith("ERROR: ")) {
            run.errors << line;
        } else if (line.startsWith("FRAME: ")) {
            run.reports << Report();
            run.reports.last().frame = rectOf(v, 0);
            run.reports.last().state = v[4].toInt();
        } else if (line.startsWith("CLIENT: ")) {
            run.reports.last().client = QSize(v[0].toInt(), v[1].toInt());
        } else if (line.startsWith("RECORD: ")) {
            run.reports.last().record = QSize(v[0].toInt(), v[1].toInt());
        } else if (line.startsWith("PERCENT: ")) {
            run.reports.last().w = v[0].toInt();
            run.reports.last().h = v[1].toInt();
        } else if (line.startsWith("CONTROL: ")) {
            run.reports.last().controls[v[0]] = rectOf(v, 1);
        } else if (line.startsWith("DRAGGED: ")) {
            run.dragged = QSize(v[0].toInt(), v[1].toInt());
        } else if (line.startsWith("LASTROW: ")) {
            run.lastRow = {v[0].toInt(), v[1].toInt(), v[2].toInt()};
        } else if (line.startsWith("ROWS: ")) {
            run.rows << line.mid(6);
        } else if (line.startsWith("SCREEN: ")) {
            run.screen = rectOf(v, 0);
        }
    }
    return run;
}

QStringList arguments(const ConsoleEnv& env, const QStringList& commands)
{
    return QStringList{env.examBay(), env.root() + "/config"} + commands;
}

// The environment of a console started by a test: an offscreen screen of
// 1280 x 1024 (the platform's own 800 x 600 is narrower than the window's
// minimum), and a runtime folder of the test's own.
QProcessEnvironment consoleEnvironment(const ConsoleEnv& env)
{
    const QString config = env.root() + "/screens.json";
    if (!QFile::exists(config)) {
        QFile f(config);
        f.open(QIODevice::WriteOnly);
        f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    QDir().mkpath(env.root() + "/runtime");
    QFile::setPermissions(env.root() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    e.insert("XDG_RUNTIME_DIR", env.root() + "/runtime");
    return e;
}

Run runConsole(const ConsoleEnv& env, const QStringList& commands,
               const QProcessEnvironment& environment = QProcessEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment.isEmpty() ? consoleEnvironment(env) : environment);
    p.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, commands));
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        Run run;
        run.errors << "did not end";
        return run;
    }
    return parse(p);
}

// The laid-out rectangles of the window's main controls (twips, inner area),
// as the relayout places them at w and h percent.
QMap<QString, QRect> designAt(int w, int h)
{
    const QRect frame(120 * w / 100, 1680 * h / 100, 11895 * w / 100, 6000 * h / 100);
    return {
        {"MainFrame", frame},
        {"SSTab1", QRect(frame.x() + 120 * w / 100, frame.y() + 480 * h / 100, 11655 * w / 100, 4935 * h / 100)},
        // cmdExit grows by 1/110 of the height's percentage; the banners keep 1200.
        {"cmdExit", QRect(frame.x() + 9240 * w / 100, frame.y() + 5450 * h / 100, 2535 * w / 100, 495 * h / 110)},
        {"PicBox", QRect(0, 200 * h / 100, 6000 * w / 100, 1200)},
        {"PicBox1", QRect(6000 * w / 100, 200 * h / 100, 6135 * w / 100, 1200)},
    };
}

// Within a pixel or two: each level of nesting rounds to whole pixels.
bool near(const QRect& a, const QRect& b, int twips = 30)
{
    return qAbs(a.x() - b.x()) <= twips && qAbs(a.y() - b.y()) <= twips && qAbs(a.width() - b.width()) <= twips
           && qAbs(a.height() - b.height()) <= twips;
}

QString text(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Everything of the layout lies inside the window, where the relayout puts the design.
void checkLayout(const Report& r)
{
    QVERIFY(r.record.isValid());
    QCOMPARE(r.w, r.client.width() * 100 / r.record.width());
    QCOMPARE(r.h, r.client.height() * 100 / r.record.height());
    const QRect inner(QPoint(0, 0), r.client);
    const QMap<QString, QRect> design = designAt(r.w, r.h);
    for (auto it = design.begin(); it != design.end(); ++it) {
        const QRect seen = r.controls.value(it.key());
        QVERIFY2(near(seen, it.value()), qPrintable(it.key() + ": " + text(seen) + " for " + text(it.value())));
        QVERIFY2(inner.contains(seen), qPrintable(it.key() + ": " + text(seen) + " outside " + text(inner)));
    }
}

QString stored(const ConsoleEnv& env, const QString& key)
{
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    return s.value("FrmTolv/" + key).toString();
}

void writeStore(const ConsoleEnv& env, const QRect& outer)
{
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    s.setValue("FrmTolv/Left", QString::number(outer.x()));
    s.setValue("FrmTolv/Top", QString::number(outer.y()));
    s.setValue("FrmTolv/Width", QString::number(outer.width()));
    s.setValue("FrmTolv/Height", QString::number(outer.height()));
    s.setValue("FrmTolv/Max", "0");
}

// A machine-wide install: the console runs as a user who cannot write `Exam
// Bay`. Run as root, the test starts the consoles as the unprivileged user
// nobody, for whom the data folder, the settings and a folder of markers are
// made writable; run as anyone else, it makes `Exam Bay` read-only.
class ReadOnlyBay {
public:
    static constexpr uid_t kNobody = 65534;

    explicit ReadOnlyBay(const ConsoleEnv& env) : m_env(env), m_root(::geteuid() == 0)
    {
        QDir().mkpath(markers());
        if (!m_root) {
            QFile::setPermissions(env.examBay(), QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        QDir().mkpath(env.root() + "/home");
        ::chmod(QFile::encodeName(env.root()).constData(), 0755);
        // What the installer laid out is readable and runnable by everyone ...
        QDirIterator bay(env.examBay(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
        while (bay.hasNext()) {
            const QFileInfo f(bay.next());
            ::chmod(QFile::encodeName(f.filePath()).constData(),
                    f.isDir() || (f.permissions() & QFile::ExeOwner) ? 0755 : 0644);
        }
        ::chmod(QFile::encodeName(env.examBay()).constData(), 0755);
        // ... and owned by root; what the user writes is the user's.
        for (const QString& mine : {env.root() + "/QuorVane", env.root() + "/config", env.root() + "/runtime",
                                    env.root() + "/home", markers()})
            giveToNobody(mine);
    }

    ~ReadOnlyBay()
    {
        if (!m_root)
            QFile::setPermissions(m_env.examBay(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString markers() const { return m_env.root() + "/markers"; }

    void prepare(QProcess& p) const
    {
        QProcessEnvironment e = consoleEnvironment(m_env);
        if (m_root) {
            e.insert("HOME", m_env.root() + "/home");
            p.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    ::_exit(126);
            });
        }
        p.setProcessEnvironment(e);
    }

private:
    static void giveToNobody(const QString& folder)
    {
        QDir().mkpath(folder);
        ::chown(QFile::encodeName(folder).constData(), kNobody, kNobody);
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            ::chown(QFile::encodeName(it.next()).constData(), kNobody, kNobody);
    }

    const ConsoleEnv& m_env;
    bool m_root;
};

// A private X server with a window manager (openbox), as on a person's
// desktop: windows get frames, and the frame's corner resizes them.
class Desktop {
public:
    Desktop()
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                m_missing = QString(tool) + " is missing (scripts/install-deps installs it)";
                return;
            }
        }
        for (int n = 150; n < 250 && m_display.isEmpty(); ++n) {
            if (!QFile::exists(QString("/tmp/.X%1-lock").arg(n)) && !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)))
                m_display = QString(":%1").arg(n);
        }
        m_x.setProcessChannelMode(QProcess::MergedChannels);
        m_x.start("Xvfb", {m_display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QDeadlineTimer deadline(20000);
        while (!QFile::exists("/tmp/.X11-unix/X" + m_display.mid(1)) && !deadline.hasExpired()
               && m_x.state() == QProcess::Running)
            QTest::qWait(50);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", m_display);
        m_wm.setProcessEnvironment(e);
        m_wm.setProcessChannelMode(QProcess::MergedChannels);
        m_wm.start("openbox", {});
        // The window manager is there once it names itself on the root window.
        while (!deadline.hasExpired()) {
            QProcess xprop;
            xprop.setProcessEnvironment(e);
            xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            xprop.waitForFinished(5000);
            if (xprop.readAllStandardOutput().contains("window id"))
                return;
            QTest::qWait(100);
        }
        m_missing = "the X server or its window manager did not start: " + QString::fromLocal8Bit(m_x.readAll()) +
                    QString::fromLocal8Bit(m_wm.readAll());
    }

    ~Desktop()
    {
        for (QProcess* p : {&m_wm, &m_x}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        }
    }

    QString fault() const { return m_missing; }

    QProcessEnvironment environment(const ConsoleEnv& env) const
    {
        QProcessEnvironment e = consoleEnvironment(env);
        e.insert("QT_QPA_PLATFORM", "xcb");
        e.insert("DISPLAY", m_display);
        // The X libraries keep process-wide objects they never free.
        e.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
        return e;
    }

private:
    QString m_missing;
    QString m_display;
    QProcess m_x;
    QProcess m_wm;
};

}  // namespace


class TestConsoleProcess : public QObject {
    Q_OBJECT

    // One X server with its window manager for every test that needs one.
    std::unique_ptr<Desktop> m_desktop;
    const Desktop& desktop()
    {
        if (!m_desktop)
            m_desktop = std::make_unique<Desktop>();
        return *m_desktop;
    }

private slots:
    void cleanupTestCase() { m_desktop.reset(); }

    void placementKeptAcrossStarts_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }

    void placementKeptAcrossStarts()
    {
        QFETCH(bool, maximised);
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const QRect left(1500, 900, 13020, 9000);

        // First start: the laid-out place, grown to the minimum; the design at 100 %.
        const Run first = runConsole(env, {"report", maximised ? "max" : "frame:1500,900,13020,9000", "report"});
        QVERIFY2(first.errors.isEmpty(), qPrintable(first.errors.join('\n')));
        QCOMPARE(first.code, 0);
        QCOMPARE(first.reports.size(), 2);
        QCOMPARE(first.reports[0].frame, QRect(120, 750, 12345, 8595));
        QCOMPARE(first.reports[0].state, 0);
        QCOMPARE(first.reports[0].w, 100);
        QCOMPARE(first.reports[0].h, 100);
        checkLayout(first.reports[0]);
        const QSize design = first.reports[0].record;
        if (!maximised)
            QCOMPARE(first.reports[1].frame, left);
        QCOMPARE(first.reports[1].state, maximised ? 2 : 0);
        checkLayout(first.reports[1]);

        // Five more close/start cycles: nothing creeps.
        for (int cycle = 1; cycle <= 5; ++cycle) {
            const Run run = runConsole(env, {"report"});
            QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
            QCOMPARE(run.code, 0);
            QCOMPARE(run.reports.size(), 1);
            const Report& r = run.reports[0];
            QCOMPARE(r.state, maximised ? 2 : 0);
            if (!maximised)
                QVERIFY2(near(r.frame, left, 15), qPrintable(QString("cycle %1: ").arg(cycle) + text(r.frame)));
            // The relayout scales from the same size whatever the state of the start.
            QCOMPARE(r.record, design);
            checkLayout(r);
            QCOMPARE(stored(env, "Max"), maximised ? QString("2") : QString("0"));
            if (!maximised)
                QCOMPARE(QRect(stored(env, "Left").toInt(), stored(env, "Top").toInt(), stored(env, "Width").toInt(),
                               stored(env, "Height").toInt()),
                         left);
        }

        if (maximised) {
            // Back to normal after a maximised start: the layout still fits.
            const Run run = runConsole(env, {"normal", "report"});
            QCOMPARE(run.code, 0);
            QCOMPARE(run.reports.size(), 1);
            QCOMPARE(run.reports[0].state, 0);
            QCOMPARE(run.reports[0].record, design);
            checkLayout(run.reports[0]);
        }
    }

    void oneConsolePerExamBay_data()
    {
        QTest::addColumn<bool>("staleLock");
        QTest::newRow("no lock left") << false;
        // Both find it stale at the same moment: still only one runs.
        QTest::newRow("a stale lock left") << true;
    }

    void oneConsolePerExamBay()
    {
        QFETCH(bool, staleLock);
        ConsoleEnv env;
        for (int i = 0; i < 13; ++i)
            env.addExamFolder(QString("E%1-100(Exam %1)").arg(i, 2, 10, QChar('0')));
        for (int round = 0; round < 3; ++round) {
            if (staleLock)
                QVERIFY(plantStaleLock(env.dataFolder() + "/Tolv.lock", "Tolv"));
            QProcess a;
            QProcess b;
            a.setProcessEnvironment(consoleEnvironment(env));
            b.setProcessEnvironment(consoleEnvironment(env));
            a.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:1500"}));
            b.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:1500"}));
            QVERIFY(a.waitForFinished(60000));
            QVERIFY(b.waitForFinished(60000));
            const QList<Run> runs = {parse(a), parse(b)};
            int running = 0;
            for (const Run& run : runs) {
                QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
                QCOMPARE(run.status, QProcess::NormalExit);
                if (run.code == 0) {
                    ++running;
                    QCOMPARE(run.windows, QStringList{"frmTolv"});
                    QVERIFY(run.boxes.isEmpty());
                } else {
                    QCOMPARE(run.code, 1);
                    QCOMPARE(run.boxes, QStringList{"Tolvern Console is already running."});
                    QVERIFY(run.windows.isEmpty());
                }
            }
            QCOMPARE(running, 1);
            QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), 13);
            QCOMPARE(env.scalar("SELECT count(DISTINCT ExamNum) FROM ExamInfo").toInt(), 13);
            QCOMPARE(env.scalar("SELECT max(SrNo) FROM ExamInfo").toInt(), 12);
        }
        QVERIFY(!QFile::exists(env.examBay() + "/Tolv.lock"));
        QVERIFY(!QFile::exists(env.dataFolder() + "/Tolv.lock"));
    }

    void lockOfADeadConsoleIsTakenOver()
    {
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        QProcess first;
        first.setProcessEnvironment(consoleEnvironment(env));
        first.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:60000"}));
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += first.readAllStandardOutput()).contains("WINDOW: frmTolv")
                                     || first.state() == QProcess::NotRunning,
                                 30000);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(env.dataFolder() + "/Tolv.lock"));

        const Run run = runConsole(env, {});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.windows, QStringList{"frmTolv"});
        QVERIFY(run.boxes.isEmpty());
    }

    // A lock left by a console that is gone, in a data folder where it cannot
    // be removed or replaced: the console starts all the same, its lock in
    // the user's runtime folder.
    void staleLockWhereItCannotBeReplaced_data()
    {
        QTest::addColumn<bool>("fullDisk");  // else a data folder the user may not write
        QTest::newRow("read-only data folder") << false;
        QTest::newRow("full disk") << true;
    }

    void staleLockWhereItCannotBeReplaced()
    {
        QFETCH(bool, fullDisk);
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const QString lock = env.dataFolder() + "/Tolv.lock";
        QProcess p;
        QTemporaryDir common;
        std::unique_ptr<SmallDisk> disk;
        std::unique_ptr<ReadOnlyBay> bay;
        if (fullDisk) {
            // The data folder on a disk of its own, full; the stale lock's
            // bytes kept on it when the lock is removed.
            const QString data = common.path() + "/QuorVane/TolvSetup";
            disk = std::make_unique<SmallDisk>(common.path(), 0, 1 << 20, [&] {
                QVERIFY(QDir().mkpath(data + "/User"));
                QVERIFY(QFile::copy(env.dataFolder() + "/ExamDetails.mdb", data + "/ExamDetails.mdb"));
                QVERIFY(plantStaleLock(data + "/Tolv.lock", "Tolv"));
                QVERIFY(::link(QFile::encodeName(data + "/Tolv.lock").constData(),
                               QFile::encodeName(common.path() + "/kept").constData()) == 0);
            });
            if (QTest::currentTestFailed())
                return;
            if (!disk->mounted())
                QSKIP("a small disk of the test's own cannot be mounted here (it takes root)");
            QProcessEnvironment e = consoleEnvironment(env);
            e.insert(modGlobals::kCommonAppDataVariable, common.path());
            p.setProcessEnvironment(e);
        } else {
            QVERIFY(plantStaleLock(lock, "Tolv"));
            bay = std::make_unique<ReadOnlyBay>(env);
            bay->prepare(p);
            // The data folder is the machine's, not the user's.
            if (::geteuid() == 0)
                QVERIFY(::chown(QFile::encodeName(env.dataFolder()).constData(), 0, 0) == 0);
            QVERIFY(QFile::setPermissions(env.dataFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        }
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(env.dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        p.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:500"}));
        QVERIFY(p.waitForFinished(60000));
        const Run run = parse(p);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QVERIFY2(!run.boxes.contains("Tolvern Console is already running."), qPrintable(run.boxes.join('|')));
        QCOMPARE(run.windows, QStringList{"frmTolv"});
        QCOMPARE(run.code, 0);
    }

    // Installed for every user, `Exam Bay` read-only: the console still lists
    // and starts the exams, and still runs once per installation.
    void readOnlyExamBay()
    {
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const QString bravo = env.addExamFolder("B20-200(Bravo Exam)");
        const QString marker = env.root() + "/markers/started";
        ConsoleEnv::writeScript(bravo + "/Installer", "echo started > '" + marker + "'\n");
        env.exec("INSERT INTO FolderInfo VALUES ('B20-200', '.', 'Installer')");
        const ReadOnlyBay bay(env);

        for (int round = 0; round < 2; ++round) {
            QProcess a;
            QProcess b;
            bay.prepare(a);
            bay.prepare(b);
            // Each holds long enough for the other to start on a busy machine.
            a.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"list", "hold:4000"}));
            b.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"list", "hold:4000"}));
            QVERIFY(a.waitForFinished(60000));
            QVERIFY(b.waitForFinished(60000));
            int running = 0;
            for (const Run& run : {parse(a), parse(b)}) {
                QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
                if (run.code == 0) {
                    ++running;
                    QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('|')));
                    QCOMPARE(run.rows, QStringList{"2 4"});
                } else {
                    QCOMPARE(run.code, 1);
                    QCOMPARE(run.boxes, QStringList{"Tolvern Console is already running."});
                }
            }
            QCOMPARE(running, 1);
        }

        QProcess p;
        bay.prepare(p);
        p.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"list", "start:1"}));
        QVERIFY(p.waitForFinished(60000));
        const Run run = parse(p);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QCOMPARE(run.code, 0);
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('|')));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), 2);
        QCOMPARE(QDir(env.examBay()).entryList(QDir::Files), QStringList{"Tolv.conf"});
    }

    // Where the lock goes: the first place that can hold it; a console that
    // finds none still runs.
    void lockPlaces_data()
    {
        QTest::addColumn<QStringList>("places");  // relative to a fresh folder; "held:" = another holds it
        QTest::addColumn<bool>("runs");
        QTest::addColumn<int>("taken");  // index of the place taken, -1 none
        QTest::newRow("first place") << QStringList{"data/Tolv.lock", "runtime/Tolv.lock"} << true << 0;
        QTest::newRow("first place cannot be written")
            << QStringList{"gone/Tolv.lock", "runtime/Tolv.lock"} << true << 1;
        QTest::newRow("no place at all") << QStringList{"gone/Tolv.lock", "also gone/Tolv.lock"} << true << -1;
        QTest::newRow("held by another console") << QStringList{"held:data/Tolv.lock", "runtime/Tolv.lock"} << false
                                                 << -1;
        QTest::newRow("left by a console that is gone")
            << QStringList{"stale:data/Tolv.lock", "runtime/Tolv.lock"} << true << 0;
        // Whatever a file says, or does not say yet, its lock decides.
        QTest::newRow("naming nobody for a minute")
            << QStringList{"nameless:data/Tolv.lock", "runtime/Tolv.lock"} << true << 0;
        QTest::newRow("naming nobody yet, its lock free")
            << QStringList{"new:data/Tolv.lock", "runtime/Tolv.lock"} << true << 0;
        QTest::newRow("naming nobody yet, its maker holding it")
            << QStringList{"making:data/Tolv.lock", "runtime/Tolv.lock"} << false << -1;
        // No lock of this system shows whether a holder on another machine
        // that shares the folder runs.
        QTest::newRow("left on another machine sharing the folder")
            << QStringList{"elsewhere:data/Tolv.lock", "runtime/Tolv.lock"} << false << -1;
        QTest::newRow("a folder in its place") << QStringList{"folder:data/Tolv.lock", "runtime/Tolv.lock"} << true << 1;
        // Another start has found the same stale lock and is replacing it: it
        // runs, so this one does not, and its new lock is never removed.
        QTest::newRow("stale, being replaced by another start")
            << QStringList{"clearing:data/Tolv.lock", "runtime/Tolv.lock"} << false << -1;
    }

    void lockPlaces()
    {
        QFETCH(QStringList, places);
        QFETCH(bool, runs);
        QFETCH(int, taken);
        ConsoleEnv env;
        QDir(env.root()).mkpath("data");
        QDir(env.root()).mkpath("runtime");
        QStringList paths;
        std::unique_ptr<QLockFile> other;
        int heldHere = -1;
        const auto closeHeldHere = qScopeGuard([&heldHere] {
            if (heldHere >= 0)
                ::close(heldHere);
        });
        for (QString place : places) {
            const QString kind = place.section(':', 0, -2);
            place = place.section(':', -1);
            const QString path = env.root() + "/" + place;
            if (kind == "held") {
                other = std::make_unique<QLockFile>(path);
                QVERIFY(other->tryLock(0));
            } else if (kind == "stale" || kind == "clearing") {
                QVERIFY(plantStaleLock(path, "Tolv"));
                if (kind == "clearing") {
                    heldHere = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                    QVERIFY(heldHere >= 0 && ::flock(heldHere, LOCK_EX | LOCK_NB) == 0);
                }
            } else if (kind == "nameless" || kind == "new" || kind == "making") {
                QFile empty(path);
                QVERIFY(empty.open(QIODevice::WriteOnly));
                if (kind == "nameless")
                    QVERIFY(empty.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                              QFileDevice::FileModificationTime));
                if (kind == "making") {
                    heldHere = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                    QVERIFY(heldHere >= 0 && ::flock(heldHere, LOCK_EX | LOCK_NB) == 0);
                }
            } else if (kind == "elsewhere") {
                QVERIFY(writeNewFile(path,
                                     lockLines(endedProcessId(), "Tolv", "elsewhere", randomHex(16), randomHex(16))));
            } else if (kind == "folder") {
                QVERIFY(QDir().mkdir(path));
            }
            paths << path;
        }
        QCOMPARE(InstanceLock::TakeFirstPossible(paths, "Tolvern Console is already running."), runs);
        QCOMPARE(InstanceLock::HeldPath(), taken < 0 ? QString() : paths[taken]);
        QCOMPARE(env.msgs().prompts(), runs ? QStringList() : QStringList{"Tolvern Console is already running."});
        InstanceLock::Release();
        QVERIFY(taken < 0 || !QFile::exists(paths[taken]));
        if (heldHere >= 0)
            QVERIFY(QFile::exists(paths[0]));
    }

    // The consoles of all accounts share the data folder: each must be able to
    // read who holds the lock, whatever the umask of the account that took it.
    void lockNamesItsHolderToEveryAccount()
    {
        ConsoleEnv env;
        const mode_t umaskBefore = ::umask(077);
        const auto restore = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        const QString path = env.dataFolder() + "/Tolv.lock";
        QVERIFY(InstanceLock::TakeFirstPossible({path}, "Tolvern Console is already running."));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0644));
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readLine().trimmed().toLongLong(), qint64(::getpid()));
        InstanceLock::Release();
    }

    // The console's own places: the data folder, then the user's runtime
    // folder; never `Exam Bay`.
    void consoleLockPlaces()
    {
        ConsoleEnv env;
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(env.root() + "/runtime");
        QFile::setPermissions(env.root() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(env.root() + "/runtime"));
        const auto restore = qScopeGuard([&] {
            if (hadRuntime)
                qputenv("XDG_RUNTIME_DIR", runtime);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
        const QStringList paths = modGlobals::InstanceLockPaths();
        QCOMPARE(paths.size(), 2);
        QCOMPARE(paths[0], env.dataFolder() + "/Tolv.lock");
        QCOMPARE(QFileInfo(paths[1]).absolutePath(), env.root() + "/runtime");
        QVERIFY(!paths[1].startsWith(env.examBay()));
    }

    // Whether a console runs is its lock's to say, never the process number
    // its lock file names: whatever a file left in the data folder says, a
    // start whose lock is free runs with its lock there, and removes it at
    // its end.
    void lockLeftBehindNeverStopsAStart_data()
    {
        addLockLeftBehindRows("console");
    }

    void lockLeftBehindNeverStopsAStart()
    {
        QFETCH(LockLeftBehind::Kind, kind);
        QFETCH(bool, asNobody);
        if (asNobody && ::geteuid() != 0)
            QSKIP("another account's process or file takes root to make");
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const QString lock = env.dataFolder() + "/Tolv.lock";
        std::unique_ptr<ReadOnlyBay> bay;
        if (asNobody)
            bay = std::make_unique<ReadOnlyBay>(env);
        const LockLeftBehind left(kind, lock, "console_under_test", asNobody,
                                  {TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:60000"}), consoleEnvironment(env),
                                   "WINDOW: frmTolv"});
        if (!left.skipped().isEmpty())
            QSKIP(qPrintable(left.skipped()));
        QVERIFY2(left.failure().isEmpty(), qPrintable(left.failure()));

        QProcess p;
        QString program = TOLV_CONSOLE_UNDER_TEST;
        QStringList args = arguments(env, {"hold:200"});
        left.prepare(p, program, args);
        if (bay)
            bay->prepare(p);
        else
            p.setProcessEnvironment(consoleEnvironment(env));
        p.start(program, args);
        QVERIFY(p.waitForFinished(60000));
        const Run run = parse(p);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('|')));
        QCOMPARE(run.windows, QStringList{"frmTolv"});
        QCOMPARE(run.code, 0);
        // Taken where it was left, not passed over for the runtime folder.
        QVERIFY2(!QFile::exists(lock), "the lock left behind is still there, or the console's own outlived it");
    }

    // Another account's lock file, held by its live console and made
    // unreadable: the kernel's table of locks still shows it held.
    void heldLockTheAccountCannotOpenStillRefuses()
    {
        if (::geteuid() != 0)
            QSKIP("a file this account cannot open takes another account; run as root, the start runs as nobody");
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const ReadOnlyBay bay(env);
        QProcess holder;
        holder.setProcessEnvironment(consoleEnvironment(env));
        holder.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:60000"}));
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("WINDOW: frmTolv")
                                     || holder.state() == QProcess::NotRunning,
                                 30000);
        QCOMPARE(holder.state(), QProcess::Running);
        const QString lock = env.dataFolder() + "/Tolv.lock";
        QVERIFY(::chmod(QFile::encodeName(lock).constData(), 0600) == 0);

        QProcess p;
        bay.prepare(p);
        p.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {}));
        QVERIFY(p.waitForFinished(60000));
        holder.kill();
        holder.waitForFinished();
        const Run run = parse(p);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QCOMPARE(run.boxes, QStringList{"Tolvern Console is already running."});
        QVERIFY(run.windows.isEmpty());
        QCOMPARE(run.code, 1);
    }

    // Dragging the frame's corner: the window manager keeps the window at its
    // minimum, with every control of the layout inside it.
    void interactiveResizeStopsAtTheMinimum()
    {
        QVERIFY2(desktop().fault().isEmpty(), qPrintable(desktop().fault()));
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        writeStore(env, QRect(1500, 1500, 13500, 9600));
        const Run run = runConsole(env, {"report", "drag:-330,-250", "report"}, desktop().environment(env));
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QCOMPARE(run.code, 0);
        QCOMPARE(run.reports.size(), 2);
        QCOMPARE(run.reports[0].frame, QRect(1500, 1500, 13500, 9600));
        // Smaller than it was: the drag took place ...
        QCOMPARE(run.reports[1].frame.topLeft(), QPoint(1500, 1500));
        // ... and ended at the minimum, never smaller on the way.
        QCOMPARE(run.reports[1].frame.size(), QSize(12345, 8595));
        QCOMPARE(run.dragged, QSize(12345, 8595));
        checkLayout(run.reports[1]);
    }

    // At its minimum size in a window manager's frame the window is a little
    // shorter inside than the size its layout scales from, and the list with
    // it: at the bar's end the last row still shows whole.
    void lastRowReachedAtTheMinimum()
    {
        QVERIFY2(desktop().fault().isEmpty(), qPrintable(desktop().fault()));
        ConsoleEnv env;
        for (int i = 0; i < 25; ++i)
            env.addExamFolder(QString("X%1-000(Exam %1)").arg(i, 3, 10, QChar('0')));
        const Run run = runConsole(env, {"report", "lastrow"}, desktop().environment(env));
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QCOMPARE(run.reports.size(), 1);
        QCOMPARE(run.reports[0].frame.size(), QSize(12345, 8595));
        QVERIFY2(run.reports[0].h < 100, "the frame leaves the layout its full height: nothing to check");
        QCOMPARE(run.lastRow.size(), 3);
        QVERIFY2(run.lastRow[0] >= 0 && run.lastRow[1] <= run.lastRow[2],
                 qPrintable(QString("last row %1..%2 in a list %3 high").arg(run.lastRow[0]).arg(run.lastRow[1])
                                .arg(run.lastRow[2])));
    }

    // Under a real window manager's frame, at the design's scale and at one
    // where the design is wider than the screen: the window opens on the
    // screen, a hide and show (a download) leaves its size as it was, and the
    // close keeps the size it was left at.
    void sizeKeptOverHideAndShow_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("scale 1") << "1";
        QTest::newRow("scale 1.75") << "1.75";
    }

    void sizeKeptOverHideAndShow()
    {
        QFETCH(QString, scale);
        QVERIFY2(desktop().fault().isEmpty(), qPrintable(desktop().fault()));
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        QProcessEnvironment e = desktop().environment(env);
        e.insert("QT_SCALE_FACTOR", scale);
        const Run run = runConsole(env, {"report", "hideshow", "report", "hideshow", "report"}, e);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QCOMPARE(run.code, 0);
        QCOMPARE(run.reports.size(), 3);
        const QRect frame = run.reports[0].frame;
        QVERIFY2(run.screen.contains(frame), qPrintable(text(frame) + " on " + text(run.screen)));
        if (scale == "1")
            QCOMPARE(frame.size(), QSize(12345, 8595));
        else
            QCOMPARE(frame.width(), run.screen.width());
        QCOMPARE(run.reports[1].frame, frame);
        QCOMPARE(run.reports[2].frame, frame);
        QCOMPARE(QRect(stored(env, "Left").toInt(), stored(env, "Top").toInt(), stored(env, "Width").toInt(),
                       stored(env, "Height").toInt()),
                 frame);
    }

    // A stored frame partly off the screen comes back whole on it, under a
    // real window manager and its frame.
    void storedFrameComesBackOnTheScreen_data()
    {
        QTest::addColumn<QRect>("stored");  // twips; the screen is 1280 x 1024 pixels = 19200 x 15360
        QTest::newRow("title bar above the top") << QRect(1500, -1650, 12345, 8595);
        QTest::newRow("left of the screen") << QRect(-4000, 1500, 12345, 8595);
        QTest::newRow("larger than the screen") << QRect(0, 0, 28500, 15750);
        QTest::newRow("beyond the right and bottom") << QRect(12000, 9000, 12345, 8595);
        QTest::newRow("wholly on it") << QRect(1500, 1500, 13500, 9600);
    }

    void storedFrameComesBackOnTheScreen()
    {
        QFETCH(QRect, stored);
        QVERIFY2(desktop().fault().isEmpty(), qPrintable(desktop().fault()));
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        writeStore(env, stored);
        const Run run = runConsole(env, {"report"}, desktop().environment(env));
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QCOMPARE(run.reports.size(), 1);
        const QRect frame = run.reports[0].frame;
        QCOMPARE(run.screen, QRect(0, 0, 19200, 15360));
        QVERIFY2(run.screen.contains(frame), qPrintable(text(frame)));
        QVERIFY(frame.width() >= 12345 && frame.height() >= 8595);
        if (QRect(0, 0, 19200, 15360).contains(stored))
            QCOMPARE(frame, stored);
        else  // as large as stored where the screen has room
            QCOMPARE(frame.size(), stored.size().boundedTo(QSize(19200, 15360)).expandedTo(QSize(12345, 8595)));
        checkLayout(run.reports[0]);
    }

    // A console killed during a download leaves the partial file
    // ("<name>.part") in Download; the next start removes it, as a download
    // resumes only within the run that began it. The partial file a running
    // download holds under its lock stays, and so do finished downloads.
    void startRemovesPartialDownloadsLeftBehind()
    {
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const QString folder = env.examBay() + "/Download";
        QVERIFY(QDir().mkpath(folder));
        const auto write = [&](const QString& name) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        };
        write("G47-318-setup.part");
        write("B20-200-setup.part");
        write("A10-100-setup");
        write("notes.part.txt");
        // A download still under way in another console.
        QProcess running;
        running.start("flock", {"--exclusive", folder + "/B20-200-setup.part", "sleep", "60"});
        QVERIFY(running.waitForStarted());
        const auto stop = qScopeGuard([&] {
            running.kill();
            running.waitForFinished();
        });
        QVERIFY(QTest::qWaitFor([&] {
            QFile probe(folder + "/B20-200-setup.part");
            return probe.open(QIODevice::ReadOnly) && ::flock(probe.handle(), LOCK_EX | LOCK_NB) != 0;
        }));

        const Run run = runConsole(env, {"hold:200"});
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
        QCOMPARE(run.windows, QStringList{"frmTolv"});
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"A10-100-setup", "B20-200-setup.part", "notes.part.txt"}));
    }

    // A console killed during a download, its server stalled after part of
    // the file: the partial file is left with the bytes that came; the next
    // start removes it, and leaves the rest of Download and both lists as
    // they were.
    void partialFileOfAKilledDownloadIsGoneAfterTheNextStart()
    {
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        ScriptedHttpServer server;
        HttpAnswer stalled = HttpAnswer::make(200, "OK", QByteArray(30000, 'x'));
        stalled.stallAfter = 10000;
        server.answers << stalled;
        env.exec("UPDATE AvailExams SET Link = ? WHERE SrNo = 0", {server.base() + "/setup/G47-318-setup"});
        const QString folder = env.examBay() + "/Download";
        QVERIFY(QDir().mkpath(folder));
        // A setup program downloaded before, and a file of the user's own.
        for (const QString name : {"R22-140-setup", "notes.part.txt"}) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'y'));
        }
        const auto files = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); };
        const auto lists = [&] {
            return env.scalar("SELECT group_concat(SrNo || ' ' || ExamNum || ' ' || Installed, ', ') FROM "
                              "(SELECT * FROM AvailExams ORDER BY SrNo)").toString()
                   + " / " + env.scalar("SELECT group_concat(SrNo || ' ' || ExamNum, ', ') FROM "
                                        "(SELECT * FROM ExamInfo ORDER BY SrNo)").toString();
        };
        const Run first = runConsole(env, {"list"});
        QVERIFY2(first.errors.isEmpty(), qPrintable(first.errors.join('\n')));
        QCOMPARE(first.code, 0);
        const QStringList filesBefore = files();
        const QString listsBefore = lists();

        QProcess p;
        p.setProcessEnvironment(consoleEnvironment(env));
        p.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"download:0"}));
        const QString part = folder + "/G47-318-setup.part";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(part).size() > 0 || p.state() == QProcess::NotRunning, 60000);
        p.kill();
        QVERIFY(p.waitForFinished());
        QVERIFY2(QFileInfo(part).size() > 0, p.readAllStandardOutput() + p.readAllStandardError());
        QCOMPARE(server.requests.size(), 1);

        const Run next = runConsole(env, {"list"});
        QVERIFY2(next.errors.isEmpty(), qPrintable(next.errors.join('\n')));
        QVERIFY2(next.boxes.isEmpty(), qPrintable(next.boxes.join('|')));
        QCOMPARE(next.windows, QStringList{"frmTolv"});
        QCOMPARE(next.code, 0);
        QCOMPARE(files(), filesBefore);
        QCOMPARE(next.rows, first.rows);
        QCOMPARE(lists(), listsBefore);
    }
};

QTEST_MAIN(TestConsoleProcess)
#include "tst_console_process.moc"
