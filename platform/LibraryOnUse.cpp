#include "LibraryOnUse.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>
#include <dlfcn.h>

namespace LibraryOnUse {
namespace {

struct Loaded {
    QString folder;  // empty: the program file's folder
    QHash<QString, QObject*> plugins;   // by path
    QHash<QByteArray, void*> libraries;  // by soname
};

Loaded& loaded()
{
    static Loaded s;
    return s;
}

QString dlError(const char* soname)
{
    const char* why = ::dlerror();
    return why ? QString::fromLocal8Bit(why) : QStringLiteral("%1 cannot be loaded").arg(QLatin1String(soname));
}

}  // namespace

QString PluginFolder()
{
    return loaded().folder.isEmpty() ? QCoreApplication::applicationDirPath() : loaded().folder;
}

void SetPluginFolder(const QString& folder)
{
    loaded().folder = folder;
}

QObject* Plugin(const QString& file, QString& error)
{
    const QString path = QDir(PluginFolder()).filePath(file);
    QObject*& root = loaded().plugins[path];
    if (root)
        return root;
    // The loader is never deleted: deleting the last one of a library unloads it.
    auto* loader = new QPluginLoader(path, QCoreApplication::instance());
    root = loader->instance();
    if (!root) {
        // The loader's own words for a missing file do not name it.
        error = QFileInfo::exists(path) ? loader->errorString()
                                        : QStringLiteral("%1 is missing.").arg(QDir::toNativeSeparators(path));
        loader->deleteLater();
    }
    return root;
}

void* Function(const char* soname, const char* name, QString& error)
{
    void*& library = loaded().libraries[QByteArray(soname)];
    if (!library) {
        // Local: its names stay out of the way of every other library's.
        library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            error = dlError(soname);
            return nullptr;
        }
    }
    void* function = ::dlsym(library, name);
    if (!function)
        error = dlError(soname);
    return function;
}

void Refuse(const QString& what, const QString& error, const QString& title)
{
    MsgBox(what + "\n\n" + error, vbExclamation, title);
}

}  // namespace LibraryOnUse
