/*
 * Sends one HTTP POST and reports its end through a callback. Post sets up the request and returns
 * an object that holds the network access and the running reply; deleting that object early stops
 * the transfer and the callback is not run.
 */
#include "NetworkPost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// One post, with the network access it went out through (its connections,
// its caches): all of it goes with the post, and a reply still running is
// aborted then.
class RunningPost : public QObject {
public:
    RunningPost(const QNetworkRequest& request, const QByteArray& body, PostPlugin::Done done)
    {
        auto* network = new QNetworkAccessManager(this);
        QNetworkReply* reply = network->post(request, body);
        m_reply = reply;
        connect(reply, &QNetworkReply::finished, this, [this, done = std::move(done)] {
            QNetworkReply* r = m_reply.data();
            if (!r)
                return;
            // Cleared before the callback runs, so a callback that deletes this object finds no
            // reply left to abort.
            m_reply.clear();
            r->deleteLater();
            const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A reply without an HTTP status reads as 0 and counts as failed.
            const bool ok = r->error() == QNetworkReply::NoError && status >= 200 && status < 300;
            done(ok, ok ? r->readAll() : QByteArray());
        });
    }

    ~RunningPost() override
    {
        if (QNetworkReply* r = m_reply.data()) {
            // abort() emits finished, so the connection is cut first.
            r->disconnect(this);
            r->abort();
            r->deleteLater();
        }
    }

private:
    QPointer<QNetworkReply> m_reply;
};

}  // namespace

QObject* NetworkPost::Post(const QUrl& url, const QByteArray& contentType, const QByteArray& body, int timeoutMs,
                           Done done)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(timeoutMs);
    // It has no parent and does not delete itself: the caller owns it.
    return new RunningPost(request, body, std::move(done));
}
