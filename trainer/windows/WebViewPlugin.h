#pragma once
// What the trainer asks of the browser engine: a view to embed in a window,
// pointed at a page. The engine lives in a plugin library beside the program,
// loaded when the first window that needs it opens (WebViews), so that a start
// that never shows a page does not pay for loading the engine.

#include <QtPlugin>

class QUrl;
class QWidget;

class WebViewPlugin {
public:
    virtual ~WebViewPlugin() = default;

    // A browser view inside `parent`. With `localPagesOnly` a page from a
    // local file may read other local files (a movie beside its player) and
    // nothing remote.
    virtual QWidget* CreateView(QWidget* parent, bool localPagesOnly) = 0;
    virtual void SetUrl(QWidget* view, const QUrl& url) = 0;
    virtual QUrl Url(const QWidget* view) const = 0;
};

#define TESSARO_WEBVIEW_PLUGIN_IID "net.tessaro.trainer.WebViewPlugin/1.0"
Q_DECLARE_INTERFACE(WebViewPlugin, TESSARO_WEBVIEW_PLUGIN_IID)
