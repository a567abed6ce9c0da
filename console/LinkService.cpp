/*
 * Keeps the one link service of the process. LinkService::current creates the desktop version on
 * first use unless install has already put another in place. isWebAddress stands apart: openUrl
 * does not call it, so the caller must test an address first.
 */
#include "LinkService.h"

#include <QDesktopServices>
#include <QNetworkInformation>

namespace {

class DesktopLinks : public LinkService {
public:
    bool isOnline() override
    {
        // Without a network backend the state is unknown, and unknown counts as online.
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            return true;
        const QNetworkInformation* info = QNetworkInformation::instance();
        if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
            return true;
        const auto r = info->reachability();
        return r != QNetworkInformation::Reachability::Disconnected;
    }

    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

std::unique_ptr<LinkService>& store()
{
    static std::unique_ptr<LinkService> s;
    return s;
}

}  // namespace

LinkService& LinkService::current()
{
    auto& s = store();
    if (!s)
        s = std::make_unique<DesktopLinks>();
    return *s;
}

void LinkService::install(std::unique_ptr<LinkService> service)
{
    // Destroys the service held before, so references obtained from current() end here. Installing
    // null makes the next current() create the desktop version again.
    store() = std::move(service);
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}
