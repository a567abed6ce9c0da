#include "InstanceLock.h"

#include "MessageBox.h"

#include <QDir>
#include <QLockFile>

#include <memory>

namespace InstanceLock {
namespace {

std::unique_ptr<QLockFile>& held()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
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
        ReportError(75, "Path/File access error (" + QDir::toNativeSeparators(path) + ")");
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
