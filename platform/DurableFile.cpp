#include "DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace DurableFile {

namespace {

SystemCalls gCalls;

ssize_t writeCall(int fd, const char* data, std::size_t size)
{
    return gCalls.write ? gCalls.write(fd, data, size) : ::write(fd, data, size);
}

int fsyncCall(int fd)
{
    return gCalls.fsync ? gCalls.fsync(fd) : ::fsync(fd);
}

// Between the target's name and the writer's process id in a part file's name.
constexpr const char* kPartMark = ".part-";

Failure failure(int number)
{
    return {number, QString::fromLocal8Bit(std::strerror(number))};
}

QByteArray partNameFor(const QByteArray& target)
{
    const QFileInfo info(QFile::decodeName(target));
    return QFile::encodeName(info.absolutePath() + "/." + info.fileName() + kPartMark
                             + QString("%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate()));
}

int flockCall(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// A part file of its own beside the target, so that two programs saving at
// once never write into each other's; created new, with the permissions a new
// file of this user gets, and held from the start: a sweep that took it
// between its making and its lock has it, and another name is tried.
int openPartFile(const QByteArray& target, QByteArray& part)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        part = partNameFor(target);
        int fd;
        do
            fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd < 0)
            continue;
        if (flockCall(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(fd);
            if (why == EWOULDBLOCK)
                continue;
            errno = why;
            return -1;
        }
        if (StillAt(fd, part))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = writeCall(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // Nothing taken and no error: the file system has no room left.
            errno = ENOSPC;
            return false;
        }
        data += n;
        left -= std::size_t(n);
    }
    return true;
}

// The rename is on the disk only once the folder is: a crash after a success
// could otherwise bring back the file the rename replaced, or no file.
std::optional<Failure> syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that can be written but not read cannot be synced; the file itself is.
        return errno == EACCES ? std::nullopt : std::optional<Failure>(failure(errno));
    }
    std::optional<Failure> fault;
    // Some file systems cannot sync a folder at all and say so with EINVAL.
    if (fsyncCall(fd) != 0 && errno != EINVAL)
        fault = failure(errno);
    ::close(fd);
    return fault;
}

}  // namespace

Lock::~Lock()
{
    release();
}

Lock::Lock(Lock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Lock& Lock::operator=(Lock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void Lock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

struct LockAccess {
    static void set(Lock& lock, int fd)
    {
        lock.release();
        lock.m_fd = fd;
    }
};

bool StillAt(int fd, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

KernelTable KernelTableFor(dev_t device, ino_t inode)
{
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return KernelTable::Unknown;
    // "1: FLOCK  ADVISORY  WRITE 25710 fe:00:10952916 0 EOF", the device as
    // hex major:minor; a waiter's line has "-> " before its kind.
    const QByteArray id = QByteArray::number(major(device), 16).rightJustified(2, '0') + ':'
                          + QByteArray::number(minor(device), 16).rightJustified(2, '0') + ':'
                          + QByteArray::number(quint64(inode));
    for (const QByteArray& line : table.readAll().split('\n')) {
        for (const QByteArray& field : line.simplified().split(' ')) {
            if (field == id)
                return KernelTable::Held;
        }
    }
    return KernelTable::Free;
}

std::optional<Failure> Hold(const QString& path, Lock& lock, bool empty)
{
    const QByteArray name = QFile::encodeName(path);
    if (!lock.holds() || !StillAt(lock.handle(), name)) {
        lock.release();
        for (int attempt = 0;; ++attempt) {
            int fd;
            do
                fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
            while (fd < 0 && errno == EINTR);
            if (fd < 0)
                return failure(errno);
            if (flockCall(fd, LOCK_EX | LOCK_NB) != 0) {
                const int why = errno;
                ::close(fd);
                return failure(why);
            }
            if (StillAt(fd, name)) {
                LockAccess::set(lock, fd);
                break;
            }
            ::close(fd);
            if (attempt == 10)
                return failure(ENOENT);
        }
    }
    if (empty && ::ftruncate(lock.handle(), 0) != 0) {
        const int why = errno;
        lock.release();
        return failure(why);
    }
    return std::nullopt;
}

bool TakeAbandoned(const QString& path, Lock& lock)
{
    const QByteArray name = QFile::encodeName(path);
    lock.release();
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno != EACCES && errno != EPERM)
            return false;
        struct stat st {};
        return ::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode)
               && KernelTableFor(st.st_dev, st.st_ino) == KernelTable::Free;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flockCall(fd, LOCK_EX | LOCK_NB) != 0
        || !StillAt(fd, name)) {
        ::close(fd);
        return false;
    }
    LockAccess::set(lock, fd);
    return true;
}

std::optional<Failure> MakeFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0777) == 0)
        return std::nullopt;
    if (errno != EEXIST)
        return failure(errno);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return failure(errno);
    return S_ISDIR(st.st_mode) ? std::nullopt : std::optional<Failure>(failure(ENOTDIR));
}

std::optional<Failure> Stage(const QString& path, const QByteArray& bytes, Staged& staged, const Options& options)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray part;
    int fd = openPartFile(target, part);
    if (fd < 0)
        return failure(errno);

    auto abandon = [&](int number) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(part.constData());
        return failure(number);
    };
    if (options.keepModeAndOwner) {
        struct stat old {};
        if (::stat(target.constData(), &old) == 0) {
            if (::fchmod(fd, old.st_mode & 07777) != 0)
                return abandon(errno);
            struct stat made {};
            if (::fstat(fd, &made) != 0)
                return abandon(errno);
            if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid)
                && ::fchown(fd, old.st_uid, old.st_gid) != 0)
                return abandon(errno);
        } else if (errno != ENOENT) {
            return abandon(errno);
        }
    }
    if (!writeAll(fd, bytes))
        return abandon(errno);
    if (fsyncCall(fd) != 0)
        return abandon(errno);
    // Kept open, and with it the lock, until the file is placed or discarded.
    staged.part = QFile::decodeName(part);
    staged.target = path;
    LockAccess::set(staged.lock, fd);
    return std::nullopt;
}

std::optional<Failure> SetAside(const QString& path, Staged& staged)
{
    const QByteArray target = QFile::encodeName(path);
    Lock lock;
    if (!TakeAbandoned(path, lock)) {
        struct stat st {};
        if (::lstat(target.constData(), &st) != 0)
            return failure(errno);
        return failure(S_ISDIR(st.st_mode) ? EISDIR : EWOULDBLOCK);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray part = partNameFor(target);
        // A part name that exists is another's: never renamed over.
        if (::renameat2(AT_FDCWD, target.constData(), AT_FDCWD, part.constData(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                continue;
            // A file system that cannot keep a name from being replaced.
            if (errno != EINVAL)
                return failure(errno);
            if (::access(part.constData(), F_OK) == 0)
                continue;
            if (::rename(target.constData(), part.constData()) != 0)
                return failure(errno);
        }
        // Aside on the disk before what follows: a crash must not bring the
        // file back in place once its record is gone.
        if (std::optional<Failure> fault = syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()))) {
            ::rename(part.constData(), target.constData());
            return fault;
        }
        staged.part = QFile::decodeName(part);
        staged.target = path;
        staged.lock = std::move(lock);
        return std::nullopt;
    }
    return failure(EEXIST);
}

std::optional<Failure> Place(Staged& staged, const Options& options)
{
    const QByteArray part = QFile::encodeName(staged.part);
    const QByteArray target = QFile::encodeName(staged.target);
    if (::rename(part.constData(), target.constData()) != 0)
        return failure(errno);
    if (std::optional<Failure> fault = syncFolder(QFile::encodeName(QFileInfo(staged.target).absolutePath()))) {
        // Not known to be on the disk: not left where it would be taken for
        // placed. Back under its part name it is still the caller's to undo.
        if (options.keepOnceRenamed) {
            staged.lock.release();
        } else if (::rename(target.constData(), part.constData()) != 0) {
            ::unlink(target.constData());
            staged.lock.release();
        }
        return fault;
    }
    staged.lock.release();
    return std::nullopt;
}

void Discard(Staged& staged)
{
    // Removed while still held: a sweep never takes a part file its writer is
    // about to remove.
    if (!staged.part.isEmpty())
        ::unlink(QFile::encodeName(staged.part).constData());
    staged.lock.release();
}

void Abandoned(const QString& folder, const std::function<void(Staged&)>& finish, const QString& target)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".*") + kPartMark + '*'},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const int mark = name.lastIndexOf(kPartMark);
        const QStringList owner = name.mid(mark + int(std::strlen(kPartMark))).split('-');
        bool isPid = false;
        bool isNumber = false;
        const qint64 pid = owner.size() == 2 ? owner[0].toLongLong(&isPid) : 0;
        if (owner.size() == 2)
            owner[1].toUInt(&isNumber);
        // Only names this writer makes; anything else in the folder is not ours
        // to remove. The number in the name says nothing of whether its
        // writer still runs: only the lock does.
        if (mark <= 1 || !isPid || !isNumber || pid <= 0 || (!target.isEmpty() && name.mid(1, mark - 1) != target))
            continue;
        Staged staged;
        if (!TakeAbandoned(dir.filePath(name), staged.lock))
            continue;
        staged.part = dir.filePath(name);
        staged.target = dir.filePath(name.mid(1, mark - 1));
        finish(staged);
    }
}

std::optional<Failure> Write(const QString& path, const QByteArray& bytes, const Options& options)
{
    Staged staged;
    if (std::optional<Failure> fault = Stage(path, bytes, staged, options))
        return fault;
    if (std::optional<Failure> fault = Place(staged, options)) {
        // A file kept once renamed has no part file left; anything else goes.
        Discard(staged);
        return fault;
    }
    return std::nullopt;
}

int Sync(int fd)
{
    return fsyncCall(fd);
}

void setSystemCallsForTests(SystemCalls calls)
{
    gCalls = std::move(calls);
}

}  // namespace DurableFile
