#pragma once
// Writes a whole file so that a success means every byte is on the disk: each
// write, the sync of the file and the sync of its folder after the rename are
// checked. A buffered write can report success for bytes that never reach a
// full disk, so no step's success is taken on trust.
//
//   if (const auto fault = DurableFile::Write(path, bytes))
//       ReportError(fault->number, fault->description);

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace DurableFile {

// Why a file could not be written: the system's error number and its text.
struct Failure {
    int number = 0;
    QString description;
};

// How the new file stands in for one already at the path.
struct Options {
    // The new file gets the old one's permission bits and owner, or is not
    // written at all: a file of the user's own keeps who may read it.
    bool keepModeAndOwner = false;
    // Once renamed over the old file the new one stays, even when the folder
    // then cannot be synced: it holds all the old one held, and removing it
    // would lose both.
    bool keepOnceRenamed = false;
};

// Writes `bytes` as the whole of `path`: into a part file beside it, synced,
// then renamed over `path`, then the folder synced. On failure nothing of the
// attempt is left (no part file, no cut file) and a file that was at `path`
// before is as it was, unless the failure came after the rename.
std::optional<Failure> Write(const QString& path, const QByteArray& bytes, const Options& options = {});

// Makes `folder` when it is missing (its parent must be there).
std::optional<Failure> MakeFolder(const QString& folder);

// A file held under the kernel's lock (flock) through an open descriptor.
// Whether the process that made a part file still writes it is asked of this
// lock alone, which the kernel drops when the process ends, reaped or not:
// the process id in a part file's name may belong to anyone by then, the
// starting program itself included. Released when it goes out of scope.
class Lock {
public:
    Lock() = default;
    ~Lock();
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool holds() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    void release();

private:
    friend struct LockAccess;
    int m_fd = -1;
};

// Opens `path` for reading and writing, making it when missing, and takes its
// lock; when `empty`, empties it once the lock is held. A lock that already
// holds that very file is kept and used. Fails with EWOULDBLOCK when another
// process holds the file.
std::optional<Failure> Hold(const QString& path, Lock& lock, bool empty);

// Takes the lock of the file at `path` when no process holds it: a file its
// writer left when it ended. A file this account cannot open is judged by
// the kernel's table of held locks, and with the lock free is handed over
// with none held. False for a held file, a missing one, one that is not a
// regular file, or when the table cannot be read.
bool TakeAbandoned(const QString& path, Lock& lock);

// Whether `path` still names the file open on `fd`: another process may have
// removed or replaced it between the open and the lock.
bool StillAt(int fd, const QByteArray& path);

// What the kernel's table of held locks (/proc/locks) says of the file on
// `device` with `inode`: the one way to learn whether a file this account
// cannot open is held. It lists the locks of the processes this one can see,
// and cannot be read where /proc is not mounted.
enum class KernelTable { Held, Free, Unknown };
KernelTable KernelTableFor(dev_t device, ino_t inode);

// The same write in two steps, for a file that another record names: the file
// is whole and synced under its part-file name before the record is made, and
// put in place only after it, so that whatever moment a process ends at, a
// record never lacks its file and a placed file never lacks its record (the
// part file of an ended process is finished or removed by the next run). The
// part file is held under its lock from its making until it is placed or
// discarded.
struct Staged {
    QString part;
    QString target;
    Lock lock;
};

// Writes `bytes` into a new part file beside `path` and syncs it. On failure
// no part file is left.
std::optional<Failure> Stage(const QString& path, const QByteArray& bytes, Staged& staged,
                             const Options& options = {});

// Moves the file at `path` aside under a part-file name, held, and syncs the
// folder: the first step of removing a file that a record names. Placing the
// part file puts it back; discarding it ends the removal.
std::optional<Failure> SetAside(const QString& path, Staged& staged);

// Renames the part file over its target, then syncs the folder; the lock goes
// once the file is in place. When the folder cannot be synced the file goes
// back under its part name (a file it replaced stays replaced), unless the
// options keep it once renamed. After any other failure the part file is
// still there and held, for the caller to place again or discard.
std::optional<Failure> Place(Staged& staged, const Options& options = {});

// Removes a part file that will not be placed, then lets go of it.
void Discard(Staged& staged);

// Hands each part file in `folder` whose writer has ended (its lock is free)
// to `finish`, held, to be placed or discarded; `target`, when given, limits
// them to the part files of that file name. Only names this writer makes are
// looked at.
void Abandoned(const QString& folder, const std::function<void(Staged&)>& finish, const QString& target = {});

// Syncs a file written elsewhere, as it arrives (a download), through the
// same call as the writer's own syncs, so that a test makes it fail alike.
int Sync(int fd);

// The system calls the writer makes, which a test replaces to fail on purpose
// (a disk that fills at a chosen byte, a sync that fails). A member left empty
// is the real call.
struct SystemCalls {
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
};
void setSystemCallsForTests(SystemCalls calls);

}  // namespace DurableFile
