#include "UpdateCheck.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <limits>

namespace UpdateCheck {
namespace {

int& stall()
{
    static int seconds = 30;
    return seconds;
}

// Sibling nodes as the check counts them: whitespace-only text is no node.
QDomNode nextCounted(QDomNode n)
{
    n = n.nextSibling();
    while (!n.isNull() && (n.isText() || n.isCDATASection()) && n.nodeValue().trimmed().isEmpty())
        n = n.nextSibling();
    return n;
}

}  // namespace

int stallSeconds()
{
    return stall();
}

void setStallSeconds(int seconds)
{
    stall() = seconds;
}

std::optional<qint32> VersionNumber(const QString& text)
{
    const QStringList parts = text.split('.');
    if (parts.size() < 3)
        return std::nullopt;
    static constexpr qint64 kWeights[] = {100000, 1000, 10};
    qint64 sum = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const qint32 v = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        sum += qint64(v) * kWeights[i];
        if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
            return std::nullopt;
    }
    return qint32(sum);
}

std::optional<QString> ListedVersion(const QByteArray& xml, const QString& examNum)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return std::nullopt;
    const QDomNodeList products = doc.elementsByTagName(QStringLiteral("productnum"));
    for (int i = 0; i < products.size(); ++i) {
        const QDomNode product = products.at(i);
        if (product.toElement().text().trimmed() != examNum)
            continue;
        const QDomNode version = nextCounted(product);
        if (version.isNull())
            return std::nullopt;
        QDomNode rest = version;
        for (int k = 0; k < 3; ++k) {
            rest = nextCounted(rest);
            if (rest.isNull())
                return std::nullopt;
        }
        return version.toElement().isNull() ? version.nodeValue() : version.toElement().text();
    }
    return std::nullopt;
}

bool CopyURLToFile1(const QString& url, const QString& path)
{
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || path.isEmpty() || !address.isValid())
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tolv"));
    QNetworkReply* reply = manager.get(request);
    QFile file(path);
    bool failed = false;
    bool begun = false;
    qint64 stored = 0;
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(stallSeconds() * 1000);
    auto begin = [&] {
        if (begun)
            return;
        begun = true;
        QFile::remove(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failed = true;
    };
    auto drain = [&] {
        begin();
        quiet.start();
        while (!failed && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(4096);
            stored += chunk.size();
            if (stored > kMaxUpdateFile || file.write(chunk) != chunk.size()) {
                failed = true;
                reply->abort();
            }
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, begin);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&quiet, &QTimer::timeout, &loop, [&] {
        failed = true;
        reply->abort();
    });
    quiet.start();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // An answer with a status (an error page too) is stored, however it ends;
    // no answer at all is a failure.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!answered)
        failed = true;
    if (!failed && reply->bytesAvailable() > 0)
        drain();
    file.close();
    reply->deleteLater();
    return !failed && begun;
}

}  // namespace UpdateCheck
