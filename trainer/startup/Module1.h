#pragma once
// The trainer's start procedure, its one database connection, the globals
// through which the windows hand a test on, and the help and exit commands
// that every main window shares.

#include "Database.h"

#include <QString>
#include <QVariant>

namespace Module1 {

inline constexpr const char* kDataSourceName = "vesk";
inline constexpr const char* kDatabaseFile = "grivelta-Tesso.mdb";
inline constexpr const char* kConnectionName = "Connection1";
inline constexpr const char* kHelpFile = "help/Tessaro.chm";
inline constexpr const char* kDisclaimerTopic = "software_license_agreement.htm";
inline constexpr const char* kSettingsFile = "tessaro-user.conf";
inline constexpr const char* kProgramTitle = "Tessaro Trainer";
// Beside the database: held by the running trainer of this program folder.
inline constexpr const char* kInstanceLockFile = "grivelta-Tesso.mdb.lock";
// How long a statement waits for a database another process holds locked.
inline constexpr int kBusyTimeoutMs = 5000;
// The most characters read of a bank text whose column declares no size (a
// question, an explanation, a router's response), as the README states; every
// other text is read up to the size its column declares.
inline constexpr int kLongTextBound = 65535;

// --- Shared globals (all start as 0, empty or false) -----------------------
inline int gintCurQId = 0;
inline int gintTimeLimit = 0;
inline bool gblnRevUnansOnly = false;
inline bool gblnRevBookmarkOnly = false;
inline bool gblnRevIncorrectOnly = false;
inline bool gblnRevAfterGrade = false;
inline QString gstrUserName;
inline QString gstrCandidateName;
inline QString gstrExamTitle;
inline int gintTotalQues = 0;
inline bool gblnExamMode = false;
inline QVariant gvarExamDate;
inline QVariant gvarExamTime;
inline bool gblnSavedResultView = false;
inline int gintExamQuesCount = 0;
inline int gintExamScore = 0;
inline bool gblnFinalExam = false;
inline QString gstrWinState;
inline Connection gconDB;

// Sets every global back to its start value (a test begins from a fresh program).
void ResetGlobals();

// The folder that holds the trainer's program file (tests point it elsewhere).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// A file below the program folder, given with forward slashes.
QString ProgramPath(const QString& relative);

// The program's entry: takes the program folder's one-trainer lock, registers
// the data source, opens gconDB, proves the tables the start needs readable
// and shows the login window. False when any of it failed (reported; no
// window shown).
bool Main();

// The whole run of the program: Main, then the windows' event loop; the
// database connection is closed before the application object goes away.
// Returns the process's exit status.
int Run();

// Closes the windows and the connection and gives up the one-trainer lock.
void Shutdown();

// The columns of the single configuration row (Index 1) of AdminConfig, or of
// AdminDef; a missing row is reported as an error, never read past.
Recordset ConfigurationRow(const QString& columns, const QString& table = "AdminConfig");

// Writes the per-user data source `vesk` for the question database, unless
// its file already holds it as it would be written, and settles what the
// connection opens: a connection string with the same entries, or, where one
// cannot carry them, the data source; where it could not be written either,
// throws DbError naming the file and the system's reason.
// With `DataSourceWrite::Later`, a data source the connection does not go
// through is written by UpdateDataSource, not now.
enum class DataSourceWrite { Now, Later };
void RegisterDataSource(DataSourceWrite when = DataSourceWrite::Now);
// Writes the data source RegisterDataSource left for later, once; nothing
// when none waits.
void UpdateDataSource();
// True while RegisterDataSource left the data source for later.
bool DataSourcePending();
// What the connection opens, as RegisterDataSource settled it.
QString ConnectTarget();
// Opens gconDB as RegisterDataSource settled and refuses a password that does not match the
// database's verifier; throws DbError.
void OpenConnection();
// Reads the tables the login and the window it opens need; throws DbError for
// a file that opens but cannot be read (damaged, another kind, a table gone).
void ProveReadable();

// Help > Contents and Help > Disclaimer of every main window.
void ShowHelpContents();
void ShowDisclaimer();
void ShowHelpTopic(const QString& helpFile, const QString& topic);

// The console program the Exit command starts for a trainer in `programFolder`,
// or an empty text when the trainer does not lie below an "Exam Bay" folder.
QString ConsoleProgramFor(const QString& programFolder);
// Exit of every main window: starts the console when there is one, then ends
// the trainer at once without running any window's close handler.
void ExitToConsole();

}  // namespace Module1
