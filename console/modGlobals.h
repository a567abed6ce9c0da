#pragma once
// The console's installation: its program folder (`Exam Bay`), its settings
// file, the shared data folder and the short-lived connections to its database.

#include "Database.h"

class QWidget;

#include <QString>
#include <QStringList>
#include <QVariant>

namespace modGlobals {

inline constexpr const char* kProgramTitle = "Tolv";
inline constexpr const char* kSettingsFile = "Tolv.conf";
inline constexpr const char* kHelpFile = "quorvane-Tolv-help.chm";
inline constexpr const char* kDatabaseFile = "ExamDetails.mdb";
inline constexpr const char* kDataSubfolder = "QuorVane/TolvSetup";
// Overrides the common application-data folder (a test's own installation).
inline constexpr const char* kCommonAppDataVariable = "TOLV_COMMON_APPDATA";
// The common application-data folder, as the console's setup names it.
inline constexpr int kCommonAppData = 35;

// The folder that holds the console's program file (tests point it elsewhere).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
QString ProgramPath(const QString& relative);

// A value of Tolv.conf, empty when it is not set.
QString Setting(const QString& key);

// Path of a special folder with a trailing "/", or an empty text when it cannot
// be resolved. The one folder the console knows is the common application-data
// folder: the folder holding `Exam Bay`, shared by the machine's users.
QString fGetSpecialFolder(int csidl);
// The data folder, without a trailing "/".
QString GetDataFolder();
QString DatabasePath();

// One operation's connection to ExamDetails.mdb: opened on construction (throws
// DbError), closed when it goes out of scope, so nothing stays open between events.
class ExamDb : public Connection {
public:
    ExamDb();
};

// Opens and closes a connection once; false after reporting the failure.
bool CheckDatabase();

// One console per installation: a second one would rebuild the exam list under
// the first. The lock lies where the user can write, never in `Exam Bay`,
// which a machine-wide install keeps read-only: in the data folder, else in
// the user's runtime folder under a name keyed by the data folder. Held until
// ReleaseInstanceLock or the end of the process; a lock left by a process that
// is gone is taken over. False, after telling the user, only when another
// console holds it; with nowhere to put it the console runs without one.
inline constexpr const char* kInstanceLockFile = "Tolv.lock";
QStringList InstanceLockPaths();
bool TakeInstanceLock();
void ReleaseInstanceLock();

// The folder downloaded setup programs are kept in.
QString DownloadFolder();
// At start: removes the partial files ("<name>.part") of downloads that ended
// with their console, killed or cut off; one a running console still writes
// (it holds it under its lock) stays. A download resumes within the run
// that began it only, so nothing else would ever take them up.
void RemoveAbandonedDownloads();

// What the console does before its window: its instance lock taken, the
// partial downloads of consoles that ended removed, the database checked.
// False, after telling the user why, when the console cannot run.
bool Start();

// --- Texts of the download dialog -------------------------------------------

// Shortens text from the middle ("start...end") until it fits the control's
// width in the font of the control's window; 11 characters or fewer stay whole.
QString FitText(const QWidget& control, const QString& text);
// An amount of bytes as "n bytes", "n KB", "n.n MB" or "n.n GB"; fmt overrides
// the KB/MB/GB number format ("#" optional digit, "0" required digit, ".").
QString FormatBytes(double value, const QString& fmt = QString());
QString FormatTime(double seconds);
// Free bytes on the file system that holds path (or its nearest existing
// folder); 0 when unknown.
double GetDiskFreeBytes(const QString& path);
QString AddBackslash(const QString& path);
// The part after the last separator ("/" for URLs and paths here) when
// filePart, else up to and including it; text unchanged without a separator.
QString GetPathPart(const QString& text, bool filePart, bool urlStyle);
// A number in a custom number format of "#", "0" and one ".".
QString FormatNumber(double value, const QString& fmt);

}  // namespace modGlobals
