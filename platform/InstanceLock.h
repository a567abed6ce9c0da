#pragma once
// One running copy of a program per folder: a lock file held for the whole
// run. A lock left by a process that is gone is taken over.

#include <QString>
#include <QStringList>

namespace InstanceLock {

// Takes the lock file at `path`, dropping any lock this process held before.
// When another running process holds it, shows `alreadyRunning` (exclamation)
// and returns false; a lock file that cannot be made is reported as a file
// access error.
bool Take(const QString& path, const QString& alreadyRunning);

// Takes the lock at the first of `paths` where a lock file can be made,
// dropping any lock this process held before. When another running process
// holds the lock there, shows `alreadyRunning` (exclamation) and returns false.
// A program installed where its user cannot write may find no such place: it
// then runs without a lock (true), as it did before there was one.
bool TakeFirstPossible(const QStringList& paths, const QString& alreadyRunning);

// The lock file held, empty when none.
QString HeldPath();

// Lets the lock go (nothing when none is held).
void Release();

}  // namespace InstanceLock
