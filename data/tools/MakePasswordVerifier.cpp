// Build tool: prints the SQL that stores the verifier of the database password
// named by a trainer settings file ([Database] Password).
//   tessaro-password-verifier <tessaro-user.conf>

#include "PasswordVerifier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || !QFileInfo(QString::fromLocal8Bit(argv[1])).isFile()) {
        std::fprintf(stderr, "usage: %s <settings file>\n", argv[0]);
        return 2;
    }
    const QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    const QString password = settings.value("Database/Password").toString();
    // The verifier holds only hex digits, digits and "$": safe inside quotes.
    const QString sql =
        "DELETE FROM DatabasePassword;\nINSERT INTO DatabasePassword (Verifier) VALUES ('"
        + PasswordVerifier::make(password) + "');\n";
    std::fputs(sql.toUtf8().constData(), stdout);
    return 0;
}
