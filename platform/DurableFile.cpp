#include "DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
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

// A part file of its own beside the target, so that two programs saving at
// once never write into each other's; created new, with the permissions a new
// file of this user gets.
int openPartFile(const QByteArray& target, QByteArray& part)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QFileInfo info(QFile::decodeName(target));
        part = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + kPartMark
                                 + QString("%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate()));
        int fd;
        do
            fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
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

// A process that may not be signalled still runs; only "no such process" says it ended.
bool isRunning(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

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
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR)
        return abandon(errno);
    staged = {QFile::decodeName(part), path};
    return std::nullopt;
}

std::optional<Failure> Place(const Staged& staged, const Options& options)
{
    const QByteArray part = QFile::encodeName(staged.part);
    const QByteArray target = QFile::encodeName(staged.target);
    if (::rename(part.constData(), target.constData()) != 0)
        return failure(errno);
    if (std::optional<Failure> fault = syncFolder(QFile::encodeName(QFileInfo(staged.target).absolutePath()))) {
        // Not known to be on the disk: not left where it would be taken for
        // placed. Back under its part name it is still the caller's to undo.
        if (!options.keepOnceRenamed && ::rename(target.constData(), part.constData()) != 0)
            ::unlink(target.constData());
        return fault;
    }
    return std::nullopt;
}

void Discard(const Staged& staged)
{
    ::unlink(QFile::encodeName(staged.part).constData());
}

QList<Staged> Abandoned(const QString& folder)
{
    QList<Staged> found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".*") + kPartMark + '*'},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const int mark = name.lastIndexOf(kPartMark);
        const QStringList owner = name.mid(mark + int(std::strlen(kPartMark))).split('-');
        bool isPid = false;
        bool isNumber = false;
        const pid_t pid = owner.size() == 2 ? pid_t(owner[0].toInt(&isPid)) : 0;
        if (owner.size() == 2)
            owner[1].toUInt(&isNumber);
        // Only names this writer makes; anything else in the folder is not ours to remove.
        if (mark <= 1 || !isPid || !isNumber || pid <= 0 || isRunning(pid))
            continue;
        found.append({dir.filePath(name), dir.filePath(name.mid(1, mark - 1))});
    }
    return found;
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
