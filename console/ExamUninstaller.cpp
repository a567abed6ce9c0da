#include "ExamUninstaller.h"

#include "MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace ExamUninstaller {

int Run(const QString& programFile)
{
    const QFileInfo program(programFile);
    const QFileInfo folder(program.absolutePath());
    const QFileInfo bay(folder.absolutePath());
    // A folder reached through a link, or one that is not an exam folder of the
    // bay (the bay itself, the root, a copy elsewhere), is never removed.
    if (folder.isSymLink() || bay.fileName() != QLatin1String(kBayName) || !folder.isDir()) {
        ReportError(EPERM, "Only an exam folder inside " + QString(kBayName) + " can be removed: " +
                               folder.absoluteFilePath(),
                    kTitle);
        return 1;
    }
    const QString prompt =
        "Remove the practice exam " + folder.fileName() + " and its saved results from this computer?";
    if (MsgBox(prompt, vbYesNo | vbQuestion, kTitle) != vbYes)
        return 0;
    if (!QDir(folder.absoluteFilePath()).removeRecursively()) {
        ReportError(EIO, QString::fromLocal8Bit(std::strerror(EIO)) + ": " + folder.absoluteFilePath(), kTitle);
        return 1;
    }
    return 0;
}

}  // namespace ExamUninstaller
