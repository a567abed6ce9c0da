#pragma once
// The browser views of the HTML flash card and the Flash player, made by the
// engine plugin (WebViewPlugin). The plugin is loaded from the program's folder
// the first time one of these windows opens; without it the trainer still runs,
// and only those two windows are refused with a message.

#include <QString>

class QUrl;
class QWidget;
class WebViewPlugin;

class WebViews {
public:
    // The plugin's file name, looked for in the folder of the program file.
    static constexpr const char* kPluginFile = "tessaro-webview.so";

    // Loads the plugin once; null while it cannot be loaded (each call tries again).
    static WebViewPlugin* Plugin();
    // As Plugin(), but a failure is shown to the user in a box titled `title`.
    static bool Ready(const QString& title);
    // Why the last load failed.
    static QString LoadError();

    // Where the plugin is looked for: the program file's folder unless a test
    // set another (an empty text restores it).
    static QString PluginFolder();
    static void SetPluginFolder(const QString& folder);

    // A browser view made by the plugin and placed as control `name` (twips);
    // without the plugin an empty area of the same place.
    static QWidget* Make(QWidget* parent, const QString& name, int left, int top, int width, int height,
                         bool localPagesOnly);
    static void SetUrl(QWidget* view, const QUrl& url);
    static QUrl Url(const QWidget* view);
};
