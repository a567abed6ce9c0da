/*
 * Holds one process-wide folder that file paths are built on, falling back to the executable's
 * folder while none, or an empty one, is set.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace AppFolder {
namespace {

QString& chosen()
{
    static QString folder;
    return folder;
}

}  // namespace

QString Path()
{
    if (!chosen().isEmpty())
        return chosen();
    return QCoreApplication::applicationDirPath();
}

void Set(const QString& folder)
{
    chosen() = QDir::cleanPath(folder);
}

QString File(const QString& relative)
{
    return Path() + '/' + relative;
}

}  // namespace AppFolder
