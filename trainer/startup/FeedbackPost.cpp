#include "FeedbackPost.h"

#include "Module1.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

namespace {

constexpr const char* kPath = "/Feedback.php";

QByteArray FormValue(const QString& value)
{
    // A blank becomes "+", everything but letters, digits and "-._~" a percent escape of its UTF-8 bytes.
    QByteArray encoded = value.trimmed().toUtf8().toPercentEncoding(" ");
    encoded.replace(' ', '+');
    return encoded;
}

QString Setting(const char* key)
{
    const QSettings settings(Module1::ProgramPath(Module1::kSettingsFile), QSettings::IniFormat);
    return settings.value(key).toString().trimmed();
}

}  // namespace

FeedbackPost::FeedbackPost(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

FeedbackPost::~FeedbackPost()
{
    Abort();
}

QByteArray FeedbackPost::FormBody(const QString& from, const QString& to, const QString& subject,
                                  const QString& body)
{
    return "XML=&from=" + FormValue(from) + "&to=" + FormValue(to) + "&sub=" + FormValue(subject)
           + "&body=" + FormValue(body);
}

QString FeedbackPost::EndpointSetting()
{
    return Setting("Feedback/Endpoint");
}

QString FeedbackPost::RecipientSetting()
{
    return Setting("Feedback/Recipient");
}

QUrl FeedbackPost::FeedbackUrl(const QString& endpoint)
{
    QUrl url(endpoint, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return QUrl();
    // The endpoint may lie below a folder of the server: the page goes after its path.
    QString path = url.path();
    while (path.endsWith('/'))
        path.chop(1);
    url.setPath(path + kPath);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool FeedbackPost::Send(const QUrl& url, const QByteArray& body)
{
    if (isRunning())
        return false;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_network->post(request, body);
    connect(m_reply, &QNetworkReply::finished, this, &FeedbackPost::OnReply);
    return true;
}

void FeedbackPost::Abort()
{
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void FeedbackPost::OnReply()
{
    QNetworkReply* reply = m_reply.data();
    if (!reply)
        return;
    m_reply.clear();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    emit finished(ok, ok ? QString::fromUtf8(reply->readAll()) : QString());
}
