#pragma once
// A disk that fills while the trainer writes its question bank.
//
// The database engine writes through a file layer installed under it for the
// whole test process: from a chosen statement on, every write of a database
// file fails as it does on a full copy-on-write disk (SQLITE_FULL, the
// engine's own answer to ENOSPC), until the test makes room again. Where the
// machine lets a test mount a file system, SmallBankDisk puts the bank on a
// real small disk that is filled to its last byte instead.

#include <QString>

class TestEnv;

namespace FullDisk {

// Installs the file layer; before the first connection of the process opens.
void install();

// The statements of the next unit of writes the trainer runs (from its BEGIN
// to its COMMIT) are counted from 1; from the `statement`-th on, every write
// fails until makeRoom(). 0: counting only.
void fillAt(int statement);
// The same, but room comes back right after the first write refused: another
// program frees some while the unit runs.
void fillOnlyAt(int statement);
// The disk fills at the next unit's COMMIT: every statement before it
// lands in the unit, and the unit then fails as a whole.
void fillAtCommit();
// From now on every write fails, in a unit or on its own, until makeRoom().
void fill();
// The statements of that unit run so far.
int statementsRun();
// There is room again; counting stops.
void makeRoom();

}  // namespace FullDisk

// The program folder of `env` moved onto a small tmpfs of its own, mounted
// over it (the connection is opened afterwards by the caller). mounted() is
// false where the machine allows no mount; nothing changes then.
class SmallBankDisk {
public:
    explicit SmallBankDisk(const TestEnv& env);
    ~SmallBankDisk();
    SmallBankDisk(const SmallBankDisk&) = delete;
    SmallBankDisk& operator=(const SmallBankDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Writes a filler until the disk refuses another byte.
    void fill();
    void makeRoom();

private:
    QString m_folder;
    bool m_mounted = false;
};
