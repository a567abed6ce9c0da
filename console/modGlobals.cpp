/*
 * Resolves the console's folders and settings, guards its start and formats the texts of the
 * download dialog. The paths build on each other: the program folder gives the settings file and,
 * unless the environment variable names another place, its parent leads to the data folder and
 * from there to the database. Start takes the instance lock before anything else, so a second
 * console stops before it touches downloads or the database. The number and text helpers at the
 * end keep no state.
 */
#include "modGlobals.h"

#include "AppFolder.h"
#include "DurableFile.h"
#include "InstanceLock.h"
#include "MessageBox.h"
#include "OdbcDataSource.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStorageInfo>
#include <QWidget>
#include <cmath>
#include <QSettings>
#include <atomic>

namespace modGlobals {
namespace {

QString connectionName()
{
    // Counts up from 1, giving ExamDetails1, ExamDetails2 and so on; being atomic, it never hands
    // the same number to two threads.
    static std::atomic<int> serial{0};
    return QStringLiteral("ExamDetails%1").arg(++serial);
}

}  // namespace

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
        // Treated as a file name, the program folder yields its parent: "/opt/Exam Bay" gives
        // "/opt". This relies on a path without a trailing slash, which AppFolder::Set ensures by
        // cleaning it.
        const QFileInfo program(ProgramFolder());
        folder = program.absolutePath();
    }
    if (folder.isEmpty())
        return QString();
    folder = QDir::cleanPath(folder);
    // cleanPath strips a trailing slash except from the root itself, which must not get a second
    // one.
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
        // SQLite can open a file without reading it, so a real query is needed to show that the
        // database and its table are usable.
        db.Scalar("SELECT count(*) FROM ExamInfo");
    } catch (const DbError& e) {
        ReportError(e.number, e.description);
        return false;
    }
    return true;
}

QStringList InstanceLockPaths()
{
    // Keyed by the data folder: the consoles that share it rebuild the same lists.
    const QString data = QDir::cleanPath(QFileInfo(GetDataFolder()).absoluteFilePath());
    // Cleaning the path first gives "/srv/a/../data" and "/srv/data" the same key. The 16 hex
    // digits keep the file name short and free of slashes.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(data.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    QStringList paths{data + '/' + kInstanceLockFile};
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        paths << runtime + "/Tolv-" + key + ".lock";
    return paths;
}

bool TakeInstanceLock()
{
    return InstanceLock::TakeFirstPossible(InstanceLockPaths(), "Tolvern Console is already running.");
}

void ReleaseInstanceLock()
{
    InstanceLock::Release();
}

QString DownloadFolder()
{
    return ProgramPath("Download");
}

void RemoveAbandonedDownloads()
{
    const QDir folder(DownloadFolder());
    for (const QString& name : folder.entryList({"*.part"}, QDir::Files | QDir::Hidden | QDir::System)) {
        // Declared inside the loop, so each file gets a lock of its own that is still in scope
        // while that file is removed.
        DurableFile::Lock lock;
        if (DurableFile::TakeAbandoned(folder.filePath(name), lock))
            QFile::remove(folder.filePath(name));
    }
}

bool Start()
{
    if (!TakeInstanceLock())
        return false;
    RemoveAbandonedDownloads();
    return CheckDatabase();
}

QString FitText(const QWidget& control, const QString& text)
{
    const QWidget* window = control.window();
    const QFontMetrics metrics(window ? window->font() : control.font());
    const int w = control.width();
    QString fitted = text;
    int m = metrics.horizontalAdvance(fitted);
    // Characters kept at each end. A text of 12 starts with 4, giving 4 + 3 + 4 = 11 characters;
    // one of 11 starts with 3 and never enters the loop.
    int d = int(text.size()) / 2 - 2;
    // The last cut tried keeps 4 characters at each end, so in a very narrow control the result
    // can still be wider than the control.
    while (m > w && d > 3) {
        fitted = text.left(d) + "..." + text.right(d);
        m = metrics.horizontalAdvance(fitted);
        --d;
    }
    return fitted;
}

QString FormatNumber(double value, const QString& fmt)
{
    const int point = fmt.indexOf('.');
    const QString whole = point < 0 ? fmt : fmt.left(point);
    const QString part = point < 0 ? QString() : fmt.mid(point + 1);
    const int decimals = int(part.size());
    // Only the zeros before the point set a minimum length, so "###0" and "0" format alike.
    const int required = int(whole.count('0'));
    // Halves go away from zero, as the number formats round.
    const double scale = std::pow(10.0, decimals);
    // Works on the absolute value so that negative halves also move away from zero: 0.25 with
    // "0.0" becomes 2.5, then 3, then 0.3. The sign is put back at the end.
    const double rounded = std::floor(std::fabs(value) * scale + 0.5) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    QString integer = point < 0 ? text : text.section('.', 0, 0);
    const QString fraction = decimals > 0 ? text.section('.', 1, 1) : QString();
    // Without a required digit a zero whole part disappears: 0.5 with "#.0" gives ".5".
    if (integer == "0" && required == 0)
        integer.clear();
    while (integer.size() < required)
        integer.prepend('0');
    QString out = integer;
    if (point >= 0)
        out += '.' + fraction;
    // A value that rounds to zero loses its sign: -0.04 with "0.0" gives "0.0", not "-0.0".
    return (value < 0 && rounded != 0 ? "-" : "") + out;
}

QString FormatBytes(double value, const QString& fmt)
{
    // The default KB format has no decimals, so 1536 bytes, or 1.5 KB, show as "2 KB", while
    // 1572864 bytes show as "1.5 MB".
    constexpr double kKilo = 1024.0, kMega = 1048576.0, kGiga = 1073741824.0;
    if (value >= 0 && value <= 1023)
        return QString::number(value, 'g', 15) + " bytes";
    if (value >= kKilo && value <= 1048575)
        return FormatNumber(value / kKilo, fmt.isEmpty() ? "###0" : fmt) + " KB";
    if (value >= kMega && value <= 1073741823)
        return FormatNumber(value / kMega, fmt.isEmpty() ? "###0.0" : fmt) + " MB";
    if (value > 1073741823)
        return FormatNumber(value / kGiga, fmt.isEmpty() ? "###0.0" : fmt) + " GB";
    return QString();
}

// Shows the largest fitting unit and the next smaller one: 45 gives "45 sec", 125 gives "2 min 5
// sec" and 3725 gives "1 hr 2 min".
QString FormatTime(double t)
{
    auto halfEven = [](double v) { return std::nearbyint(v); };  // the default rounding mode: halves to even
    if (t >= 0 && t <= 59)
        return QString::number(std::floor(t + 0.5), 'f', 0) + " sec";
    if (t >= 60 && t <= 3599)
        return FormatNumber(std::floor(t / 60), "#0") + " min " +
               QString::number(std::fmod(halfEven(t), 60.0), 'f', 0) + " sec";
    return FormatNumber(std::floor(t / 3600), "#0") + " hr " +
           QString::number(std::fmod(halfEven(t / 60), 60.0), 'f', 0) + " min";
}

double GetDiskFreeBytes(const QString& path)
{
    QFileInfo at(path);
    // Climbs to the nearest existing folder, since the path may name something not created yet.
    // The root is its own parent, which ends the climb.
    while (!at.exists() && !at.absolutePath().isEmpty() && at.absoluteFilePath() != at.absolutePath())
        at = QFileInfo(at.absolutePath());
    const QStorageInfo storage(at.absoluteFilePath());
    return storage.isValid() ? double(storage.bytesAvailable()) : 0.0;
}

QString AddBackslash(const QString& path)
{
    return path.endsWith('/') ? path : path + '/';
}

QString GetPathPart(const QString& text, bool filePart, bool urlStyle)
{
    Q_UNUSED(urlStyle);  // paths and URLs both separate with "/" here
    const int at = text.lastIndexOf('/');
    if (at < 0)
        return text;
    // The two parts join up to the whole text again: "a/b/setup.exe" splits into "a/b/" and
    // "setup.exe".
    return filePart ? text.mid(at + 1) : text.left(at + 1);
}

}  // namespace modGlobals
