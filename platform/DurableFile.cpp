#include "DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
        part = QFile::encodeName(info.absolutePath() + "/." + info.fileName()
                                 + QString(".part-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate()));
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

}  // namespace

std::optional<Failure> Write(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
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
    if (!writeAll(fd, bytes))
        return abandon(errno);
    if (fsyncCall(fd) != 0)
        return abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR)
        return abandon(errno);
    if (::rename(part.constData(), target.constData()) != 0)
        return abandon(errno);
    if (std::optional<Failure> fault = syncFolder(folder)) {
        // Not known to be on the disk: not kept, so that no one takes it for saved.
        ::unlink(target.constData());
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
