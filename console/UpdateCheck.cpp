#include "UpdateCheck.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <limits>

namespace UpdateCheck {
namespace {

int& stall()
{
    static int seconds = 30;
    return seconds;
}

int& overall()
{
    static int seconds = 60;
    return seconds;
}

// Far deeper than the update file's three levels; a deeper file is refused
// before it costs time or stack.
constexpr int kMaxDepth = 32;
// The version and the three fields after it.
constexpr int kRecordSiblings = 4;

}  // namespace

int stallSeconds()
{
    return stall();
}

void setStallSeconds(int seconds)
{
    stall() = seconds;
}

int overallSeconds()
{
    return overall();
}

void setOverallSeconds(int seconds)
{
    overall() = seconds;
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
    // One pass over the file, keeping only the texts the check reads, so the
    // time follows the file's size. A DTD is refused whole: its entities are how
    // a small file expands without bound.
    QXmlStreamReader reader(xml);
    int depth = 0;
    int productDepth = 0;  // an open productnum element, and its text
    QString productText;
    // The matching record: the productnum's parent, the siblings counted
    // after it, and the first one's text (versionDepth while it is an open element).
    bool matched = false;
    bool parentEnded = false;
    int parentDepth = 0;
    int siblings = 0;
    int versionDepth = 0;
    QString version;
    bool textOpen = false;  // a text node between siblings, not yet known to be more than whitespace
    QString text;
    auto atSiblingLevel = [&] { return matched && !parentEnded && depth == parentDepth; };
    auto countSibling = [&](const QString& firstText) {
        if (++siblings == 1)
            version = firstText;
    };
    auto closeText = [&] {
        if (textOpen && !text.trimmed().isEmpty())
            countSibling(text);
        textOpen = false;
        text.clear();
    };

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::Characters && atSiblingLevel())
            closeText();
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            if (atSiblingLevel()) {
                countSibling(QString());
                if (siblings == 1)
                    versionDepth = depth + 1;
            }
            if (++depth > kMaxDepth)
                return std::nullopt;
            if (!matched && productDepth == 0 && reader.name() == QLatin1String("productnum")) {
                productDepth = depth;
                productText.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == productDepth) {
                productDepth = 0;
                if (productText.trimmed() == examNum) {
                    matched = true;
                    parentDepth = depth - 1;
                }
            }
            if (depth == versionDepth)
                versionDepth = 0;
            if (matched && depth == parentDepth)
                parentEnded = true;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (productDepth > 0)
                productText += reader.text();
            if (versionDepth > 0)
                version += reader.text();
            else if (atSiblingLevel()) {
                textOpen = true;
                text += reader.text();
            }
            break;
        case QXmlStreamReader::Comment:
            if (atSiblingLevel())
                countSibling(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (atSiblingLevel())
                countSibling(reader.processingInstructionData().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !matched || siblings < kRecordSiblings)
        return std::nullopt;
    return version;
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
    // A coarse timer may fire up to 5% early: a limit stated in seconds would
    // end a fetch that still had time.
    QTimer quiet;
    quiet.setTimerType(Qt::PreciseTimer);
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
    // A server that sends a byte now and then never stalls; the whole fetch has
    // its own limit, after which it fails as a dead server does.
    QTimer limit;
    limit.setTimerType(Qt::PreciseTimer);
    limit.setSingleShot(true);
    limit.setInterval(overallSeconds() * 1000);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        failed = true;
        reply->abort();
    });
    quiet.start();
    limit.start();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // An answer with a status (an error page too) is stored, however it ends;
    // no answer at all is a failure.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!answered)
        failed = true;
    if (!failed && reply->bytesAvailable() > 0)
        drain();
    // The last bytes wait in the file's buffer: a disk that refuses them makes
    // a cut copy, which is no copy.
    if (begun && !failed && !file.flush())
        failed = true;
    file.close();
    reply->deleteLater();
    // Half a file is no copy of the update file.
    if (failed && begun)
        QFile::remove(path);
    return !failed && begun;
}

}  // namespace UpdateCheck
