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

// Writes `bytes` as the whole of `path`: into a part file beside it, synced,
// then renamed over `path`, then the folder synced. On failure nothing of the
// attempt is left (no part file, no cut file) and a file that was at `path`
// before is as it was, unless the failure came after the rename.
std::optional<Failure> Write(const QString& path, const QByteArray& bytes);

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
