#pragma once
// The per-user ODBC data source, written into the ini file unixODBC reads (the
// file named by ODBCINI, else the account's ~/.odbc.ini) in the format it
// reads, by this code: the driver manager's own writer rewrites the whole file
// and splits its long lines.

#include <QList>
#include <QPair>
#include <QString>

namespace OdbcDataSource {

using Entry = QPair<QString, QString>;

// What registering a data source came to.
struct Registration {
    enum Kind {
        AlreadyRight,  // the file held exactly the entries: nothing was written
        Written,       // written now: the file replaced whole and synced
        NotWritten,    // the file cannot serve them; `error` says why
    };
    Kind kind = NotWritten;
    QString file;   // the per-user ini file
    QString error;  // NotWritten: the cause, in the system's words
};

// The file the driver manager reads the per-user data sources from.
QString userIniFile();

// Makes section `name` of the per-user ini file hold `entries`, in their order
// and nothing else, and lists the source under [ODBC Data Sources] with
// `driverName`; every other byte of the file stays as it was. The file is read
// once; one that already holds exactly that is left untouched, else it is
// replaced whole (keeping its permissions and owner) or, on any failure, not
// at all. A file the account cannot write serves no data source, and one that
// is not a regular file is never read. Part files of the file that an ended
// start left beside it are removed first. Nothing is thrown.
Registration registerUserDataSource(const QString& name, const QList<Entry>& entries, const QString& driverName);

// A connection string that reaches what `entries` describe without any data
// source: the driver named by its library (the "Driver" entry) and the other
// entries as keywords. Empty when a value cannot be carried in one.
QString driverConnectString(const QList<Entry>& entries);

// Full path of the installed SQLite3 ODBC driver library.
QString sqliteDriverLibrary();

// Name under which the SQLite3 driver is registered with the driver manager.
inline QString sqliteDriverName() { return QStringLiteral("SQLite3"); }

}  // namespace OdbcDataSource
