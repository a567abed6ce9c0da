#include "Module1.h"

#include "AppFolder.h"
#include "Forms.h"
#include "Help.h"
#include "InstanceLock.h"
#include "MessageBox.h"
#include "OdbcDataSource.h"
#include "PasswordVerifier.h"
#include "Processes.h"
#include "SavedResults.h"
#include "SimulationAnswer.h"
#include "StartTimeline.h"
#include "frmLogin.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <utility>

namespace Module1 {
namespace {

// The database password is a setting of the installation, not of the code.
QString DatabasePassword()
{
    const QSettings settings(ProgramPath(kSettingsFile), QSettings::IniFormat);
    return settings.value("Database/Password").toString();
}

// One trainer per program folder: a second one would empty the running one's
// test tables under it. A lock left by a process that is gone is taken over.
bool TakeInstanceLock()
{
    return InstanceLock::Take(ProgramPath(kInstanceLockFile), "The trainer is already running.");
}

// What OpenConnection opens: the data source, or, when it could not be
// written, a connection string that names the driver and the database itself.
QString& connectTarget()
{
    static QString target = QString::fromLatin1(kDataSourceName);
    return target;
}

// The entries of the data source RegisterDataSource left for later.
std::optional<QList<OdbcDataSource::Entry>>& pendingDataSource()
{
    static std::optional<QList<OdbcDataSource::Entry>> entries;
    return entries;
}

// The data source is written once the login window has been painted: the
// write reads the user's whole ini file (other programs' sources, megabytes
// at times) and can wait for a slow disk's sync, and the connection does not
// go through it.
class WriteDataSourceOncePainted : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            // After the paint, whose controls follow in the same pass.
            QTimer::singleShot(0, this, [this] {
                UpdateDataSource();
                deleteLater();
            });
        return false;
    }
};

// exit() (the windowing system's connection breaking ends the process so)
// skips main's clean-up; the connection is closed here instead, while the
// driver and Qt's connection registry still exist.
void CloseAtExit()
{
    gconDB.Close();
    InstanceLock::Release();
}

// A trainer ended during Save Results or a delete (killed, the power gone)
// leaves its result half-way, and one ended during Save and Close of a router
// simulation a transcript no answer names; finished or removed here, before
// any window. Tidying must not keep the trainer from starting: what it cannot
// do now waits for the next start, and a table that cannot be read is
// reported where it is used.
void FinishInterruptedSaves()
{
    try {
        SavedResults::FinishInterruptedSaves(gconDB);
    } catch (const DbError&) {
    }
    try {
        SimulationAnswer::RemoveUnnamedTranscripts();
    } catch (const DbError&) {
    }
}

// The bank's declared sizes are the schema the program was built with, not
// the types a damaged or hand-made bank declares itself.
const TextBounds& BankTextBounds()
{
    static const TextBounds bounds = [] {
        QFile schema(QStringLiteral(":/bank/schema.sql"));
        const QString text = schema.open(QIODevice::ReadOnly) ? QString::fromUtf8(schema.readAll()) : QString();
        return TextBounds::FromSchema(text, kLongTextBound);
    }();
    return bounds;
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
    return AppFolder::Path();
}

void SetProgramFolder(const QString& folder)
{
    AppFolder::Set(folder);
}

QString ProgramPath(const QString& relative)
{
    return AppFolder::File(relative);
}

Recordset ConfigurationRow(const QString& columns, const QString& table)
{
    Recordset rs = gconDB.OpenRecordset("SELECT " + columns + " FROM " + table + " WHERE \"Index\" = 1");
    if (rs.Eof())
        throw DbError(3021, "The exam configuration (" + table + ", Index 1) is missing from the question database.");
    return rs;
}

void RegisterDataSource(DataSourceWrite when)
{
    // The SQLite driver reads these entries; the Access-only ones (DriverID,
    // FIL, SafeTransactions, UID, PWD and the Jet engine values) have no
    // counterpart. NoCreat keeps a missing database file an error, as it is
    // for a database that must ship with the trainer.
    const QList<OdbcDataSource::Entry> entries = {
        {"Database", ProgramPath(kDatabaseFile)},
        {"Description", "<Desired Description>"},
        {"Driver", OdbcDataSource::sqliteDriverLibrary()},
        {"NoCreat", "1"},
        // The driver's busy time-out: a database another process holds
        // locked is waited for this long, then reported, never for minutes.
        {"Timeout", QString::number(kBusyTimeoutMs)},
    };
    pendingDataSource().reset();
    // The connection names the driver and the database itself, with the very
    // entries of the data source: through the data source the driver manager
    // reads the user's whole ini file anew for each of some twenty values,
    // which a large file (other programs' sources) turns into minutes. Only
    // entries a connection string cannot carry go through the data source.
    // A locked-down account (a read-only home, an ini file it may only read)
    // starts the same way, the data source left as it is.
    connectTarget() = OdbcDataSource::driverConnectString(entries);
    if (!connectTarget().isEmpty()) {
        pendingDataSource() = entries;
        if (when == DataSourceWrite::Now)
            UpdateDataSource();
        return;
    }
    const OdbcDataSource::Registration done =
        OdbcDataSource::registerUserDataSource(kDataSourceName, entries, OdbcDataSource::sqliteDriverName());
    if (done.kind != OdbcDataSource::Registration::NotWritten) {
        connectTarget() = kDataSourceName;
        return;
    }
    throw DbError(75, QStringLiteral("The ODBC data source file %1 cannot be written: %2")
                          .arg(QDir::toNativeSeparators(done.file), done.error));
}

void UpdateDataSource()
{
    auto& pending = pendingDataSource();
    if (!pending)
        return;
    const QList<OdbcDataSource::Entry> entries = *std::exchange(pending, std::nullopt);
    OdbcDataSource::registerUserDataSource(kDataSourceName, entries, OdbcDataSource::sqliteDriverName());
}

bool DataSourcePending()
{
    return pendingDataSource().has_value();
}

QString ConnectTarget()
{
    return connectTarget();
}

void OpenConnection()
{
    const QString password = DatabasePassword();
    gconDB.Open(kConnectionName, connectTarget(), password);
    gconDB.BoundTexts(BankTextBounds());
    StartTimeline::mark("driver-connected");
    try {
        // The SQLite driver accepts any password; the database's verifier decides.
        const QString verifier =
            gconDB.Scalar("SELECT Verifier FROM DatabasePassword ORDER BY rowid LIMIT 1").toString();
        if (password.isEmpty() || !PasswordVerifier::matches(password, verifier))
            throw DbError(3031, "Not a valid password.");
        // The driver waits its busy time-out for a locked database itself,
        // after the engine's own busy handler (which the driver also sets to
        // the time-out) has already waited it: every statement would wait
        // twice. Without the engine's handler the driver's wait is the one
        // wait. Set only now: the read above has loaded the schema, the one
        // step that waits for the lock in the engine alone.
        gconDB.Execute("PRAGMA busy_timeout = 0");
    } catch (...) {
        gconDB.Close();
        throw;
    }
}

void ProveReadable()
{
    // The login lists User; its Enter opens the mode window, which counts the
    // questions and reads both configuration tables as it loads.
    gconDB.OpenRecordset("SELECT Uname, Name FROM User");
    for (const char* table : {"Questions", "AdminConfig", "AdminDef"})
        gconDB.Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
}

bool Main()
{
    setProgramTitle(kProgramTitle);
    if (!TakeInstanceLock())
        return false;
    StartTimeline::mark("instance-lock");
    try {
        RegisterDataSource(DataSourceWrite::Later);
        StartTimeline::mark("data-source");
        OpenConnection();
        StartTimeline::mark("password-checked");
        static const bool closesAtExit = std::atexit(CloseAtExit) == 0;
        Q_UNUSED(closesAtExit);
        ProveReadable();
        StartTimeline::mark("tables-read");
        FinishInterruptedSaves();
        frmLogin& login = Forms::get<frmLogin>();
        StartTimeline::mark("login-loaded");
        if (DataSourcePending())
            login.installEventFilter(new WriteDataSourceOncePainted(&login));
        Forms::show(login);
        StartTimeline::mark("login-shown");
        return true;
    } catch (const DbError& e) {
        ReportError(e.number, e.description);
    } catch (const std::exception& e) {
        ReportError(0, QString::fromLocal8Bit(e.what()));
    }
    Shutdown();
    return false;
}

int Run()
{
    if (!Main())
        return 1;
    Forms::setQuitWhenEmpty(true);
    const int rc = QApplication::exec();
    Shutdown();
    return rc;
}

void Shutdown()
{
    // A run that ended before its login window was painted.
    UpdateDataSource();
    Forms::discardAll();
    gconDB.Close();
    InstanceLock::Release();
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
