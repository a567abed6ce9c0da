/*
 * Turns exam folders into "key# value" lines and such lines back into rows. ScanLines writes one
 * group of lines for each folder that isExamFolder accepts, WriteDataFile stores them, and
 * ReadRows rebuilds the groups, each opened by its "Exam Name" line. The writer and the reader
 * share no state, only the key words and kLineEnd, so a change to either must be made on both
 * sides. Values keep the blank after "#" until GetExamTitle or GetFolderPart trims it.
 */
#include "ExamScan.h"

#include "DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace ExamScan {
namespace {

constexpr int kShortTitle = 20;

bool isHidden(const QString& name)
{
    return name.startsWith('.');
}

// Folders of the console's own that never hold an exam.
bool isSkipped(const QString& programFolder, const QFileInfo& folder)
{
    static const QStringList kOwn = {"Download", "Support", "User"};
    for (const QString& own : kOwn) {
        // Trimmed and compared without regard to case, so "support " is skipped like "Support".
        if (folder.fileName().trimmed().compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    Q_UNUSED(programFolder);
    return folder.absoluteFilePath().contains(QLatin1String("Kaskelbrook"));
}

QFileInfoList filesByName(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

bool isProgram(const QFileInfo& f)
{
    return !isHidden(f.fileName()) && f.isFile() && f.isExecutable();
}

bool hasExamName(const QString& name)
{
    const int open = name.indexOf('(');
    // Needs a number before the first "(" and at least one character of title. "70-210(Win)"
    // passes; "70-210()" fails, as its last "(" stands at 6 and the size less 2 is 6.
    return open > 0 && name.endsWith(')') && name.lastIndexOf('(') < name.size() - 2;
}

}  // namespace

bool isExamFolder(const QString& programFolder, const QString& folderName)
{
    const QFileInfo folder(programFolder + '/' + folderName);
    // isDir follows links, so the separate isSymLink test is what turns a linked folder away.
    if (isHidden(folderName) || !folder.isDir() || folder.isSymLink() || isSkipped(programFolder, folder)
        || !hasExamName(folderName))
        return false;
    // The exam is there while its folder holds its program file: an
    // uninstaller that is gone or cannot run does not make it vanish from the
    // list, where Uninstall then tells what is wrong with it.
    int programs = 0;
    bool home = false;
    for (const QFileInfo& f : filesByName(folder.absoluteFilePath())) {
        // The uninstaller is normally executable too; counted here, it would make two programs and
        // drop the folder from the list.
        if (f.fileName() != QLatin1String(kUninstaller) && isProgram(f))
            ++programs;
        if (f.fileName() == QLatin1String(kHomeLink) && f.isFile())
            home = true;
    }
    // Exactly one program is required, because a row has room for one installer path and ReadRows
    // would keep only the first.
    return programs == 1 && home;
}

QStringList ScanLines(const QString& programFolder)
{
    QStringList lines;
    const QFileInfoList folders =
        QDir(programFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& folder : folders) {
        if (!isExamFolder(programFolder, folder.fileName()))
            continue;
        lines << "Exam Name# " + folder.fileName();
        const QString prefix = folder.absoluteFilePath() + '/';
        const QFileInfoList files = filesByName(folder.absoluteFilePath());
        // Program files first, then the link, each in name order.
        for (const QFileInfo& f : files) {
            // Being a file is enough here, so an uninstaller that cannot run still gets its line.
            // The name is tested before isProgram, which would otherwise label it as the
            // installer.
            if (f.fileName() == QLatin1String(kUninstaller) && f.isFile())
                lines << "Un# " + prefix + f.fileName();
            else if (isProgram(f))
                lines << "Installer# " + prefix + f.fileName();
        }
        for (const QFileInfo& f : files) {
            if (f.fileName() == QLatin1String(kHomeLink))
                lines << "Link# " + prefix + f.fileName();
        }
    }
    return lines;
}

std::optional<FileError> WriteDataFile(const QString& path, const QStringList& lines)
{
    // The file opens with an empty line. ReadRows passes over it, since it has no key and no group
    // is open yet.
    QByteArray text = kLineEnd;
    for (const QString& line : lines)
        text += line.toUtf8() + kLineEnd;
    // Whole or not at all: a full disk leaves the file of the last start.
    if (const auto fault = DurableFile::Write(path, text))
        return FileError{fault->number, fault->description};
    return std::nullopt;
}

QList<ExamRow> ReadRows(const QString& text)
{
    QList<ExamRow> rows;
    std::optional<ExamRow> current;
    int items = 0;
    // Closes the open group: keeps it if complete, drops it otherwise. It runs before each new
    // group and once after the last line, without which the last folder would be lost.
    auto finish = [&] {
        // A folder without its uninstaller names the one it should hold, so
        // that Uninstall reports it missing.
        if (current && items == 3 && current->uninstaller.isNull() && !current->installer.isNull()
            && !current->home.isNull()) {
            // GetFolderPart trims its result, so the blank is put back to match the other values:
            // " /bay/70-210(Win)/exam" gives " /bay/70-210(Win)/uninst".
            current->uninstaller = ' ' + GetFolderPart(current->installer) + kUninstaller;
            ++items;
        }
        // The four items are the name, installer, uninstaller and link.
        if (current && items == 4)
            rows << *current;
        current.reset();
        items = 0;
    };
    for (const QString& line : text.split(kLineEnd)) {
        const QString key = GetLineKey(line);
        // Only the key is searched, so a folder whose name holds "Link" or "Installer" cannot be
        // taken for another kind of line. The isNull tests below let the first line of a kind win;
        // a repeated one is neither stored nor counted.
        if (key.contains(QLatin1String("Exam Name"))) {
            finish();
            current = ExamRow{GetExamNum(line), GetExamTitle(line), {}, {}, {}};
            items = 1;
        } else if (!current) {
            continue;
        } else if (key.contains(QLatin1String("Installer")) && current->installer.isNull()) {
            current->installer = GetLineValue(line);
            ++items;
        } else if (key.contains(QLatin1String("Un")) && current->uninstaller.isNull()) {
            current->uninstaller = GetLineValue(line);
            ++items;
        } else if (key.contains(QLatin1String("Link")) && current->home.isNull()) {
            current->home = GetLineValue(line);
            ++items;
        }
    }
    finish();
    return rows;
}

QString GetLineKey(const QString& line)
{
    const int at = line.indexOf('#');
    return at < 0 ? QString() : line.left(at);
}

QString GetLineValue(const QString& line)
{
    // A folder's name may hold "#" itself (C#): only the first one is the separator.
    const int at = line.indexOf('#');
    return at < 0 ? QString() : line.mid(at + 1);
}

// Stops at the first "(" and keeps the leading blank: "Exam Name# 70-210(Win)" gives " 70-210".
// Without a "(" the whole value is returned.
QString GetExamNum(const QString& line)
{
    const QString value = GetLineValue(line);
    const int open = value.indexOf('(');
    return open < 0 ? value : value.left(open);
}

QString GetExamTitle(const QString& line)
{
    const QString value = GetLineValue(line);
    if (value.isEmpty())
        return QString();
    // The title starts after the last "(", while the number ends at the first: "70(a)(b)" gives
    // number 70 and title b. The value's last character is dropped as the closing bracket, so "
    // 70-210(Win)", 12 long with from at 8, yields 3 characters, "Win".
    const int from = value.lastIndexOf('(') + 1;
    return value.mid(from, value.size() - 1 - from).trimmed();
}

QString GetDisplayTitle(const QString& title)
{
    // The limit counts the title alone, before the suffix is added.
    if (!title.isEmpty() && title.size() <= kShortTitle)
        return title + " Tessaro Trainer";
    return title + " Tessaro T";
}

QString GetFolderPart(const QString& path)
{
    const int at = path.lastIndexOf('/');
    return at < 0 ? QString() : path.left(at + 1).trimmed();
}

}  // namespace ExamScan
