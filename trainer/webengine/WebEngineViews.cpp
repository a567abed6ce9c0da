/*
 * Creates browser widgets and passes addresses to and from them, handling them as plain QWidget
 * pointers so that callers need no engine types.
 */
#include "WebEngineViews.h"

#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

QWidget* WebEngineViews::CreateView(QWidget* parent, bool localPagesOnly)
{
    auto* view = new QWebEngineView(parent);
    if (localPagesOnly) {
        QWebEngineSettings* settings = view->settings();
        // Local pages may load other local files but nothing remote.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    }
    return view;
}

void WebEngineViews::SetUrl(QWidget* view, const QUrl& url)
{
    // A widget that is not a browser view is ignored.
    if (auto* browser = qobject_cast<QWebEngineView*>(view))
        browser->setUrl(url);
}

QUrl WebEngineViews::Url(const QWidget* view) const
{
    if (const auto* browser = qobject_cast<const QWebEngineView*>(view))
        return browser->url();
    // Any other widget, or null, yields an empty QUrl.
    return {};
}
