#pragma once
// The per-user ODBC data source, written with unixODBC's installer API into the
// ini file it reads (the file named by ODBCINI, else the account's ~/.odbc.ini).

#include <QList>
#include <QPair>
#include <QString>

namespace OdbcDataSource {

using Entry = QPair<QString, QString>;

// Writes section `name` with `entries` in their order, replacing what the
// section held, and lists the source under [ODBC Data Sources] with `driverName`.
// Throws DbError with the installer's own error number and message when a
// write fails or does not read back as written.
void writeUserDataSource(const QString& name, const QList<Entry>& entries, const QString& driverName);

// Full path of the installed SQLite3 ODBC driver library.
QString sqliteDriverLibrary();

// Name under which the SQLite3 driver is registered with the driver manager.
inline QString sqliteDriverName() { return QStringLiteral("SQLite3"); }

}  // namespace OdbcDataSource
