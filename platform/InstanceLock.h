#pragma once
// One running copy of a program per folder: a lock file held for the whole
// run. A lock left by a process that is gone is taken over.

#include <QString>

namespace InstanceLock {

// Takes the lock file at `path`, dropping any lock this process held before.
// When another running process holds it, shows `alreadyRunning` (exclamation)
// and returns false; a lock file that cannot be made is reported as a file
// access error.
bool Take(const QString& path, const QString& alreadyRunning);

// Lets the lock go (nothing when none is held).
void Release();

}  // namespace InstanceLock
