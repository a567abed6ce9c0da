#include "OdbcDataSource.h"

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

void write(const QString& section, const char* key, const QString& value)
{
    const QByteArray s = section.toLocal8Bit();
    const QByteArray v = value.toLocal8Bit();
    SQLWritePrivateProfileString(s.constData(), key, key ? v.constData() : nullptr, "odbc.ini");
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
    write(QStringLiteral("ODBC Data Sources"), name.toLocal8Bit().constData(), driverName);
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
