#include "Help.h"

#include "HelpWindow.h"
#include "LibraryOnUse.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Shows help in the one help window of the program, created at the first
// request that finds its file and topic.
class WindowHelp : public HelpService {
public:
    ~WindowHelp() override
    {
        // Without an application object Qt can no longer take a window down
        // safely; the process is ending then anyway.
        if (m_window && QCoreApplication::instance())
            delete m_window.data();
    }

    void showContents(const QString& chmPath) override { present(chmPath, QString()); }

    void showTopic(const QString& chmPath, const QString& topic) override
    {
        if (!topic.trimmed().isEmpty())
            present(chmPath, topic);
    }

private:
    void present(const QString& chmPath, const QString& topic)
    {
        QString error;
        if (!ChmFile::LibraryReady(error)) {
            LibraryOnUse::Refuse("The help reader library could not be loaded, so the help cannot be shown.", error,
                                 HelpWindow::defaultTitle());
            return;
        }
        std::unique_ptr<HelpWindow> fresh;
        HelpWindow* window = m_window.data();
        if (!window) {
            fresh = std::make_unique<HelpWindow>();
            window = fresh.get();
        }
        if (!window->openFile(chmPath, topic))
            return;
        if (fresh) {
            m_window = fresh.release();
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_window.data(), &QObject::deleteLater);
        }
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
    }

    QPointer<HelpWindow> m_window;
};

std::unique_ptr<HelpService>& store()
{
    static std::unique_ptr<HelpService> s;
    return s;
}

}  // namespace

HelpService& HelpService::current()
{
    auto& s = store();
    if (!s)
        s = std::make_unique<WindowHelp>();
    return *s;
}

void HelpService::install(std::unique_ptr<HelpService> service)
{
    store() = std::move(service);
}
