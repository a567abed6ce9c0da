#include "WebViews.h"

#include "Controls.h"
#include "MessageBox.h"
#include "WebEngineSetup.h"
#include "WebViewPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QUrl>
#include <QWidget>

namespace {

struct LoaderState {
    QString folder;  // empty: the program file's folder
    WebViewPlugin* plugin = nullptr;
    QString error;
};

LoaderState& state()
{
    static LoaderState s;
    return s;
}

}  // namespace

QString WebViews::PluginFolder()
{
    return state().folder.isEmpty() ? QCoreApplication::applicationDirPath() : state().folder;
}

void WebViews::SetPluginFolder(const QString& folder)
{
    state().folder = folder;
}

WebViewPlugin* WebViews::Plugin()
{
    LoaderState& s = state();
    if (s.plugin)
        return s.plugin;
    const QString path = QDir(PluginFolder()).filePath(kPluginFile);
    // The engine's library checks for the shared context as it loads, and
    // reads its switches with its first view: both are settled here, at the
    // first page window, so that a start without one pays for neither (nor
    // a page window refused for want of the plugin).
    if (QFileInfo::exists(path)) {
        WebEngineSetup::Prepare();
        WebEngineSetup::ShareContexts();
    }
    // The loader stays loaded for the rest of the run: the views it made are
    // its code, and unloading it under them would crash.
    auto* loader = new QPluginLoader(path, QCoreApplication::instance());
    QObject* instance = loader->instance();
    s.plugin = qobject_cast<WebViewPlugin*>(instance);
    if (!s.plugin) {
        s.error = instance ? QStringLiteral("%1 is not the trainer's browser component.").arg(path)
                           : loader->errorString();
        loader->deleteLater();
    }
    return s.plugin;
}

bool WebViews::Ready(const QString& title)
{
    if (Plugin())
        return true;
    MsgBox("The web browser component of the trainer could not be loaded, so this window cannot be shown. "
           "Reinstalling the exam restores it.\n\n" + LoadError(),
           vbExclamation, title);
    return false;
}

QString WebViews::LoadError()
{
    return state().error;
}

QWidget* WebViews::Make(QWidget* parent, const QString& name, int left, int top, int width, int height,
                        bool localPagesOnly)
{
    WebViewPlugin* plugin = Plugin();
    QWidget* view = plugin ? plugin->CreateView(parent, localPagesOnly) : new QWidget(parent);
    Controls::declare(view, name);
    Twips::setGeometry(view, left, top, width, height);
    return view;
}

void WebViews::SetUrl(QWidget* view, const QUrl& url)
{
    if (WebViewPlugin* plugin = state().plugin)
        plugin->SetUrl(view, url);
}

QUrl WebViews::Url(const QWidget* view)
{
    if (WebViewPlugin* plugin = state().plugin)
        return plugin->Url(view);
    return {};
}
