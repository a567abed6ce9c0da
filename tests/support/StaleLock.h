#pragma once
// Lock files as programs leave them behind, and the processes their lines can
// name. A program that ended without removing its lock file (killed, crashed,
// the power gone) leaves it naming its number, which the system gives again:
// to another program, to the next start itself (the first numbers of a
// sandbox), or keeps for a while for a killed process its parent has not yet
// reaped.

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QSysInfo>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

inline qint64 endedProcessId()
{
    QProcess p;
    p.start("/bin/sh", {"-c", "exit 0"});
    if (!p.waitForStarted())
        return -1;
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// The lines of a lock file, as the programs write them: the process id, the
// program, the host's name, the machine's and the boot's ids.
inline QByteArray lockLines(qint64 pid, const QString& program,
                            const QByteArray& host = QSysInfo::machineHostName().toUtf8(),
                            const QByteArray& machine = QSysInfo::machineUniqueId(),
                            const QByteArray& boot = QSysInfo::bootUniqueId())
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host + '\n' + machine + '\n' + boot + '\n';
}

inline bool writeNewFile(const QString& path, const QByteArray& contents)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(contents) == contents.size() && f.flush();
}

// Writes the lock file `path` of `program` as its ended process left it;
// false when it cannot be written.
inline bool plantStaleLock(const QString& path, const QString& program)
{
    const qint64 pid = endedProcessId();
    return pid > 0 && writeNewFile(path, lockLines(pid, program));
}

inline QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return raw.toHex();
}

// The state letter of a process in /proc ('Z' for one ended and not reaped).
inline char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int after = line.lastIndexOf(')');
    return after < 0 || after + 2 >= line.size() ? 0 : line[after + 2];
}

inline bool sandboxesAllowed()
{
    QProcess p;
    p.start("unshare", {"--pid", "--fork", "--mount-proc", "true"});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// How a test starts the program under test so that it runs on until killed.
struct HoldingStart {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    QByteArray shown;  // the line it writes once its window shows
};

// One lock file left behind, of the kinds a start must take over, made ready
// at `path` for the program (named in its lines as `program`) that the test
// starts next. `forNobody`: that start runs as the unprivileged account.
class LockLeftBehind {
public:
    enum Kind {
        LiveOtherProgram,       // naming a live process of another program, the test's own
        OwnNumber,              // naming the starting program's own number
        SandboxRestart,         // left by a start in a sandbox as its process 1; the next start is 1 again
        KilledUnreaped,         // left by a killed program its parent has not reaped
        NamelessDayAhead,       // naming nobody, stamped a day ahead (the clock set back)
        OtherAccount600,        // another account's, mode 600
        BeforeLastBoot,         // written before the system last started
        SandboxOfThisSystem,    // written in a container of this system: its own host name and machine id
    };
    static constexpr uid_t kNobody = 65534;

    LockLeftBehind(Kind kind, const QString& path, const QString& program, bool forNobody, const HoldingStart& holding)
        : m_kind(kind), m_path(path), m_program(program)
    {
        make(forNobody, holding);
    }

    ~LockLeftBehind()
    {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.kill();
            m_other.waitForFinished();
        }
    }

    // Why the situation could not be made: a fault of the test's, or a system
    // that cannot make it.
    QString failure() const { return m_failure; }
    QString skipped() const { return m_skipped; }

    // The start the test makes next: an own-number lock is written by the
    // started process itself, after its fork and before the program runs, so
    // under the number the program gets; the sandbox start is process 1 of a
    // sandbox again. Call before any other child process modifier is set.
    void prepare(QProcess& p, QString& program, QStringList& arguments) const
    {
        if (m_kind == OwnNumber) {
            const QByteArray name = QFile::encodeName(m_path);
            const QByteArray rest = lockLines(0, m_program).mid(1);
            p.setChildProcessModifier([name, rest] {
                // Only calls that are safe between fork and exec.
                char digits[24];
                int n = sizeof digits;
                for (pid_t pid = ::getpid(); pid > 0 && n > 0; pid /= 10)
                    digits[--n] = char('0' + pid % 10);
                const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0 || ::write(fd, digits + n, sizeof digits - n) < 0
                    || ::write(fd, rest.constData(), rest.size()) < 0)
                    ::_exit(127);
                ::close(fd);
            });
        } else if (m_kind == SandboxRestart) {
            arguments = QStringList{"--pid", "--fork", "--mount-proc", program} + arguments;
            program = "unshare";
        }
    }

private:
    void make(bool forNobody, const HoldingStart& holding)
    {
        const QString& path = m_path;
        const QString& program = m_program;
        switch (m_kind) {
        case LiveOtherProgram:
            m_other.start("sleep", {"600"});
            if (!m_other.waitForStarted())
                return fail("sleep did not start");
            plant(lockLines(m_other.processId(), program));
            break;
        case OwnNumber: break;  // written by the start itself
        case SandboxRestart: leaveFromSandbox(holding); break;
        case KilledUnreaped: leaveKilledUnreaped(holding); break;
        case NamelessDayAhead: {
            plant(QByteArray());
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite)
                || !f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime))
                fail("the time stamp cannot be set");
            break;
        }
        case OtherAccount600:
            if (::geteuid() != 0)
                return skip("a file of another account takes root to make");
            plant(lockLines(endedProcessId(), program));
            // Run as root the start reads anything: the file is nobody's. Run as
            // nobody the start cannot open it: the file is root's.
            if (::chown(QFile::encodeName(path).constData(), forNobody ? 0 : kNobody, forNobody ? 0 : kNobody) != 0
                || ::chmod(QFile::encodeName(path).constData(), 0600) != 0)
                fail("the lock file cannot be handed to another account");
            break;
        case BeforeLastBoot:
            plant(lockLines(endedProcessId(), program, QSysInfo::machineHostName().toUtf8(),
                            QSysInfo::machineUniqueId(), randomHex(16)));
            break;
        case SandboxOfThisSystem:
            m_other.start("sleep", {"600"});
            if (!m_other.waitForStarted())
                return fail("sleep did not start");
            plant(lockLines(m_other.processId(), program, "sandbox-" + randomHex(3), randomHex(16)));
            break;
        }
    }

    void fail(const QString& why) { m_failure = why; }
    void skip(const QString& why) { m_skipped = why; }

    void plant(const QByteArray& contents)
    {
        if (!writeNewFile(m_path, contents))
            fail("the lock file cannot be written");
    }

    // Waits until the holding start says its window shows.
    bool untilShown(QProcess& p, const QByteArray& shown, QByteArray& said)
    {
        QDeadlineTimer deadline(60000);
        p.waitForStarted();
        while (!said.contains(shown) && p.state() == QProcess::Running && !deadline.hasExpired()) {
            p.waitForReadyRead(200);
            said += p.readAllStandardOutput();
        }
        if (!said.contains(shown))
            fail("the holding start did not show its window: " + QString::fromUtf8(said));
        return said.contains(shown);
    }

    void leaveFromSandbox(const HoldingStart& holding)
    {
        if (!sandboxesAllowed())
            return skip("this system allows no sandbox of process numbers (unshare --pid)");
        QProcess p;
        p.setProcessEnvironment(holding.environment);
        p.start("unshare", QStringList{"--pid", "--fork", "--mount-proc", "--kill-child", holding.program}
                               + holding.arguments);
        QByteArray said;
        if (!untilShown(p, holding.shown, said))
            return;
        // Its process 1 is killed with it, a moment later.
        p.kill();
        p.waitForFinished();
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly) || f.readLine().trimmed() != "1")
            return fail("the sandbox's start left no lock naming process 1");
        QDeadlineTimer deadline(10000);
        bool free = false;
        while (!(free = ::flock(f.handle(), LOCK_EX | LOCK_NB) == 0) && !deadline.hasExpired())
            QTest::qWait(20);
        if (!free)
            fail("the sandbox's start still holds its lock");
    }

    // The program started from a shell that then becomes a process that
    // never reaps its children, as a launcher that starts programs detached.
    void leaveKilledUnreaped(const HoldingStart& holding)
    {
        m_other.setProcessEnvironment(holding.environment);
        m_other.start("/bin/sh", QStringList{"-c", "\"$0\" \"$@\" & echo \"PID $!\"; exec sleep 600", holding.program}
                                     + holding.arguments);
        QByteArray said;
        if (!untilShown(m_other, holding.shown, said))
            return;
        const qint64 pid = said.mid(said.indexOf("PID ") + 4).split('\n').value(0).toLongLong();
        if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
            return fail("the holding start's number is not known");
        QDeadlineTimer deadline(10000);
        while (processState(pid) != 'Z' && !deadline.hasExpired())
            QTest::qWait(20);
        if (processState(pid) != 'Z')
            fail("the killed start was reaped or still runs");
        if (!QFile::exists(m_path))
            fail("the killed start left no lock file");
    }

    Kind m_kind;
    QString m_path;
    QString m_program;
    QProcess m_other;
    QString m_failure;
    QString m_skipped;
};

Q_DECLARE_METATYPE(LockLeftBehind::Kind)

// The lock files a start of `program` ("trainer", "console") must take over,
// as the rows of a test table with the columns "kind" and "asNobody" (run as
// root, the start runs as nobody).
inline void addLockLeftBehindRows(const QString& program)
{
    QTest::addColumn<LockLeftBehind::Kind>("kind");
    QTest::addColumn<bool>("asNobody");
    QTest::newRow("a live process of another program") << LockLeftBehind::LiveOtherProgram << false;
    // Its program cannot be read by the account that starts.
    QTest::newRow("a live process of another program and account") << LockLeftBehind::LiveOtherProgram << true;
    QTest::newRow(qPrintable("the starting " + program + "'s own number")) << LockLeftBehind::OwnNumber << false;
    QTest::newRow("killed as a sandbox's process 1, started as 1 again") << LockLeftBehind::SandboxRestart << false;
    QTest::newRow("killed, not yet reaped by its parent") << LockLeftBehind::KilledUnreaped << false;
    QTest::newRow("naming nobody, stamped a day ahead") << LockLeftBehind::NamelessDayAhead << false;
    QTest::newRow("another account's, mode 600") << LockLeftBehind::OtherAccount600 << false;
    QTest::newRow("another account's, mode 600, unreadable") << LockLeftBehind::OtherAccount600 << true;
    QTest::newRow("written before the last boot") << LockLeftBehind::BeforeLastBoot << false;
    QTest::newRow("written in a container of this system") << LockLeftBehind::SandboxOfThisSystem << false;
}
