#include "OdbcDataSource.h"

#include "Database.h"

#include <QDir>
#include <QFileInfo>
#include <odbcinst.h>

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

}  // namespace

void writeUserDataSource(const QString& name, const QList<Entry>& entries, const QString& driverName)
{
    UserMode mode;
    // Dropping the section first keeps the entries in our order even after a
    // hand edit reordered them.
    write(name, nullptr, QString());
    for (const Entry& e : entries)
        write(name, e.first.toLocal8Bit().constData(), e.second);
    const QString sources = QStringLiteral("ODBC Data Sources");
    write(sources, name.toLocal8Bit().constData(), driverName);

    // What the driver manager will read is what counts: a half-written file
    // would open another database or none.
    for (const Entry& e : entries) {
        if (read(name, e.first) != e.second)
            throw DbError(int(ODBC_ERROR_REQUEST_FAILED),
                          "The data source " + name + " could not be written (" + e.first + ").");
    }
    if (read(sources, name) != driverName)
        throw DbError(int(ODBC_ERROR_REQUEST_FAILED), "The data source " + name + " could not be listed.");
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
