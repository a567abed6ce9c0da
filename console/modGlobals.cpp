#include "modGlobals.h"

#include "MessageBox.h"
#include "OdbcDataSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <atomic>

namespace modGlobals {
namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString connectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("ExamDetails%1").arg(++serial);
}

}  // namespace

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder)
{
    programFolderOverride() = QDir::cleanPath(folder);
}

QString ProgramPath(const QString& relative)
{
    return ProgramFolder() + '/' + relative;
}

QString Setting(const QString& key)
{
    const QSettings settings(ProgramPath(kSettingsFile), QSettings::IniFormat);
    return settings.value(key).toString();
}

QString fGetSpecialFolder(int csidl)
{
    if (csidl != kCommonAppData)
        return QString();
    QString folder = qEnvironmentVariable(kCommonAppDataVariable);
    if (folder.isEmpty()) {
        const QFileInfo program(ProgramFolder());
        folder = program.absolutePath();
    }
    if (folder.isEmpty())
        return QString();
    folder = QDir::cleanPath(folder);
    return folder.endsWith('/') ? folder : folder + '/';
}

QString GetDataFolder()
{
    return fGetSpecialFolder(kCommonAppData) + kDataSubfolder;
}

QString DatabasePath()
{
    return GetDataFolder() + '/' + kDatabaseFile;
}

ExamDb::ExamDb()
{
    // NoCreat: a missing database is an error, not a new empty file.
    const QString connect = QStringLiteral("DRIVER=%1;DATABASE=%2;NoCreat=1")
                                .arg(OdbcDataSource::sqliteDriverLibrary(), DatabasePath());
    Open(connectionName(), connect, Setting("Database/Password"));
}

bool CheckDatabase()
{
    try {
        ExamDb db;
        db.Scalar("SELECT count(*) FROM ExamInfo");
    } catch (const DbError& e) {
        ReportError(e.number, e.description);
        return false;
    }
    return true;
}

}  // namespace modGlobals
