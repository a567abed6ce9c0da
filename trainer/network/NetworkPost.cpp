#include "NetworkPost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// One post: its reply, aborted when the post is deleted before it ends.
class RunningPost : public QObject {
public:
    RunningPost(QNetworkReply* reply, PostPlugin::Done done) : m_reply(reply)
    {
        connect(reply, &QNetworkReply::finished, this, [this, done = std::move(done)] {
            QNetworkReply* r = m_reply.data();
            if (!r)
                return;
            m_reply.clear();
            r->deleteLater();
            const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool ok = r->error() == QNetworkReply::NoError && status >= 200 && status < 300;
            done(ok, ok ? r->readAll() : QByteArray());
        });
    }

    ~RunningPost() override
    {
        if (QNetworkReply* r = m_reply.data()) {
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
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(timeoutMs);
    return new RunningPost(m_network->post(request, body), std::move(done));
}
