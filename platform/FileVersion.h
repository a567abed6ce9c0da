#pragma once
// A program's version (major, minor, build), the Linux stand-in for the
// version resource of a Windows program file. Each program also embeds it in
// its file as "TESSARO-FILE-VERSION:<major>.<minor>.<build>".

#include <QString>
#include <optional>

struct FileVersion {
    int major = 0;
    int minor = 0;
    int build = 0;

    QString text() const { return QString("%1.%2.%3").arg(major).arg(minor).arg(build); }
    bool operator==(const FileVersion&) const = default;

    // The version this program was built with (set by the program's main()).
    static FileVersion ofThisProgram();
    static void setThisProgram(const FileVersion& v);

    // The version embedded in a program file; nothing when the file is missing
    // or carries no marker.
    static std::optional<FileVersion> readFromFile(const QString& path);
};

