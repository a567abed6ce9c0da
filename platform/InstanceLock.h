#pragma once
// One running copy of a program per folder: a lock file held for the whole
// run under the system's file lock, which the kernel drops the moment its
// process ends, reaped or not. "Already running" is said only while a process
// holds that lock: a lock file whose lock is free is stale and taken over,
// whatever process number it names, and where it cannot be removed (a folder
// the user may not write) it is no lock at all, only a place where none can
// be made. Ending the process lets the lock go but leaves the file: Release
// removes it.

#include <QString>
#include <QStringList>

namespace InstanceLock {

// Takes the lock file at `path`, dropping any lock this process held before.
// When another running process holds it, shows `alreadyRunning` (exclamation)
// and returns false; a lock file that cannot be made, or a stale one that
// cannot be removed, is reported as error 75 naming the folder (or what
// stands at the lock file's name) and the system's reason.
bool Take(const QString& path, const QString& alreadyRunning);

// Takes the lock at the first of `paths` where a lock file can be made (a
// stale one there removed), dropping any lock this process held before. When
// another running process holds the lock there, shows `alreadyRunning`
// (exclamation) and returns false.
// A program installed where its user cannot write may find no such place: it
// then runs without a lock (true), as it did before there was one.
bool TakeFirstPossible(const QStringList& paths, const QString& alreadyRunning);

// The lock file held, empty when none.
QString HeldPath();

// Lets the lock go and removes its file (nothing when none is held).
void Release();

}  // namespace InstanceLock
