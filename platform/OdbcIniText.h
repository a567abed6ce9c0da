#pragma once
// The text of an ODBC ini file as the driver manager reads it, and the one
// change the trainer makes to it: its own data source put in, every other
// byte (other programs' sources, comments, blank lines, lines of any length,
// bytes of any encoding) left exactly as it was.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace OdbcIniText {

using Entry = QPair<QString, QString>;

struct Change {
    enum Kind {
        AlreadyRight,  // the text holds the source exactly: nothing to write
        Changed,       // `text` is the file to write
        CannotHold,    // an entry cannot be carried by an ini line; `why` says why
    };
    Kind kind = CannotHold;
    QByteArray text;
    QString why;
};

// Makes section `name` of `file` hold `entries` in their order and nothing
// else, listed once under [ODBC Data Sources] with `driverName`. Sections are
// matched as the driver manager matches them: without regard to case, blanks
// around names dropped. A file that holds the source so (blanks, blank lines
// and comments aside) is already right. A second copy of the section is
// dropped; a new section or listing goes at the end of the file, in the
// file's own line endings. `file` is changed in place: pass it moved where it
// is not needed after.
Change withDataSource(QByteArray file, const QString& name, const QList<Entry>& entries, const QString& driverName);

}  // namespace OdbcIniText
