/*
 * Listens on a loopback port and plays back queued answers, keeping the requests it received. Each
 * accepted socket goes to serve(), which gathers bytes until the request head is complete, records
 * it and hands one answer to send(). Everything runs in slots on the event loop, so a test has to
 * keep that loop running while its client waits. Answers are used up in the order request heads
 * complete, which need not be the order of connecting.
 */
#include "ScriptedHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

HttpAnswer HttpAnswer::make(int code, const QByteArray& reason, const QByteArray& body, qint64 rangeFirst,
                            qint64 total)
{
    HttpAnswer a;
    a.statusLine = "HTTP/1.1 " + QByteArray::number(code) + " " + reason;
    a.body = body;
    a.headers << qMakePair(QByteArray("Content-Length"), QByteArray::number(body.size()));
    // The last position is inclusive, hence the minus one: 50 bytes from 100 of a total of 500
    // give "bytes 100-149/500".
    if (rangeFirst >= 0)
        a.headers << qMakePair(QByteArray("Content-Range"),
                               "bytes " + QByteArray::number(rangeFirst) + "-" +
                                   QByteArray::number(rangeFirst + body.size() - 1) + "/" + QByteArray::number(total));
    return a;
}

ScriptedHttpServer::ScriptedHttpServer(const QString& certificate, const QString& key)
    : m_tls(!certificate.isEmpty())
{
    if (m_tls) {
        auto* tls = new QSslServer(this);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        QFile c(certificate), k(key);
        c.open(QIODevice::ReadOnly);
        k.open(QIODevice::ReadOnly);
        conf.setLocalCertificate(QSslCertificate(c.readAll()));
        conf.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->setSslConfiguration(conf);
        m_server = tls;
    } else {
        m_server = new QTcpServer(this);
    }
    // Port 0 lets the system pick a free port, which base() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    // With TLS this signal comes after the handshake, so serve() reads decrypted bytes.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection())
            serve(s);
    });
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

QString ScriptedHttpServer::base() const
{
    return QString(m_tls ? "https" : "http") + "://127.0.0.1:" + QString::number(m_server->serverPort());
}

void ScriptedHttpServer::serve(QTcpSocket* socket)
{
    socket->setParent(this);
    // A head may arrive in several pieces, so the buffer has to outlive each call of the slot.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // One connection takes one answer; bytes arriving later must not use up another.
        if (end < 0 || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        HttpRequest request;
        // Splitting at the line feed leaves a carriage return, which trimmed() removes. A repeated
        // header keeps its last value.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        request.line = lines.value(0).trimmed();
        for (int i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        requests << request;
        send(socket, answers.isEmpty() ? fallback : answers.takeFirst());
    });
}

void ScriptedHttpServer::send(QTcpSocket* socket, const HttpAnswer& answer)
{
    if (answer.statusLine.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray head = answer.statusLine + "\r\n";
    for (const auto& h : answer.headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    // The smaller limit wins: 1000 bytes with dropAfter 300 send 300, while a Content-Length from
    // make() still says 1000.
    qint64 limit = answer.body.size();
    if (answer.dropAfter >= 0)
        limit = qMin(limit, answer.dropAfter);
    if (answer.stallAfter >= 0)
        limit = qMin(limit, answer.stallAfter);
    const QByteArray body = answer.body.left(limit);
    // The answer is captured by value because the timer may call this after send() has returned.
    auto finish = [socket, answer] {
        if (answer.stallAfter >= 0)
            return;  // keep the connection open, silent
        socket->disconnectFromHost();
    };
    if (answer.trickleBytes <= 0) {
        socket->write(body);
        finish();
        return;
    }
    auto offset = std::make_shared<qint64>(0);
    auto* timer = new QTimer(socket);
    QPointer<QTcpSocket> guard(socket);
    connect(timer, &QTimer::timeout, socket, [=] {
        if (!guard || socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        socket->write(body.mid(*offset, answer.trickleBytes));
        *offset += answer.trickleBytes;
        // Ten bytes in pieces of 4 go out as 4, 4 and 2; the third tick brings the offset to 12
        // and finishes.
        if (*offset >= body.size()) {
            timer->stop();
            finish();
        }
    });
    timer->start(answer.trickleMs);
}
