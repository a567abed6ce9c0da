#pragma once
// Writes a whole file so that a success means every byte is on the disk: each
// write, the sync of the file and the sync of its folder after the rename are
// checked. A buffered write can report success for bytes that never reach a
// full disk, so no step's success is taken on trust.
//
//   if (const auto fault = DurableFile::Write(path, bytes))
//       ReportError(fault->number, fault->description);

#include <QByteArray>
#include <QList>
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

// The same write in two steps, for a file that another record names: the file
// is whole and synced under its part-file name before the record is made, and
// put in place only after it, so that whatever moment a process ends at, a
// record never lacks its file and a placed file never lacks its record (the
// part file of an ended process is finished or removed by the next run).
struct Staged {
    QString part;
    QString target;
};

// Writes `bytes` into a new part file beside `path` and syncs it. On failure
// no part file is left.
std::optional<Failure> Stage(const QString& path, const QByteArray& bytes, Staged& staged,
                             const Options& options = {});

// Renames the part file over its target, then syncs the folder. When the
// folder cannot be synced the file goes back under its part name (a file it
// replaced stays replaced), unless the options keep it once renamed. After
// any other failure the part file is still there, for the caller to place
// again or discard.
std::optional<Failure> Place(const Staged& staged, const Options& options = {});

// Removes a part file that will not be placed.
void Discard(const Staged& staged);

// The part files in `folder` left by a process that has ended: their names
// carry the writer's process id. A running writer's part files are not listed.
QList<Staged> Abandoned(const QString& folder);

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
