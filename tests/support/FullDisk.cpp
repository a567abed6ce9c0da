/*
 * Simulates a full disk in two ways. The FullDisk functions register a wrapper around SQLite's
 * default file layer and a statement hook: the hook decides from the shared g_ variables when the
 * disk is full, and layerWrite then refuses data. The other file methods pass straight to the real
 * file. SmallBankDisk instead mounts a small tmpfs over the program folder and uses up its space
 * with a filler file.
 */
#include "FullDisk.h"

#include "Database.h"
#include "TestBase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool g_full = false;
int g_counted = 0;
int g_fillAt = -1;        // < 0: not counting
bool g_once = false;      // the room comes back right after the first write refused
bool g_inUnit = false;    // between the first unit's BEGIN and its end
bool g_unitDone = false;
bool g_atCommit = false;  // the disk fills at the unit's COMMIT
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_layer;

// The base must stay the first member: the engine only knows a sqlite3_file pointer, and real()
// casts that same address back to a LayerFile. The real file is a separate block, allocated in
// layerOpen and freed in layerClose.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<LayerFile*>(f)->real;
}

int layerClose(sqlite3_file* f)
{
    const int rc = real(f)->pMethods->xClose(real(f));
    sqlite3_free(real(f));
    return rc;
}
int layerRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at)
{
    return real(f)->pMethods->xRead(real(f), p, n, at);
}
int layerWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at)
{
    // With g_once the flag drops at the first refusal, so the next write goes through; otherwise
    // it stays up until makeRoom().
    if (g_full) {
        g_full = !g_once;
        return SQLITE_FULL;
    }
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
int layerTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int layerSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int layerFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int layerLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int layerUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int layerCheckReserved(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int layerFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int layerSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int layerCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1 of the file methods: no shared memory, so the engine keeps to
// the rollback journal, as the trainer's banks do.
const sqlite3_io_methods kLayerMethods = {
    1,           layerClose, layerRead,          layerWrite,       layerTruncate,    layerSync,
    layerFileSize, layerLock, layerUnlock, layerCheckReserved, layerFileControl, layerSectorSize,
    layerCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<LayerFile*>(f);
    // Null methods tell the engine that nothing was opened, so it does not call xClose on this
    // file after a failure.
    file->base.pMethods = nullptr;
    // The real layer states the size of its own file structure only at run time, so the block
    // cannot be a plain member.
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!file->real)
        return SQLITE_NOMEM;
    // Zeroed so that the check of pMethods after the open reads null, not leftover memory, if the
    // real layer never set it.
    std::memset(file->real, 0, g_real->szOsFile);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) {
        sqlite3_free(file->real);
        file->real = nullptr;
        return rc;
    }
    file->base.pMethods = &kLayerMethods;
    return SQLITE_OK;
}

}  // namespace

namespace FullDisk {

void install()
{
    // Once the wrapper is the default, a second lookup would find the wrapper itself, and
    // layerOpen would then call itself without end.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real)
        throw std::runtime_error("the database engine has no file layer");
    // The copy keeps the real layer's other entries, such as deleting files and resolving paths;
    // only the name, the file size and the open call are replaced.
    g_layer = *g_real;
    g_layer.zName = "tessaro-full-disk";
    g_layer.szOsFile = sizeof(LayerFile);
    g_layer.xOpen = layerOpen;
    g_layer.pNext = nullptr;
    // The 1 makes this the default layer. Connections that are already open keep the layer they
    // were opened with.
    if (sqlite3_vfs_register(&g_layer, 1) != SQLITE_OK)
        throw std::runtime_error("the file layer cannot be installed");
    Connection::setStatementHookForTests([](const QString& sql, bool inUnit) {
        if (g_fillAt < 0 || g_unitDone)
            return;
        // Statements before the unit leave g_unitDone false, because g_inUnit is not set yet, so
        // the hook goes on waiting for the unit.
        if (!inUnit) {
            // The first statement outside the unit ends it.
            g_unitDone = g_inUnit;
            return;
        }
        g_inUnit = true;
        ++g_counted;
        // With fillAt(3), BEGIN is 1, the next statement 2, and the third sets the flag. A fillAt
        // of 0 never matches, so it only counts, unless g_atCommit waits for COMMIT.
        if ((g_fillAt > 0 && g_counted == g_fillAt) || (g_atCommit && sql == "COMMIT"))
            g_full = true;
        if (sql == "COMMIT" || sql == "ROLLBACK") {
            g_inUnit = false;
            g_unitDone = true;
        }
    });
}

void fillAt(int statement)
{
    // fillOnlyAt() resets all the state and turns g_once on, so g_once has to be cleared after the
    // call.
    fillOnlyAt(statement);
    g_once = false;
}

void fillOnlyAt(int statement)
{
    install();
    g_once = true;
    g_atCommit = false;
    g_counted = 0;
    g_fillAt = statement;
    g_full = false;
    g_inUnit = false;
    g_unitDone = false;
}

void fillAtCommit()
{
    // This call clears g_atCommit, so the flag can only be set afterwards.
    fillAt(0);
    g_atCommit = true;
}

void fill()
{
    install();
    g_fillAt = -1;
    g_once = false;
    g_atCommit = false;
    g_full = true;
}

int statementsRun()
{
    return g_counted;
}

void makeRoom()
{
    // The count is left alone, so statementsRun() still answers after room is made.
    g_full = false;
    g_fillAt = -1;
    g_atCommit = false;
}

}  // namespace FullDisk

SmallBankDisk::SmallBankDisk(const TestEnv& env) : m_folder(env.folder())
{
    QTemporaryDir aside;
    if (!aside.isValid())
        throw std::runtime_error("no temporary folder");
    // What the folder holds goes aside, under the mount, and back on top.
    const QDir from(m_folder);
    // Paths are kept relative so that they serve both under the temporary folder and under the
    // mount. Only files are listed, so empty folders are not carried over.
    QStringList files;
    for (QDirIterator it(m_folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << from.relativeFilePath(it.next());
    for (const QString& f : files) {
        QDir(aside.path()).mkpath(QFileInfo(f).path());
        QFile::copy(m_folder + "/" + f, aside.path() + "/" + f);
    }
    // The mount hides the folder's contents without deleting them. If it is refused, the folder
    // stays as it was and the other methods do nothing.
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=4m,mode=0755") == 0;
    if (!m_mounted)
        return;
    QDir(m_folder).mkpath("results");
    QDir(m_folder).mkpath("Simures");
    for (const QString& f : files) {
        QDir(m_folder).mkpath(QFileInfo(f).path());
        if (!QFile::copy(aside.path() + "/" + f, m_folder + "/" + f))
            throw std::runtime_error("cannot copy onto the small disk: " + f.toStdString());
        // A copy takes over the permissions of its source, so a read-only file would otherwise
        // stay read-only on the small disk.
        QFile::setPermissions(m_folder + "/" + f, QFile::ReadOwner | QFile::WriteOwner);
    }
}

SmallBankDisk::~SmallBankDisk()
{
    // A detached unmount succeeds even while a file on the disk is still open, and the folder's
    // earlier contents show again.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallBankDisk::fill()
{
    if (!m_mounted)
        return;
    const int fd = ::open(QFile::encodeName(m_folder + "/.filler").constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        throw std::runtime_error("the small disk cannot be filled");
    const QByteArray block(4096, 'x');
    // A write may be cut short when less than a block is left; the loop ends only when nothing at
    // all could be written.
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    // The last pages' worth of room, in smaller steps.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
}

void SmallBankDisk::makeRoom()
{
    if (m_mounted)
        QFile::remove(m_folder + "/.filler");
}
