#pragma once
// The network library's side of PostPlugin: the only code of the trainer that
// links it.

#include "PostPlugin.h"

#include <QObject>

class NetworkPost : public QObject, public PostPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSARO_POST_PLUGIN_IID)
    Q_INTERFACES(PostPlugin)
public:
    QObject* Post(const QUrl& url, const QByteArray& contentType, const QByteArray& body, int timeoutMs,
                  Done done) override;
};
