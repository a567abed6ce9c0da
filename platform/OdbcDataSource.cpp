#include "OdbcDataSource.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <odbcinst.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OdbcDataSource {
namespace {

// Restores the installer's mode when the writes are done.
class UserMode {
public:
    UserMode()
    {
        SQLGetConfigMode(&m_previous);
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    ~UserMode() { SQLSetConfigMode(m_previous); }

private:
    UWORD m_previous = ODBC_BOTH_DSN;
};

constexpr const char* kIniFile = "odbc.ini";
const QString kSourcesSection = QStringLiteral("ODBC Data Sources");
// Far more than any data source file holds; a bigger one is not taken for one.
constexpr qint64 kMaxIniBytes = 1 << 20;

// The installer's last error, as the driver manager words it.
DbError installerError(const QString& fallback)
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD length = 0;
    const RETCODE rc = SQLInstallerError(1, &code, message, sizeof message, &length);
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
        return DbError(int(code), QString::fromLocal8Bit(message).trimmed().isEmpty()
                                      ? fallback
                                      : QString::fromLocal8Bit(message).trimmed());
    return DbError(int(ODBC_ERROR_REQUEST_FAILED), fallback);
}

void write(const QString& section, const char* key, const QString& value)
{
    const QByteArray s = section.toLocal8Bit();
    const QByteArray v = value.toLocal8Bit();
    if (!SQLWritePrivateProfileString(s.constData(), key, key ? v.constData() : nullptr, kIniFile))
        throw installerError("The data source " + section + " could not be written.");
}

QString read(const QString& section, const QString& key)
{
    char buffer[4096] = {};
    SQLGetPrivateProfileString(section.toLocal8Bit().constData(), key.toLocal8Bit().constData(), "", buffer,
                               sizeof buffer, kIniFile);
    return QString::fromLocal8Bit(buffer);
}

// The entry `read` does not give back as it should, or an empty text. What
// the driver manager will read is what counts: a half-written file would open
// another database or none.
QString misread(const QString& name, const QList<Entry>& entries, const QString& driverName)
{
    UserMode mode;
    for (const Entry& e : entries) {
        if (read(name, e.first) != e.second)
            return e.first;
    }
    return read(kSourcesSection, name) != driverName ? kSourcesSection : QString();
}

void writeAll(const QString& name, const QList<Entry>& entries, const QString& driverName)
{
    {
        UserMode mode;
        // Dropping the section first keeps the entries in our order even after
        // a hand edit reordered them.
        write(name, nullptr, QString());
        for (const Entry& e : entries)
            write(name, e.first.toLocal8Bit().constData(), e.second);
        write(kSourcesSection, name.toLocal8Bit().constData(), driverName);
    }
    // The writes empty the installer's cache of what it read, so these reads
    // see the file.
    const QString wrong = misread(name, entries, driverName);
    if (!wrong.isEmpty())
        throw DbError(int(ODBC_ERROR_REQUEST_FAILED),
                      "The data source " + name + " could not be written (" + wrong + ").");
}

struct Section {
    QString name;
    QList<Entry> entries;
};

// The sections of an ini file as the driver manager reads them: names and
// keys without regard to case, blanks around them dropped, lines starting
// with '#' or ';' ignored. A line without '=' is kept as a key without value.
QList<Section> parseIni(const QString& text)
{
    QList<Section> sections;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            sections.append({line.mid(1, line.indexOf(']') - 1).trimmed(), {}});
            continue;
        }
        if (sections.isEmpty())
            continue;
        const int eq = line.indexOf('=');
        sections.last().entries.append(eq < 0 ? Entry(line, QString())
                                              : Entry(line.left(eq).trimmed(), line.mid(eq + 1).trimmed()));
    }
    return sections;
}

const Section* onlySection(const QList<Section>& sections, const QString& name)
{
    const Section* found = nullptr;
    for (const Section& s : sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            return nullptr;
        found = &s;
    }
    return found;
}

// True when the file holds the data source exactly as it would be written:
// the section with these entries in this order and nothing else, listed once
// with its driver. Anything else (a hand edit, a second copy) is rewritten.
bool holdsExactly(const QString& file, const QString& name, const QList<Entry>& entries, const QString& driverName)
{
    QFile f(file);
    if (f.size() > kMaxIniBytes || !f.open(QIODevice::ReadOnly))
        return false;
    const QList<Section> sections = parseIni(QString::fromLocal8Bit(f.readAll()));
    const Section* source = onlySection(sections, name);
    const Section* listing = onlySection(sections, kSourcesSection);
    if (!source || !listing || source->entries.size() != entries.size())
        return false;
    for (int i = 0; i < entries.size(); ++i) {
        if (source->entries[i].first.compare(entries[i].first, Qt::CaseInsensitive) != 0
            || source->entries[i].second != entries[i].second)
            return false;
    }
    int listed = 0;
    for (const Entry& e : listing->entries) {
        if (e.first.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (e.second != driverName)
            return false;
        ++listed;
    }
    return listed == 1;
}

}  // namespace

QString userIniFile()
{
    // The driver manager's own rule: ODBCINI when set and not empty, else
    // .odbc.ini in the account's home as the password database names it
    // (not $HOME), "/home" when the account has no entry.
    const QByteArray named = qgetenv("ODBCINI");
    if (!named.isEmpty())
        return QFile::decodeName(named);
    const passwd* account = getpwuid(getuid());
    const QString home = account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QStringLiteral("/home");
    return home + "/.odbc.ini";
}

Registration registerUserDataSource(const QString& name, const QList<Entry>& entries, const QString& driverName)
{
    Registration r;
    r.file = userIniFile();
    const QByteArray path = QFile::encodeName(r.file);
    struct stat st {};
    // The installer reads a file whole before it writes it; from a device such
    // as /dev/full that read never ends.
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        r.error = QStringLiteral("not a regular file");
        return r;
    }
    // The driver manager opens the file to append (which makes a missing one)
    // before it reads or writes it, and passes over a file it cannot open so:
    // a data source in a file this account may only read is no data source
    // to it, right or not. The same open here names the system's reason,
    // where the installer says only that the request failed.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        r.error = qt_error_string(errno);
        return r;
    }
    ::close(fd);
    // Right in the file and as the driver manager reads it: its answers are
    // kept from the first read, and a file changed since by another program
    // is then written anew, which also drops what it kept.
    if (holdsExactly(r.file, name, entries, driverName) && misread(name, entries, driverName).isEmpty()) {
        r.kind = Registration::AlreadyRight;
        return r;
    }
    try {
        writeAll(name, entries, driverName);
        r.kind = Registration::Written;
    } catch (const DbError& e) {
        r.error = e.description;
    }
    return r;
}

QString driverConnectString(const QList<Entry>& entries)
{
    QString driver;
    QStringList keywords;
    for (const Entry& e : entries) {
        // The SQLite driver reads a value up to the next ';' and takes no
        // quoting: such a value would be cut short and its rest read as
        // keywords of their own (another database, say).
        if (e.second.contains(';'))
            return QString();
        if (e.first.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0)
            driver = e.second;
        else if (e.first.compare(QLatin1String("Description"), Qt::CaseInsensitive) != 0)  // labels a source only
            keywords << e.first + '=' + e.second;
    }
    if (driver.isEmpty())
        return QString();
    keywords.prepend("DRIVER=" + driver);
    return keywords.join(';');
}

QString sqliteDriverLibrary()
{
    char buffer[1024] = {};
    SQLGetPrivateProfileString(sqliteDriverName().toLocal8Bit().constData(), "Driver", "", buffer,
                               sizeof buffer, "odbcinst.ini");
    const QString registered = QString::fromLocal8Bit(buffer);
    const QFileInfo builtIn(QStringLiteral(TESSARO_SQLITE_ODBC_DRIVER));
    if (registered.isEmpty())
        return builtIn.absoluteFilePath();
    if (QDir::isAbsolutePath(registered))
        return registered;
    const QFileInfo beside(builtIn.absoluteDir(), registered);
    return beside.exists() ? beside.absoluteFilePath() : builtIn.absoluteFilePath();
}

}  // namespace OdbcDataSource
