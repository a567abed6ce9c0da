#pragma once
// The feedback message to the maker's server: the form-encoded body, the
// address it goes to (from the trainer's settings file) and one POST that
// reports its end without blocking the windows. The post goes through the
// network plugin (PostPlugin), loaded at the first send.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>


class FeedbackPost : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit FeedbackPost(QObject* parent = nullptr);
    ~FeedbackPost() override;

    // The body of the post: XML (always empty), from, to, sub and body, each
    // value trimmed and encoded as application/x-www-form-urlencoded.
    static QByteArray FormBody(const QString& from, const QString& to, const QString& subject, const QString& body);

    // The endpoint and the recipient, as the settings file names them.
    static QString EndpointSetting();
    static QString RecipientSetting();
    // The setting's address with "/Feedback.php" appended to its path; an
    // invalid URL when the setting is not an http or https address.
    static QUrl FeedbackUrl(const QString& endpoint);

    // The network plugin's file name, looked for in the program's plugin folder.
    static constexpr const char* kPluginFile = "tessaro-post.so";

    // Loads the network plugin; false, the failure shown to the user in a box
    // titled `title`, while it cannot be loaded.
    static bool Ready(const QString& title);

    // Starts the post; false (and nothing sent) while one is running or the
    // network plugin cannot be loaded.
    bool Send(const QUrl& url, const QByteArray& body);
    bool isRunning() const { return !m_post.isNull(); }
    void Abort();

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

signals:
    // ok: the server answered with a success status; text: its reply.
    void finished(bool ok, const QString& text);

private:
    void OnReply(bool ok, const QByteArray& reply);
    QPointer<QObject> m_post;
    int m_timeoutMs = kDefaultTimeoutMs;
};
