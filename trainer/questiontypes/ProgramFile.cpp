#include "ProgramFile.h"

#include "Module1.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ProgramFile {

namespace {

bool IsAbsolute(const QString& path)
{
    // A drive letter ("C:") counts as absolute too, as the bank was written on Windows.
    return path.startsWith(QLatin1Char('/')) || (path.size() >= 2 && path.at(1) == QLatin1Char(':'));
}

// The entry of `dir` named `name` in any letter case; the exact name first.
QString Entry(const QDir& dir, const QString& name)
{
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

}  // namespace

QString Find(const QString& stored)
{
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.trimmed().isEmpty() || IsAbsolute(path))
        return {};

    QStringList steps;
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("."))
            continue;
        if (step == QLatin1String("..")) {
            if (steps.isEmpty())
                return {};  // out of the program folder
            steps.removeLast();
            continue;
        }
        steps << step;
    }
    if (steps.isEmpty())
        return {};

    QDir dir(Module1::ProgramFolder());
    for (int i = 0; i < steps.size(); ++i) {
        const QString name = Entry(dir, steps[i]);
        if (name.isEmpty())
            return {};
        if (i + 1 < steps.size()) {
            if (!dir.cd(name))
                return {};
        } else {
            const QFileInfo file(dir.filePath(name));
            return file.isFile() ? file.filePath() : QString();
        }
    }
    return {};
}

}  // namespace ProgramFile
