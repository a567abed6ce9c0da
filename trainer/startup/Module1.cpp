#include "Module1.h"

#include "Forms.h"
#include "Help.h"
#include "MessageBox.h"
#include "OdbcDataSource.h"
#include "Processes.h"
#include "frmLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace Module1 {
namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

// The database password is a setting of the installation, not of the code.
QString DatabasePassword()
{
    const QSettings settings(ProgramPath(kSettingsFile), QSettings::IniFormat);
    return settings.value("Database/Password").toString();
}

}  // namespace

void ResetGlobals()
{
    gintCurQId = 0;
    gintTimeLimit = 0;
    gblnRevUnansOnly = false;
    gblnRevBookmarkOnly = false;
    gblnRevIncorrectOnly = false;
    gblnRevAfterGrade = false;
    gstrUserName.clear();
    gstrCandidateName.clear();
    gstrExamTitle.clear();
    gintTotalQues = 0;
    gblnExamMode = false;
    gvarExamDate = QVariant();
    gvarExamTime = QVariant();
    gblnSavedResultView = false;
    gintExamQuesCount = 0;
    gintExamScore = 0;
    gblnFinalExam = false;
    gstrWinState.clear();
}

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

Recordset ConfigurationRow(const QString& columns, const QString& table)
{
    Recordset rs = gconDB.OpenRecordset("SELECT " + columns + " FROM " + table + " WHERE \"Index\" = 1");
    if (rs.Eof())
        throw DbError(3021, "The exam configuration (" + table + ", Index 1) is missing from the question database.");
    return rs;
}

void RegisterDataSource()
{
    // The SQLite driver reads these entries; the Access-only ones (DriverID,
    // FIL, SafeTransactions, UID, PWD and the Jet engine values) have no
    // counterpart. NoCreat keeps a missing database file an error, as it is
    // for a database that must ship with the trainer.
    OdbcDataSource::writeUserDataSource(
        kDataSourceName,
        {
            {"Database", ProgramPath(kDatabaseFile)},
            {"Description", "<Desired Description>"},
            {"Driver", OdbcDataSource::sqliteDriverLibrary()},
            {"NoCreat", "1"},
        },
        OdbcDataSource::sqliteDriverName());
}

void OpenConnection()
{
    gconDB.Open(kConnectionName, kDataSourceName, DatabasePassword());
}

bool Main()
{
    setProgramTitle(kProgramTitle);
    RegisterDataSource();
    try {
        OpenConnection();
    } catch (const DbError& e) {
        ReportError(e.number, e.description);
        return false;
    }
    Forms::show(Forms::get<frmLogin>());
    return true;
}

void ShowHelpContents()
{
    HelpService::current().showContents(ProgramPath(kHelpFile));
}

void ShowDisclaimer()
{
    ShowHelpTopic(ProgramPath(kHelpFile), kDisclaimerTopic);
}

void ShowHelpTopic(const QString& helpFile, const QString& topic)
{
    HelpService::current().showTopic(helpFile, topic);
}

QString ConsoleProgramFor(const QString& programFolder)
{
    static const QString kBay = QStringLiteral("Exam Bay/");
    const int at = programFolder.indexOf(kBay, 0, Qt::CaseSensitive);
    if (at < 0)
        return QString();
    return programFolder.left(at) + kBay + "Tolv";
}

void ExitToConsole()
{
    const QString console = ConsoleProgramFor(ProgramFolder());
    if (!console.isEmpty()) {
        if (const auto error = ProcessService::current().startDetached(console))
            ReportError(error->number, error->description);
    }
    ProcessService::current().endNow();
}

}  // namespace Module1
