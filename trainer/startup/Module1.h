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

// The program's entry: registers the data source, opens gconDB and shows the
// login window. False when the connection failed (reported; no window shown).
bool Main();

// The columns of the single configuration row (Index 1) of AdminConfig, or of
// AdminDef; a missing row is reported as an error, never read past.
Recordset ConfigurationRow(const QString& columns, const QString& table = "AdminConfig");

// Writes the per-user data source `vesk` for the question database.
void RegisterDataSource();
// Opens gconDB through the data source; throws DbError.
void OpenConnection();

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
