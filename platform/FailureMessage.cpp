/*
 * Turns an error number into the text a person reads when an action fails. Compose looks the
 * number up among the system's errno values or SQLite's result codes, which gives a cause and, for
 * most known numbers, a remedy. It joins these to the clause of what was not done, the raw number
 * with its description, and the retry words, which PressAgain can make from a button's caption.
 */
#include "FailureMessage.h"

#include <cerrno>

namespace FailureMessage {

namespace {

// Both texts are fragments for Compose: words follows a colon, and fix has no full stop because "
// and " with the retry words may come after it.
struct Cause {
    const char* words;
    const char* fix;  // empty where the person can only try again
};

Cause systemCause(int number)
{
    switch (number) {
    case ENOSPC:
    case EDQUOT:
        return {"the disk is full", "Free some space"};
    case EROFS:
        return {"the disk may only be read", "Make the disk writable"};
    case EACCES:
    case EPERM:
        return {"the folder may not be written", "Give your account the right to write there"};
    case EIO:
        return {"the disk could not be read or written", "Check the disk"};
    case EISDIR:
        return {"a folder stands where the file should be", "Remove or rename that folder"};
    case ENOTDIR:
        return {"a file stands where a folder should be", "Remove or rename that file"};
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return {"the system is short of resources", "Close some programs"};
    default:
        return {"the system refused it", ""};
    }
}

// "%1" stands for the database's name.
Cause databaseCause(int number)
{
    // SQLite's primary result codes, as the driver reports them.
    switch (number & 0xff) {
    // Only the low byte is compared, since SQLite's extended codes keep the primary code there:
    // 778 & 0xff is 10, a disk fault.
    case 13:  // SQLITE_FULL
        return {"the disk is full", "Free some space"};
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return {"%1 is in use by another program", "Close that program"};
    case 8:   // SQLITE_READONLY
        return {"%1 may only be read", "Give your account the right to write it"};
    case 10:  // SQLITE_IOERR
        return {"the disk could not be read or written", "Check the disk"};
    case 14:  // SQLITE_CANTOPEN
        return {"%1 could not be opened", "Check the exam folder"};
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return {"%1 is damaged", ""};
    default:
        return {"the database refused it", ""};
    }
}

Cause causeOf(Source source, int number)
{
    return source == Source::System ? systemCause(number) : databaseCause(number);
}

QString capitalised(const QString& s)
{
    if (s.isEmpty())
        return s;
    return s.left(1).toUpper() + s.mid(1);
}

}  // namespace

QString Compose(const QString& notDone, Source source, int number, const QString& description,
                const QString& retry)
{
    return Compose(notDone, source, number, description, retry, QStringLiteral("the question bank"));
}

QString Compose(const QString& notDone, Source source, int number, const QString& description,
                const QString& retry, const QString& database)
{
    const Cause cause = causeOf(source, number);
    // The name replaces %1 in the cause alone, before the parts are joined, so a %1 in the
    // description stays as it is.
    QString text = notDone + ": " + QString::fromLatin1(cause.words).replace(QLatin1String("%1"), database) + " (" +
                   QString::number(number) + " - " + description.trimmed() + ").";
    const QString fix = QString::fromLatin1(cause.fix);
    // With errno 22, which has no fix, the retry "press Next again" becomes the closing sentence
    // "Press Next again."
    if (!fix.isEmpty() && !retry.isEmpty())
        text += " " + fix + " and " + retry + ".";
    else if (!fix.isEmpty())
        text += " " + fix + ".";
    else if (!retry.isEmpty())
        text += " " + capitalised(retry) + ".";
    return text;
}

QString PressAgain(const QString& caption)
{
    QString shown;
    // "&Save && Close" becomes "Save & Close": the ++i in the test steps past the mark, so the
    // character after it is copied without being tested itself. A mark at the very end leaves the
    // loop before anything is read past the string.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" shows one '&'; a lone '&' marks the access key and shows nothing.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return "press " + shown + " again";
}

}  // namespace FailureMessage
