#pragma once
// An HTTP server on 127.0.0.1 that answers each connection with the next
// scripted answer: status line, headers and body, optionally dropped after some
// bytes, sent slowly, or stalled. With a certificate and key it speaks TLS.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

struct HttpAnswer {
    QByteArray statusLine = "HTTP/1.1 200 OK";  // empty: the connection closes without any answer
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 dropAfter = -1;   // close after this many body bytes
    qint64 stallAfter = -1;  // stop sending (connection kept open) after this many body bytes
    int trickleBytes = 0;    // send the body in pieces of this size ...
    int trickleMs = 0;       // ... this far apart

    // A plain answer with Content-Length (and Content-Range for 206).
    static HttpAnswer make(int code, const QByteArray& reason, const QByteArray& body,
                           qint64 rangeFirst = -1, qint64 total = -1);
};

struct HttpRequest {
    QByteArray line;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
};

class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    // certificate/key files for TLS; empty for plain HTTP.
    explicit ScriptedHttpServer(const QString& certificate = {}, const QString& key = {});
    ~ScriptedHttpServer() override;

    QString base() const;  // "http://127.0.0.1:<port>" or https
    QList<HttpAnswer> answers;
    QList<HttpRequest> requests;
    // Answer used when the queue is empty.
    HttpAnswer fallback = HttpAnswer::make(404, "Not Found", "<html>missing</html>");

private:
    void serve(QTcpSocket* socket);
    void send(QTcpSocket* socket, const HttpAnswer& answer);
    QTcpServer* m_server;
    bool m_tls;
};
