#include "WebViews.h"

#include "Controls.h"
#include "LibraryOnUse.h"
#include "WebEngineSetup.h"
#include "WebViewPlugin.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace {

struct LoaderState {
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
    return LibraryOnUse::PluginFolder();
}

void WebViews::SetPluginFolder(const QString& folder)
{
    LibraryOnUse::SetPluginFolder(folder);
}

WebViewPlugin* WebViews::Plugin()
{
    LoaderState& s = state();
    if (s.plugin)
        return s.plugin;
    // The engine's library checks for the shared context as it loads, and
    // reads its switches with its first view: both are settled here, at the
    // first page window, so that a start without one pays for neither (nor
    // a page window refused for want of the plugin).
    if (QFileInfo::exists(QDir(PluginFolder()).filePath(kPluginFile))) {
        WebEngineSetup::Prepare();
        WebEngineSetup::ShareContexts();
    }
    s.plugin = LibraryOnUse::Plugin<WebViewPlugin>(kPluginFile, s.error);
    return s.plugin;
}

bool WebViews::Ready(const QString& title)
{
    if (Plugin())
        return true;
    LibraryOnUse::Refuse("The web browser component of the trainer could not be loaded, so this window cannot be "
                         "shown. Reinstalling the exam restores it.",
                         LoadError(), title);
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
