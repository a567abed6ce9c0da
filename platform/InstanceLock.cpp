#include "InstanceLock.h"

#include "MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <csignal>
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
// A lock file names its holder within a few system calls of being made. One
// that still names nobody after this long, and that no process holds open
// with its lock, was left by a holder that ended in between.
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

enum class Holder {
    Alive,     // a process of this host that may be the holder runs, or the holder is on another host
    Gone,      // the holder has ended: the lock is stale
    Nameless,  // the file names no process
};

Holder holderNamedIn(const QByteArray& contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || lines.size() < 2)
        return Holder::Nameless;
    const QString program = QString::fromUtf8(lines.value(1));
    const QString host = QString::fromUtf8(lines.value(2));
    const QByteArray machine = lines.value(3);
    const QByteArray boot = lines.value(4);

    bool thisHost = host.isEmpty() || host == QSysInfo::machineHostName();
    if (!machine.isEmpty() && !QSysInfo::machineUniqueId().isEmpty())
        thisHost = machine == QSysInfo::machineUniqueId();
    // A process on another host that shares the folder cannot be asked.
    if (!thisHost)
        return Holder::Alive;
    // Written before the machine last started: every process of then is gone.
    if (!boot.isEmpty() && !QSysInfo::bootUniqueId().isEmpty() && boot != QSysInfo::bootUniqueId())
        return Holder::Gone;
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return Holder::Gone;
    // The number was given to another program since. A process of another
    // account whose program cannot be read counts as alive.
    const QString running = processNameOf(pid);
    if (!running.isEmpty() && !program.isEmpty() && running != program)
        return Holder::Gone;
    return Holder::Alive;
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

// Stale: its holder is gone, or it has named nobody for longer than a holder
// takes to write its name.
bool isStale(int fd)
{
    switch (holderNamedIn(readAtMost(fd))) {
    case Holder::Gone: return true;
    case Holder::Alive: return false;
    case Holder::Nameless: {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return false;
        const qint64 ageMs = (qint64(::time(nullptr)) - qint64(st.st_mtime)) * 1000;
        return ageMs > kNamelessGraceMs;
    }
    }
    return false;
}

// The system's exclusive lock on an open file, without waiting. A file system
// that keeps no such locks (some network ones) counts as granting it: the
// process id then decides alone.
enum class FileLock { Granted, Busy, Failed };
FileLock lockOpenFile(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return FileLock::Busy;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return FileLock::Granted;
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
};

// Makes the lock file, named after this process and locked, unless a file is
// there already.
Outcome create(const QString& path, const QByteArray& name)
{
    int fd;
    do
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == EEXIST ? Outcome::TryAgain : Outcome::NotPossible;
    auto abandon = [&] {
        ::unlink(name.constData());
        ::close(fd);
        return Outcome::NotPossible;
    };
    // Another start may be looking at the new, still nameless file for the
    // moment it takes to read it; it leaves it alone and lets the lock go.
    FileLock locked = lockOpenFile(fd);
    for (int round = 0; locked == FileLock::Busy && round < kRounds; ++round) {
        QThread::msleep(kRetryMs);
        locked = lockOpenFile(fd);
    }
    if (locked != FileLock::Granted)
        return abandon();
    // Readable by every account whatever the umask: the consoles of all users
    // share one data folder, and each must be able to tell a live holder from
    // a gone one. The file says no more than a process id and the host.
    ::fchmod(fd, 0644);
    // Synced: after a power failure the file must still name its holder, or
    // it would block the next start for the grace time of a nameless one.
    if (!writeAll(fd, contentsForThisProcess()) || ::fdatasync(fd) != 0)
        return abandon();
    held() = std::make_unique<Held>(path, fd);
    return Outcome::Taken;
}

// Looks at the lock file that is there and removes it when it is stale. Only
// under the file's own lock, and only while the name still names that very
// file: a live holder keeps its file locked, and two starts that find the
// same stale file cannot both remove it and then the new lock of one of them.
Outcome clearIfStale(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT || errno == EINTR)
            return Outcome::TryAgain;
        // Unreadable: its holder cannot be known, so it counts as running.
        return errno == EACCES ? Outcome::HeldByAnother : Outcome::NotPossible;
    }
    auto done = [fd](Outcome step) {
        ::close(fd);
        return step;
    };
    if (!isStale(fd))
        return done(Outcome::HeldByAnother);
    switch (lockOpenFile(fd)) {
    case FileLock::Busy: return done(Outcome::TryAgain);
    case FileLock::Failed: return done(Outcome::NotPossible);
    case FileLock::Granted: break;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0)
        return done(Outcome::NotPossible);
    if (::stat(name.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return done(Outcome::TryAgain);
    if (::unlink(name.constData()) != 0)
        return done(Outcome::NotPossible);
    return done(Outcome::TryAgain);
}

Outcome attempt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int round = 0; round < kRounds; ++round) {
        Outcome step = create(path, name);
        if (step != Outcome::TryAgain)
            return step;
        step = clearIfStale(name);
        if (step != Outcome::TryAgain)
            return step;
        if (round > 0)
            QThread::msleep(kRetryMs);
    }
    // Others kept taking and dropping it all the while: one of them runs.
    return Outcome::HeldByAnother;
}

// Why the lock could not be made, in words a person acts on: the lock file is
// ours and means nothing to them, its folder and the system's reason do. A
// file is made and written there to learn the reason (a full disk lets the
// file be made and refuses its bytes).
QString whyNoLock(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile probe(folder + "/.write-test-XXXXXX");
    QString cause;
    if (!probe.open())
        cause = probe.errorString();
    else if (probe.write(QByteArray(4096, '\n')) != 4096 || !probe.flush())
        cause = probe.errorString();
    if (cause.isEmpty())
        return "Path/File access error (" + QDir::toNativeSeparators(path) + ")";
    return QStringLiteral("The folder %1 cannot be written to: %2").arg(QDir::toNativeSeparators(folder), cause);
}

}  // namespace

bool Take(const QString& path, const QString& alreadyRunning)
{
    held().reset();
    switch (attempt(path)) {
    case Outcome::Taken: return true;
    case Outcome::HeldByAnother: MsgBox(alreadyRunning, vbExclamation); return false;
    case Outcome::NotPossible:
    case Outcome::TryAgain: break;
    }
    ReportError(75, whyNoLock(path));
    return false;
}

bool TakeFirstPossible(const QStringList& paths, const QString& alreadyRunning)
{
    held().reset();
    for (const QString& path : paths) {
        switch (attempt(path)) {
        case Outcome::Taken: return true;
        case Outcome::HeldByAnother: MsgBox(alreadyRunning, vbExclamation); return false;
        case Outcome::NotPossible:
        case Outcome::TryAgain: break;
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
