// Figures for the console's download: a 300 MB file from a server on
// 127.0.0.1, fetched by the console's download dialog and by a plain
// QNetworkAccessManager loop that writes each readAll() to the file, three
// times each, alternating; and the peak resident memory of the console above
// the idle console (its main window shown). Each transfer runs in a process of
// its own, the server in this one. Prints; never fails on speed or memory.
//
//   bench_download                          the benchmark
//   bench_download --client MODE URL FILE   one transfer (MODE console or plain)

#include "ConsoleEnv.h"
#include "Forms.h"
#include "frmDownload.h"
#include "frmTolv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kFileSize = 300LL * 1024 * 1024;
constexpr int kRuns = 3;
constexpr double kTargetRatio = 0.8;
constexpr double kTargetPeakMb = 40;

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const char* key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   20480 kB" gives 20480: the key and colon are cut off, the blanks
    // trimmed and the unit dropped. A key that is not found gives -1.
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak (VmHWM) over at the present resident size.
bool resetPeak()
{
    QFile f("/proc/self/clear_refs");
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Keeps the event loop turning for at least `ms` milliseconds, so that work still queued from
// start-up is done before the idle memory is read.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs one transfer and prints its figures as a RESULT line for runClient. It reads argv[2] to
// argv[4] unchecked, so main calls it only with all five arguments present.
int client(int argc, char** argv)
{
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString url = QString::fromLocal8Bit(argv[3]);
    const QString file = QString::fromLocal8Bit(argv[4]);
    QApplication app(argc, argv);
    qint64 idle = 0;
    bool reset = false;
    double seconds = 0;
    qint64 bytes = 0;
    if (mode == "console") {
        ConsoleEnv env;
        frmTolv& console = Forms::get<frmTolv>();
        Forms::show(console);
        settle(500);
        // The idle size is read and the peak reset after the window has settled and before the
        // clock starts; otherwise the memory used by start-up would count as the transfer's peak.
        idle = statusKb("VmRSS");
        reset = resetPeak();
        QElapsedTimer clock;
        clock.start();
        const bool done = Forms::get<frmDownload>().DownloadFile(url, file, QString(), QString());
        seconds = clock.nsecsElapsed() / 1e9;
        // A failed download reports 0 bytes, which main tells from a full transfer by the size.
        bytes = done ? QFile(file).size() : 0;
        // Messages go to stderr, so stdout carries the RESULT line that the parent parses.
        if (!env.msgs().shown.isEmpty())
            std::fprintf(stderr, "the console said: %s\n", qPrintable(env.msgs().prompts().join(" | ")));
    } else {
        QNetworkAccessManager manager;
        settle(200);
        idle = statusKb("VmRSS");
        reset = resetPeak();
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        QElapsedTimer clock;
        clock.start();
        // The signals are connected after get(), which loses nothing: the reply reports its
        // progress through the event loop, and that runs only from exec() on.
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { out.write(reply->readAll()); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Picks up whatever is still in the reply when the loop ends. The file is closed before
        // the clock is read, so writing out its buffer counts in the time.
        out.write(reply->readAll());
        out.close();
        seconds = clock.nsecsElapsed() / 1e9;
        bytes = reply->error() == QNetworkReply::NoError ? out.size() : 0;
        reply->deleteLater();
    }
    // The order is seconds, bytes, idle kB, peak kB and reset flag; runClient reads the fields by
    // position, so both have to change together.
    std::printf("RESULT %.6f %lld %lld %lld %d\n", seconds, bytes, idle, statusKb("VmHWM"), reset ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// Serves kFileSize bytes to every GET, made as they are sent.
class StreamingServer : public QObject {
public:
    StreamingServer() : m_block(1024 * 1024, Qt::Uninitialized)
    {
        // The largest product, 1048575 * 131, is about 137 million and fits an int; the mask then
        // keeps the low byte, so i = 7 gives 918 & 255 = 150.
        for (int i = 0; i < m_block.size(); ++i)
            m_block[i] = char((i * 131 + i / 7) & 0xFF);
        // No port is given, so the system picks a free one; url() has a usable address only after
        // this call.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* s = m_server.nextPendingConnection())
                serve(s);
        });
    }
    QString url() const { return QString("http://127.0.0.1:%1/setup/big-setup").arg(m_server.serverPort()); }

private:
    // Answers one connection. The request text and the count of sent bytes live on the heap
    // because the handlers outlast this call and share them; the disconnected handler frees both.
    void serve(QTcpSocket* s)
    {
        auto* request = new QByteArray;
        // -1 means the request is not complete yet; from 0 on it is the number of body bytes
        // handed to the socket.
        auto* sent = new qint64(-1);
        auto pump = [this, s, sent] {
            // Tops the socket's queue up only while it holds less than 4 blocks, so it stays below
            // about 5 MB instead of taking in the whole 300 MB. Each bytesWritten calls this again
            // for more.
            while (*sent >= 0 && *sent < kFileSize && s->bytesToWrite() < 4 * m_block.size()) {
                const qint64 n = qMin<qint64>(m_block.size(), kFileSize - *sent);
                s->write(m_block.constData(), n);
                *sent += n;
            }
            // Closes only when the queue is empty as well; until then a later bytesWritten comes
            // back here.
            if (*sent == kFileSize && s->bytesToWrite() == 0)
                s->disconnectFromHost();
        };
        connect(s, &QTcpSocket::readyRead, s, [s, request, sent, pump] {
            *request += s->readAll();
            // The request can arrive in pieces, so it is collected up to the blank line that ends
            // its header. Once the reply has begun, further input is ignored.
            if (*sent >= 0 || !request->contains("\r\n\r\n"))
                return;
            // The header is queued while the count is still -1, which keeps pump from putting body
            // bytes ahead of it.
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     QByteArray::number(kFileSize) + "\r\nConnection: close\r\n\r\n");
            *sent = 0;
            pump();
        });
        connect(s, &QTcpSocket::bytesWritten, s, pump);
        connect(s, &QTcpSocket::disconnected, s, [s, request, sent] {
            delete request;
            delete sent;
            s->deleteLater();
        });
    }

    QTcpServer m_server;
    QByteArray m_block;
};

struct Result {
    double seconds = 0;
    qint64 bytes = 0;
    qint64 idleKb = 0;
    qint64 peakKb = 0;
    bool peakReset = false;
};

Result runClient(const QString& mode, const QString& url, const QString& file)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(e);
    p.start(QCoreApplication::applicationFilePath(), {"--client", mode, url, file});
    // An event loop, not a blocking wait: the server lives in this process and has to go on
    // serving while the client runs.
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    // Takes what follows the marker and splits it; fewer than five fields mean the client ended
    // without a result, which ends the benchmark.
    const QStringList v = out.section("RESULT ", 1).trimmed().split(' ');
    QFile::remove(file);
    if (v.size() < 5) {
        std::fprintf(stderr, "%s transfer failed: %s %s\n", qPrintable(mode), qPrintable(out),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return {v[0].toDouble(), v[1].toLongLong(), v[2].toLongLong(), v[3].toLongLong(), v[4] == "1"};
}

double median(std::vector<double> v)
{
    // With three runs this is element 1 of the sorted values. The vector must not be empty.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before the QCoreApplication below, since the client creates a QApplication of its own
    // and a process can have only one.
    if (argc == 5 && qstrcmp(argv[1], "--client") == 0)
        return client(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    StreamingServer server;
    const QString file = dir.path() + "/big-setup";
    std::vector<double> plainRates, consoleRates, peaks;
    bool peakReset = true;
    for (int i = 0; i < kRuns; ++i) {
        for (const QString mode : {"plain", "console"}) {
            const Result r = runClient(mode, server.url(), file);
            // A partial file would give a rate that means nothing, so the benchmark stops here.
            if (r.bytes != kFileSize) {
                std::fprintf(stderr, "%s transfer stored %lld of %lld bytes\n", qPrintable(mode), r.bytes, kFileSize);
                return 1;
            }
            // 300 MB in 0.5 seconds gives 600 MB/s.
            const double rate = r.bytes / 1048576.0 / r.seconds;
            (mode == "plain" ? plainRates : consoleRates).push_back(rate);
            if (mode == "console") {
                peaks.push_back((r.peakKb - r.idleKb) / 1024.0);
                // One console run without a reset is enough to mark the printed memory figure.
                peakReset = peakReset && r.peakReset;
            }
        }
    }
    const double plain = median(plainRates);
    const double console = median(consoleRates);
    std::printf("a %lld MB file from 127.0.0.1, median of %d transfers each (alternating), Release build\n",
                kFileSize / 1048576, kRuns);
    std::printf("  plain QNetworkAccessManager read-all loop   %8.1f MB/s\n", plain);
    std::printf("  the console's download dialog               %8.1f MB/s   x%.2f (target: at least %.1fx)\n",
                console, console / plain, kTargetRatio);
    std::printf("  console peak resident memory above idle      %7.1f MB (largest of %d: %.1f MB; target: under %.0f MB)%s\n",
                median(peaks), kRuns, *std::max_element(peaks.begin(), peaks.end()), kTargetPeakMb,
                peakReset ? "" : " [peak could not be reset: figure includes the start]");
    return 0;
}
