#pragma once
// Libraries a feature loads the first time it is used instead of the program
// at its start: the trainer's own plugins in its program folder (the browser
// engine, the printer, the network) and system libraries known by their
// soname (the help reader). A start that never uses the feature pays nothing
// for it, and a library that cannot be loaded refuses that feature only, with
// a message naming the library. What is loaded stays loaded for the rest of
// the run: whatever it made is its code. A failed load is tried again at the
// next use.

#include <QObject>
#include <QString>

namespace LibraryOnUse {

// Where the program's plugins are looked for: the program file's folder unless
// a test set another (an empty text restores it).
QString PluginFolder();
void SetPluginFolder(const QString& folder);

// The root object of plugin `file` of the plugin folder; null while it cannot
// be loaded, with the loader's reason (which names the file, or the library it
// lacks) in `error`.
QObject* Plugin(const QString& file, QString& error);

// As above, as `Interface`; a file that is not such a plugin is refused too.
template <class Interface>
Interface* Plugin(const QString& file, QString& error)
{
    QObject* root = Plugin(file, error);
    auto* plugin = qobject_cast<Interface*>(root);
    if (root && !plugin)
        error = QStringLiteral("%1 is not the plugin the program expects.").arg(file);
    return plugin;
}

// Function `name` of system library `soname` (such as "libchm.so.1"); null,
// with the loader's reason in `error`, while either cannot be had.
void* Function(const char* soname, const char* name, QString& error);

// Tells the user that `feature` is refused because its library could not be
// loaded: `what` is the sentence saying so, `error` the loader's reason.
void Refuse(const QString& what, const QString& error, const QString& title);

}  // namespace LibraryOnUse
