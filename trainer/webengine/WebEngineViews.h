#pragma once
// The browser engine's side of WebViewPlugin: the only code of the trainer
// that links the engine.

#include "WebViewPlugin.h"

#include <QObject>

class WebEngineViews : public QObject, public WebViewPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSARO_WEBVIEW_PLUGIN_IID)
    Q_INTERFACES(WebViewPlugin)
public:
    QWidget* CreateView(QWidget* parent, bool localPagesOnly) override;
    void SetUrl(QWidget* view, const QUrl& url) override;
    QUrl Url(const QWidget* view) const override;
};
