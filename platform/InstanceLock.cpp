#include "InstanceLock.h"

#include "MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>

#include <memory>

namespace InstanceLock {
namespace {

std::unique_ptr<QLockFile>& held()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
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
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run, however long: only a dead holder makes it stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        held() = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        MsgBox(alreadyRunning, vbExclamation);
    else
        ReportError(75, whyNoLock(path));
    return false;
}

bool TakeFirstPossible(const QStringList& paths, const QString& alreadyRunning)
{
    held().reset();
    for (const QString& path : paths) {
        auto lock = std::make_unique<QLockFile>(path);
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            held() = std::move(lock);
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError) {
            MsgBox(alreadyRunning, vbExclamation);
            return false;
        }
    }
    return true;
}

QString HeldPath()
{
    return held() ? held()->fileName() : QString();
}

void Release()
{
    held().reset();
}

}  // namespace InstanceLock
