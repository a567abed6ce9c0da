#include "InstanceLock.h"

#include "DurableFile.h"
#include "MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InstanceLock {
namespace {

// How often a start tries again while another start is taking or clearing the
// same lock at that moment, and how long it waits between tries: either ends
// within a few system calls.
constexpr int kRounds = 40;
constexpr unsigned long kRetryMs = 5;
// A holder keeps its file locked for its whole run; a start that replaces a
// stale file holds it for a few system calls. Found locked this often, it has
// a holder.
constexpr int kBusyRounds = 4;
// Where the file system keeps no locks: a lock file names its holder within a
// few system calls of being made, so one that still names nobody after this
// long was left by a holder that ended in between.
constexpr qint64 kNamelessGraceMs = 5000;
// Far more than the few lines a lock file holds.
constexpr qint64 kMaxLockFileBytes = 4096;

// The lock held for the run: the file and, open on it, the exclusive lock the
// system keeps exactly as long as this process lives.
class Held {
public:
    Held(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    ~Held()
    {
        // Removed while still locked: a start that opened the file meanwhile
        // finds the name gone or naming another file, and leaves it alone.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd;
};

std::unique_ptr<Held>& held()
{
    static std::unique_ptr<Held> lock;
    return lock;
}

QString processNameOf(qint64 pid)
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (exe.isEmpty())
        return QString();
    QString name = QFileInfo(exe).fileName();
    // The program file was replaced (an update) while the process ran.
    if (name.endsWith(QLatin1String(" (deleted)")))
        name.chop(10);
    return name;
}

// What a lock file says of its holder, as Qt's lock files have always said
// it: the process id, the program's name, the host's name, the machine's and
// the boot's ids, one a line. Earlier versions of the programs wrote the same.
QByteArray contentsForThisProcess()
{
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + '\n' + processNameOf(pid).toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
           + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// What a lock file says of its holder. Only a folder shared with another
// machine and a file system that keeps no locks go by it: whether a holder of
// this system runs is its lock's to say, never its process number, which the
// system gives again (to another program, or to the next start itself: a
// sandbox's first processes get the same small numbers at every start).
struct Lines {
    qint64 pid = 0;  // 0: names nobody
    QString program;
    QString host;
    QByteArray machine;
    QByteArray boot;
};

Lines linesOf(const QByteArray& contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    Lines named;
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || lines.size() < 2)
        return named;
    named.pid = pid;
    named.program = QString::fromUtf8(lines.value(1));
    named.host = QString::fromUtf8(lines.value(2));
    named.machine = lines.value(3);
    named.boot = lines.value(4);
    return named;
}

// Written by a holder on another machine that shares the folder: no lock of
// this system shows whether it runs, so it is taken to. The boot id is the
// kernel's own: a file of this very boot, whatever host name or machine id a
// container or sandbox gave its writer, was written on this system.
bool fromAnotherMachine(const Lines& named)
{
    if (named.pid == 0)
        return false;
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!named.boot.isEmpty() && !boot.isEmpty() && named.boot == boot)
        return false;
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!named.machine.isEmpty() && !machine.isEmpty())
        return named.machine != machine;
    return !named.host.isEmpty() && named.host != QSysInfo::machineHostName();
}

QByteArray readAtMost(int fd)
{
    QByteArray bytes(kMaxLockFileBytes, Qt::Uninitialized);
    qint64 total = 0;
    while (total < kMaxLockFileBytes) {
        const ssize_t n = ::pread(fd, bytes.data() + total, size_t(kMaxLockFileBytes - total), total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
    }
    bytes.truncate(int(total));
    return bytes;
}

// On a file system that keeps no locks (some network ones) the lines are all
// there is to go by: a holder is gone when its number is free or given to
// another program, and a file that has named nobody for longer than a holder
// takes to write its name was left by a holder that ended in between.
bool staleByItsLinesAlone(int fd)
{
    const Lines named = linesOf(readAtMost(fd));
    if (named.pid == 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return false;
        return (qint64(::time(nullptr)) - qint64(st.st_mtime)) * 1000 > kNamelessGraceMs;
    }
    if (fromAnotherMachine(named))
        return false;
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!named.boot.isEmpty() && !boot.isEmpty() && named.boot != boot)
        return true;
    if (::kill(pid_t(named.pid), 0) == -1 && errno == ESRCH)
        return true;
    const QString running = processNameOf(named.pid);
    return !running.isEmpty() && !named.program.isEmpty() && running != named.program;
}

// The system's exclusive lock on an open file, without waiting.
enum class FileLock { Granted, Busy, Unsupported, Failed };
FileLock lockOpenFile(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return FileLock::Busy;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return FileLock::Unsupported;
        return FileLock::Failed;
    }
    return FileLock::Granted;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        left -= size_t(n);
    }
    return true;
}

enum class Outcome {
    Taken,
    HeldByAnother,  // a live process holds the lock
    NotPossible,    // no lock can be had here
    TryAgain,       // another start changed the file meanwhile
    Busy,           // locked: by its holder, or by a start replacing it for a moment
};

// What stands in the way where no lock can be had, for the message.
enum class Obstacle {
    Folder,      // the file cannot be made in its folder
    NotAFile,    // something other than a file has the lock file's name
    Unremovable, // a lock file no process holds that cannot be removed
};

struct Step {
    Outcome outcome;
    int error = 0;
    Obstacle obstacle = Obstacle::Folder;
};

Step notPossible(Obstacle obstacle, int error)
{
    return {Outcome::NotPossible, error, obstacle};
}

// Makes the lock file, named after this process and locked, unless a file is
// there already.
Step create(const QString& path, const QByteArray& name)
{
    int fd;
    do
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == EEXIST ? Step{Outcome::TryAgain} : notPossible(Obstacle::Folder, errno);
    auto abandon = [&] {
        const int error = errno;
        ::unlink(name.constData());
        ::close(fd);
        return notPossible(Obstacle::Folder, error);
    };
    // Another start may be looking at the new, still nameless file for the
    // moment it takes to judge it; it lets the lock go within a few calls.
    FileLock locked = lockOpenFile(fd);
    for (int round = 0; locked == FileLock::Busy && round < kRounds; ++round) {
        QThread::msleep(kRetryMs);
        locked = lockOpenFile(fd);
    }
    if (locked == FileLock::Busy || locked == FileLock::Failed)
        return abandon();
    // Before its lock was taken the file was free to take: another start may
    // have found it so and removed it as stale, to make its own.
    if (!DurableFile::StillAt(fd, name)) {
        ::close(fd);
        return {Outcome::TryAgain};
    }
    // Readable by every account whatever the umask: the consoles of all users
    // share one data folder, and each judges the file by taking its lock,
    // which takes opening it. The file says no more than a process id and the
    // host.
    ::fchmod(fd, 0644);
    // Synced: after a power failure the file must still name its holder where
    // its lines count (a folder shared with another machine, a file system
    // without locks).
    if (!writeAll(fd, contentsForThisProcess()) || ::fdatasync(fd) != 0)
        return abandon();
    held() = std::make_unique<Held>(path, fd);
    return {Outcome::Taken};
}

// A lock file this account may not open (another account's, mode 600): the
// kernel's table says whether any process holds it. Where it names no lock,
// or cannot be read, the file is stale and removed if the folder allows.
// Its maker takes its lock just after making it and then checks that the
// name is still its file, so a file removed before that check costs only a
// second try; a maker whose whole take and check fall between the table's
// answer and the removal, two calls apart, would lose its file.
Step clearUnopenable(const QByteArray& name, const struct stat& there)
{
    if (DurableFile::KernelTableFor(there.st_dev, there.st_ino) == DurableFile::KernelTable::Held)
        return {Outcome::HeldByAnother};
    struct stat now {};
    if (::lstat(name.constData(), &now) != 0 || now.st_dev != there.st_dev || now.st_ino != there.st_ino)
        return {Outcome::TryAgain};
    if (::unlink(name.constData()) != 0)
        return errno == ENOENT ? Step{Outcome::TryAgain} : notPossible(Obstacle::Unremovable, errno);
    return {Outcome::TryAgain};
}

// Looks at the lock file that is there and removes it when it is stale: when
// its lock can be taken, whatever it says. Only under that lock, and only
// while the name still names that very file: a live holder keeps its file
// locked, and two starts that find the same stale file cannot both remove it
// and then the new lock of one of them.
Step clearIfStale(const QByteArray& name)
{
    struct stat there {};
    if (::lstat(name.constData(), &there) != 0)
        return errno == ENOENT ? Step{Outcome::TryAgain} : notPossible(Obstacle::Folder, errno);
    if (!S_ISREG(there.st_mode))
        return notPossible(Obstacle::NotAFile, S_ISDIR(there.st_mode) ? EISDIR : EEXIST);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == EINTR)
            return {Outcome::TryAgain};
        if (errno == EACCES || errno == EPERM)
            return clearUnopenable(name, there);
        return notPossible(Obstacle::NotAFile, errno);
    }
    auto done = [fd](Step step) {
        ::close(fd);
        return step;
    };
    switch (lockOpenFile(fd)) {
    case FileLock::Busy: return done({Outcome::Busy});
    case FileLock::Failed: return done(notPossible(Obstacle::Folder, errno));
    case FileLock::Unsupported:
        if (!staleByItsLinesAlone(fd))
            return done({Outcome::HeldByAnother});
        break;
    case FileLock::Granted:
        if (fromAnotherMachine(linesOf(readAtMost(fd))))
            return done({Outcome::HeldByAnother});
        break;
    }
    if (!DurableFile::StillAt(fd, name))
        return done({Outcome::TryAgain});
    if (::unlink(name.constData()) != 0)
        return done(notPossible(Obstacle::Unremovable, errno));
    return done({Outcome::TryAgain});
}

Step attempt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int busy = 0;
    for (int round = 0; round < kRounds; ++round) {
        Step step = create(path, name);
        if (step.outcome != Outcome::TryAgain)
            return step;
        step = clearIfStale(name);
        if (step.outcome == Outcome::Busy) {
            if (++busy == kBusyRounds)
                return {Outcome::HeldByAnother};
        } else if (step.outcome != Outcome::TryAgain) {
            return step;
        }
        if (round > 0 || step.outcome == Outcome::Busy)
            QThread::msleep(kRetryMs);
    }
    // Others kept taking and dropping it all the while: one of them runs.
    return {Outcome::HeldByAnother};
}

// Why the lock could not be made, in words a person acts on: the folder and
// the system's reason where the folder cannot be written (a file is made and
// written there to learn it: a full disk lets the file be made and refuses
// its bytes), else what stands at the lock file's name.
QString whyNoLock(const QString& path, const Step& step)
{
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile probe(folder + "/.write-test-XXXXXX");
    QString cause;
    if (!probe.open())
        cause = probe.errorString();
    else if (probe.write(QByteArray(4096, '\n')) != 4096 || !probe.flush())
        cause = probe.errorString();
    if (!cause.isEmpty())
        return QStringLiteral("The folder %1 cannot be written to: %2").arg(QDir::toNativeSeparators(folder), cause);
    const QString file = QDir::toNativeSeparators(path);
    if (step.error == 0)
        return "Path/File access error (" + file + ")";
    const QString reason = QString::fromLocal8Bit(std::strerror(step.error));
    if (step.obstacle == Obstacle::Unremovable)
        return QStringLiteral("The lock file %1, left by a program that has ended, cannot be removed: %2")
            .arg(file, reason);
    return QStringLiteral("The lock file %1 cannot be made: %2").arg(file, reason);
}

}  // namespace

bool Take(const QString& path, const QString& alreadyRunning)
{
    held().reset();
    const Step step = attempt(path);
    switch (step.outcome) {
    case Outcome::Taken: return true;
    case Outcome::HeldByAnother: MsgBox(alreadyRunning, vbExclamation); return false;
    case Outcome::NotPossible:
    case Outcome::TryAgain:
    case Outcome::Busy: break;
    }
    ReportError(75, whyNoLock(path, step));
    return false;
}

bool TakeFirstPossible(const QStringList& paths, const QString& alreadyRunning)
{
    held().reset();
    for (const QString& path : paths) {
        switch (attempt(path).outcome) {
        case Outcome::Taken: return true;
        case Outcome::HeldByAnother: MsgBox(alreadyRunning, vbExclamation); return false;
        case Outcome::NotPossible:
        case Outcome::TryAgain:
        case Outcome::Busy: break;
        }
    }
    return true;
}

QString HeldPath()
{
    return held() ? held()->path() : QString();
}

void Release()
{
    held().reset();
}

}  // namespace InstanceLock
