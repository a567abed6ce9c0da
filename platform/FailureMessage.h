#pragma once
// The words a person reads when an action could not be done: what was not
// done, the cause in plain words with the system's number and text, and what
// the person can do about it.
//
//   "The exam was not ended: the disk is full (28 - No space left on device).
//    Free some space and press End Exam again."

#include <QString>

namespace FailureMessage {

// Where the number comes from: the numbers of the system (errno) and of the
// database (SQLite's result codes) overlap, so the same 13 is a refused
// permission in one and a full disk in the other.
enum class Source { System, Database };

// `notDone` is a whole clause without its full stop ("The exam was not
// ended"); `retry` is what to do once the cause is gone ("press End Exam
// again"), or empty where nothing can be repeated.
QString Compose(const QString& notDone, Source source, int number, const QString& description,
                const QString& retry);
// The same for a database other than the question bank: `database` names it
// where the cause speaks of it ("the exam list").
QString Compose(const QString& notDone, Source source, int number, const QString& description,
                const QString& retry, const QString& database);

// "press <caption> again" for the button whose caption (with its access-key
// marks, "&Save && Close") the person pressed, as the button shows it.
QString PressAgain(const QString& caption);

}  // namespace FailureMessage
