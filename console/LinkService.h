#pragma once
// The desktop's side of the console's links: whether the machine is online and
// opening a web address in the user's browser. Tests install a scripted one.

#include <QList>
#include <QUrl>
#include <memory>

class LinkService {
public:
    virtual ~LinkService() = default;
    // False only when the desktop knows the machine is offline.
    virtual bool isOnline() = 0;
    virtual void openUrl(const QUrl& url) = 0;

    static LinkService& current();
    static void install(std::unique_ptr<LinkService> service);
};

// Test double: answers `online` and records the addresses it was asked to open.
class ScriptedLinks : public LinkService {
public:
    bool isOnline() override { ++onlineQueries; return online; }
    void openUrl(const QUrl& url) override { opened << url; }

    bool online = true;
    int onlineQueries = 0;
    QList<QUrl> opened;
};

// Only web addresses are handed to the desktop: a shortcut file could name any
// program or file through another scheme.
bool isWebAddress(const QUrl& url);
