#pragma once
// The saved results of the trainer: a row of ResultsBrief per saved test with
// its result file beside it. Saving, listing, deleting and reopening keep the
// two in step: no row without its file, no file left behind by a failed save.

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

class Connection;

namespace SavedResults {

// What the grade form saves of a graded test.
struct Summary {
    QString candidateName;
    QString userName;
    QString examName;
    QDate date;  // the day and time the test started
    QTime time;
    int score = 0;
    int passScore = 0;
    int maxScore = 0;
    int percentage = 0;
    QString result;  // "Pass" or "Fail"
};

// TableFull: the row's 16-bit Index has run out; nothing is written.
enum class SaveOutcome { Saved, AlreadySaved, TableFull };

// Writes the result file of the test in the exam-state tables and its row.
// A test already saved under the same file name is refused and left as it was.
// Throws DbError, or ResultFileError with the system's error number; a failed
// save leaves neither file nor row.
SaveOutcome Save(Connection& db, const Summary& summary);

// At start: finishes the saves and deletes a process that ended left
// half-way. A part file whose row is there is put in place as the result
// file; any other part file no running writer holds is removed. The results
// folder then holds no file the list does not show.
void FinishInterruptedSaves(Connection& db);

// One row of the list.
struct Row {
    int index = 0;
    QString candidateName;
    QString examName;
    QDate date;
    QTime time;
    int score = 0;
    int passScore = 0;
    int maxScore = 0;
    int percentage = 0;
    QString result;
    QString fileName;
};

// The user's rows in Index order. The login name matches as the login
// matches it (any letter case, the Unicode way; the table folds ASCII only).
QList<Row> ListFor(Connection& db, const QString& userName);

// Sets the result file aside, removes the row, then the file: ended at any
// moment, the next start finds the result listed with its file, or neither.
// A file already gone does not keep the row; a file that cannot be removed
// keeps it (ResultFileError), as does a row that cannot (DbError).
void Delete(Connection& db, const QString& fileName);

// Reads and checks the whole result file, then rebuilds the exam-state tables
// from it in one transaction. A missing, unreadable or malformed file throws
// ResultFileError and leaves the tables as they were.
void Reopen(Connection& db, const QString& fileName);

}  // namespace SavedResults
