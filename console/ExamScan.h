#pragma once
// Finding the installed exams: the folders of `Exam Bay` named
// "<number>(<title>)" that hold one program file and `Home.url`, and normally
// the uninstaller `uninst`. The scan writes them into the scan file DataFile.txt, whose
// lines "<key># <value>" (the value is all that follows the first "#") are
// read back into one row per exam folder.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ExamScan {

inline constexpr const char* kUninstaller = "uninst";
inline constexpr const char* kHomeLink = "Home.url";
inline constexpr const char* kDataFile = "User/DataFile.txt";
inline constexpr const char* kLineEnd = "\r\n";

// What one exam folder gave the scan file; every value keeps the blank that
// follows "#" in front of it, as the table ExamInfo stores it.
struct ExamRow {
    QString examNum;
    QString examTitle;
    QString installer;
    QString uninstaller;
    QString home;
};

// A fault writing the scan file: an error number and its description.
struct FileError {
    int number = 0;
    QString description;
};

// The scan-file lines of every exam folder of `programFolder`, in name order,
// without the first (empty) line.
QStringList ScanLines(const QString& programFolder);
// True when the folder is an exam folder that the scan lists.
bool isExamFolder(const QString& programFolder, const QString& folderName);

// Writes the whole scan file, an empty line then ScanLines, in one step: a
// failure leaves the file as it was. Nothing, or the fault.
std::optional<FileError> WriteDataFile(const QString& path, const QStringList& lines);

// The rows of a scan file's text, one per "Exam Name" line whose folder gave all
// four items, or all but the uninstaller (the row then names the `uninst` its
// folder should hold); items of different folders are never combined.
QList<ExamRow> ReadRows(const QString& text);

QString GetLineKey(const QString& line);
QString GetLineValue(const QString& line);
QString GetExamNum(const QString& line);
QString GetExamTitle(const QString& line);
// The title a list row shows: up to 20 characters with " Tessaro Trainer", longer
// (or empty) with " Tessaro T".
QString GetDisplayTitle(const QString& title);
// The path up to and including its last "/", trimmed; empty without a "/".
QString GetFolderPart(const QString& path);

}  // namespace ExamScan
