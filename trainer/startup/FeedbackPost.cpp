#include "FeedbackPost.h"

#include "LibraryOnUse.h"
#include "Module1.h"
#include "PostPlugin.h"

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

PostPlugin* plugin(QString& error)
{
    return LibraryOnUse::Plugin<PostPlugin>(FeedbackPost::kPluginFile, error);
}

}  // namespace

FeedbackPost::FeedbackPost(QObject* parent) : QObject(parent) {}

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

bool FeedbackPost::Ready(const QString& title)
{
    QString error;
    if (plugin(error))
        return true;
    LibraryOnUse::Refuse("The network component of the trainer could not be loaded, so the feedback cannot be "
                         "sent. Reinstalling the exam restores it.",
                         error, title);
    return false;
}

bool FeedbackPost::Send(const QUrl& url, const QByteArray& body)
{
    QString error;
    PostPlugin* network = plugin(error);
    if (isRunning() || !network)
        return false;
    m_post = network->Post(url, "application/x-www-form-urlencoded", body, m_timeoutMs,
                           [this](bool ok, const QByteArray& reply) { OnReply(ok, reply); });
    m_post->setParent(this);
    return true;
}

void FeedbackPost::Abort()
{
    // Deleting the post aborts it, and its end is not reported.
    delete m_post.data();
}

void FeedbackPost::OnReply(bool ok, const QByteArray& reply)
{
    // Called from the post's own handler: it goes once that has returned.
    if (QObject* post = m_post.data()) {
        m_post.clear();
        post->deleteLater();
    }
    emit finished(ok, ok ? QString::fromUtf8(reply) : QString());
}
