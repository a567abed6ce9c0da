#include "OdbcDataSource.h"

#include "DurableFile.h"
#include "LibraryOnUse.h"
#include "OdbcIniText.h"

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

// Far more than any data source file holds; a bigger one is left alone.
constexpr qint64 kMaxIniBytes = 16 << 20;

// The file to replace: where the ini file is a link (a user's own files kept
// elsewhere), the file it names, so that the link stays a link.
QString fileBehind(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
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
    // A start ended while it replaced the file leaves its part file beside
    // it, as large as the file; one no running start holds goes now.
    const QFileInfo behind(fileBehind(r.file));
    DurableFile::Abandoned(behind.absolutePath(), [](DurableFile::Staged& part) { DurableFile::Discard(part); },
                           behind.fileName());
    const QByteArray path = QFile::encodeName(r.file);
    struct stat st {};
    // A device such as /dev/full is never read: its read never ends.
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        r.error = QStringLiteral("not a regular file");
        return r;
    }
    // The driver manager opens the file to append (which makes a missing one)
    // before it reads or writes it, and passes over a file it cannot open so:
    // a data source in a file this account may only read is no data source
    // to it, right or not. The same open here names the system's reason.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        r.error = qt_error_string(errno);
        return r;
    }
    ::close(fd);

    // Read once, whole, here: the driver manager would read the whole file
    // again for every value asked of it.
    QFile f(r.file);
    if (f.size() > kMaxIniBytes) {
        r.error = QStringLiteral("larger than %1 MB").arg(kMaxIniBytes >> 20);
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    QByteArray old = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    f.close();

    const OdbcIniText::Change change = OdbcIniText::withDataSource(std::move(old), name, entries, driverName);
    switch (change.kind) {
    case OdbcIniText::Change::AlreadyRight: r.kind = Registration::AlreadyRight; return r;
    case OdbcIniText::Change::CannotHold: r.error = change.why; return r;
    case OdbcIniText::Change::Changed: break;
    }
    // Replaced whole or not at all: a full disk or a failing sync leaves the
    // old file as it was, every other program's source in it.
    if (const std::optional<DurableFile::Failure> fault =
            DurableFile::Write(fileBehind(r.file), change.text, {.keepModeAndOwner = true, .keepOnceRenamed = true})) {
        r.error = fault->description;
        return r;
    }
    r.kind = Registration::Written;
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
    // The driver manager's installer library reads odbcinst.ini by its own
    // rules (ODBCSYSINI, ODBCINSTINI, the user's own file); it is loaded for
    // this one look-up rather than linked, which the program would load at
    // every start. Without it the driver is the one the build found.
    QString error;
    const auto readProfile = reinterpret_cast<decltype(&::SQLGetPrivateProfileString)>(
        LibraryOnUse::Function("libodbcinst.so.2", "SQLGetPrivateProfileString", error));
    char buffer[1024] = {};
    if (readProfile)
        readProfile(sqliteDriverName().toLocal8Bit().constData(), "Driver", "", buffer, sizeof buffer,
                    "odbcinst.ini");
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
