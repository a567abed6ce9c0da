#pragma once
// The saved-result file: one text file per saved test in the program folder's
// `results` folder, holding the answer state of every question of the test,
// one fact a line. Writer and reader live side by side so that the format has
// one owner: every file in this format reads back, whichever program wrote it.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <stdexcept>

class Connection;

// A result file that cannot be taken: missing, unreadable or not in the format;
// or one that cannot be written, with the system's error number.
class ResultFileError : public std::runtime_error {
public:
    // "Path/File access error", as the platform numbers a file fault it has no number of its own for.
    static constexpr int kFileAccessError = 75;

    explicit ResultFileError(const QString& message, int number = kFileAccessError)
        : std::runtime_error(message.toStdString()), message(message), number(number)
    {
    }
    QString message;
    int number;
};

namespace ResultFile {

// `<user>_<yyyymmdd>_<hhmmss>`: the login name with every character a file
// name cannot hold replaced by "_", then the date and time the test started.
// Zero-padded so that no two starts (12 January / 2 November, two tests in
// one minute) share a name.
QString FileNameFor(const QString& userName, const QDate& date, const QTime& time);

// `<program folder>/results`.
QString Folder();

// `<program folder>/results/<fileName>.erf`.
QString PathFor(const QString& fileName);

// The file's text for the test in the exam-state tables, CR LF line ends.
QByteArray Compose(Connection& db);

// One line of a file as the reader takes it.
struct Line {
    QString key;    // one of the reader's keys
    QString value;  // the value after the separator (trimmed, but whole for fill-in answers)
    int number = 0; // the value of a key read as a whole number (and of a drag answer's "anssel")
};

// Reads a whole file's text, line by line: a line that is valid UTF-8 as
// UTF-8, any other as Windows-1252. A typed answer is taken as an answer box
// takes it (SingleLineText::Clean).
// Throws ResultFileError when a line breaks the format (a key line without a
// value separator, a number that is not one or lies outside 16 bits, answer
// lines before the first question, more than 32767 questions, more than
// 100000 rows of options shown and chosen, tree placements and hot-spot
// markers, a typed answer longer than SingleLineText::kMaximum characters) or
// the file is cut short (its last line has no CR LF).
QList<Line> Parse(const QByteArray& bytes);

// Rebuilds the exam-state tables from a parsed file in one transaction: the
// reset of the reopen, every line in file order, then what the file does not
// carry (hot-spot verdicts, testlet and simlet sub-question scores) worked out
// from what it does. A place the file sets many times keeps the last value;
// the time taken grows with the lines and the places set, not with their
// product.
void Replay(Connection& db, const QList<Line>& lines);

// Replay(Parse(bytes)) without holding every line at once; throws as Parse
// does, before any table is touched.
void ReplayFile(Connection& db, const QByteArray& bytes);

// Writes `bytes` to `path` through a part file renamed into place, every byte
// on the disk before it returns. Throws ResultFileError with the system's error
// number on failure; no part file is left then, and a file that was at `path`
// stays as it was.
void WriteAtomically(const QString& path, const QByteArray& bytes);

}  // namespace ResultFile
