/*
 * Tests the download dialog and the console's list of available exams from outside: files travel
 * over HTTP connections on this machine, and the checks look at the files left on the disk, the
 * requests the server got, the message boxes shown and the state of the controls. Answers to
 * requests and to boxes are queued before a download starts, because the call returns only when
 * the download has ended; whatever must happen meanwhile is done from timers, signals and the
 * whileOpen hook. Some tests call DownloadFile through download(), others press the list's own
 * button, which adds the check of the digest and the run of the setup program. Tests that prepare
 * AvailExams do so before their first Forms::get<frmTolv>(), as the list shows the exams as they
 * stood then.
 */
#include "ClosedPort.h"
#include "ConsoleEnv.h"
#include "Database.h"
#include "DurableFile.h"
#include "FormRelayout.h"
#include "Forms.h"
#include "PictureBox.h"
#include "ScriptedHttpServer.h"
#include "Twips.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbColor.h"
#include "VbScrollBar.h"
#include "frmDownload.h"
#include "frmTolv.h"
#include "modGlobals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// Test content in which each byte depends on its position alone, so payload(10000) is the
// beginning of payload(30000); bodyLongerThanAnnouncedNeverReachesTheFile relies on that. The i /
// 7 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is 36. A piece
// written 4096 bytes out of place differs too, by 73 or 74 modulo 256, so an error in the resume
// offset shows in a plain comparison.
QByteArray payload(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + i / 7) & 0xFF);
    return b;
}

// The result of open() is not looked at: a file that does not exist reads as an empty array. A
// comparison with a body that has bytes therefore fails for an absent file, while a check for "a
// beginning of the body" accepts it.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// What one download left behind: the value DownloadFile returned, and the console's
// CancelButtonPressed flag read just afterwards. The tests check both, as a download that fails is
// expected to return false and to set the flag as well, even where nobody pressed Cancel.
struct Run {
    bool result;
    bool cancelPressed;
};

// One download through the dialog, as Download And Install starts it.
Run download(const ConsoleEnv& env, const QString& url, const QString& destination)
{
    frmTolv& console = Forms::get<frmTolv>();
    // Cleared before each download because the flag belongs to the console form and outlives a
    // call; without this, a second download in the same test would report the flag of the first.
    console.CancelButtonPressed = false;
    const bool r = Forms::get<frmDownload>().DownloadFile(url, destination, QString(), QString());
    Q_UNUSED(env);
    return {r, console.CancelButtonPressed};
}

// An answer that announces `body` but breaks the connection after `after` bytes of it. This is how
// the tests bring the dialog to its question about resuming.
HttpAnswer dropped(const QByteArray& body, qint64 after)
{
    HttpAnswer a = HttpAnswer::make(200, "OK", body);
    a.dropAfter = after;
    return a;
}

// A 206 answer with the given Content-Range and Content-Length, whatever its body.
HttpAnswer part(qint64 first, qint64 last, qint64 total, qint64 length, const QByteArray& body)
{
    // The four numbers go into the headers as given and are not checked against each other or
    // against the body, which lets a test contradict itself on purpose. part(100, 29999, 30000,
    // 29900, junk) yields "Content-Range: bytes 100-29999/30000" with a Content-Length of 29900.
    HttpAnswer a;
    a.statusLine = "HTTP/1.1 206 Partial Content";
    a.body = body;
    a.headers << qMakePair(QByteArray("Content-Length"), QByteArray::number(length))
              << qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + "-" +
                                                            QByteArray::number(last) + "/" +
                                                            QByteArray::number(total));
    return a;
}

// `body` in chunked transfer coding, whatever the answer's Content-Length says.
HttpAnswer chunked(HttpAnswer answer, const QByteArray& body)
{
    // The answer was passed by value, so the caller's copy stays as it was. A Content-Length
    // already in the headers is left there beside the new one; HTTP gives the transfer coding
    // precedence, so the announced length no longer ends the body.
    answer.headers << qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked"));
    answer.body.clear();
    for (qsizetype at = 0; at < body.size(); at += 5000) {
        const QByteArray chunk = body.mid(at, 5000);
        // Each chunk is its size in hexadecimal, a line end, the bytes and another line end. A
        // full chunk of 5000 bytes starts with "1388"; 28096 bytes make five of those and a last
        // one of 3096, written "c18".
        answer.body += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    // The chunk of size zero is the end mark of the coding. Without it the client would go on
    // waiting for more, or take the transfer as broken off.
    answer.body += "0\r\n\r\n";
    return answer;
}

// A small shell program that proves by the marker file that it ran. The half second of sleep
// leaves a span in which it is running but the marker is not yet there; the probe in installRuns
// looks at the console during that span. The single quotes keep a marker path with spaces in one
// piece.
QString setupScript(const QString& marker)
{
    return "#!/bin/sh\nsleep 0.5\necho ran > '" + marker + "'\n";
}

// A server on 127.0.0.1 in a thread of its own that sends one answer of
// `size` bytes as fast as the connection takes them, counting what the
// connection has taken; it tells when it can send no more for a while.
class FloodServer {
public:
    explicit FloodServer(qint64 size) : m_size(size)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel for a free one, so test
        // runs side by side do not collide.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(m_listener, 1);
        // getsockname() writes the address really bound over `at`; only then is the port known
        // that url() puts into the address.
        socklen_t length = sizeof at;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &length);
        m_port = ntohs(at.sin_port);
        // Started last, when the socket listens and the port is stored. A client that connects
        // before the thread reaches accept() waits in the listen queue.
        m_thread = std::thread([this] { serve(); });
    }
    ~FloodServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        // The thread has to be joined, as destroying a std::thread that is still joinable ends the
        // process. The shutdown of the listening socket before it wakes an accept() that no client
        // ever answered, which would otherwise keep this join waiting for good.
        m_thread.join();
    }

    QString url() const { return QString("http://127.0.0.1:%1/setup/flood").arg(m_port); }
    // Counts what send() has accepted, including bytes that still lie in the socket buffers of
    // either end. It can therefore run ahead of what the client has read, and that lead is what
    // busyConsoleHoldsTheTransferBack measures.
    qint64 sent() const { return m_sent; }
    // Blocks until all is sent, or nothing more went for `quietMs`.
    void waitUntilStuck(int quietMs) const
    {
        // The clock starts again with each change of the count, so `quietMs` is the length of the
        // pause and not a limit for the whole wait. The loop keeps the calling thread busy and
        // runs no events; called from the GUI thread, it stops the console from reading as well.
        QElapsedTimer quiet;
        quiet.start();
        qint64 seen = m_sent;
        while (m_sent < m_size && quiet.elapsed() < quietMs) {
            std::this_thread::yield();
            if (m_sent != seen) {
                seen = m_sent;
                quiet.start();
            }
        }
    }
    // Computed from the position alone, so a test can check single bytes of a large file without
    // holding the whole of it. For 65535 it is 458745 + 15 = 458760, of which the low eight bits
    // are 8. Dividing by 4099, which is no power of two, makes one 64 KB block differ from the
    // next.
    static char byteAt(qint64 i) { return char((i * 7 + i / 4099) & 0xFF); }

private:
    // Runs on the server's own thread and serves a single connection. What the request asks for is
    // not evaluated, so a Range header is answered with 200 and the whole content too.
    void serve()
    {
        const int s = ::accept(m_listener, nullptr, nullptr);
        if (s < 0)
            return;
        QByteArray request;
        char in[4096];
        // The headers may arrive in several pieces; the empty line marks their end. Answering and
        // closing with part of the request still unread could reset the connection and lose data
        // on the way to the client.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(s, in, sizeof in, 0);
            if (got <= 0)
                break;
            request.append(in, got);
        }
        // The sends use MSG_NOSIGNAL because writing to a connection the client has closed would
        // otherwise raise SIGPIPE and end the whole test process; with it, send() returns an error
        // and the loop stops.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_size) +
                                "\r\nConnection: close\r\n\r\n";
        ::send(s, head.constData(), head.size(), MSG_NOSIGNAL);
        QByteArray block(64 * 1024, Qt::Uninitialized);
        while (m_sent < m_size) {
            // The block is filled anew from m_sent on each pass, so a send() that takes only part
            // of it loses nothing: if 40000 of 65536 bytes go out, the next block starts with
            // byteAt(40000).
            const qint64 n = qMin<qint64>(block.size(), m_size - m_sent);
            for (qint64 i = 0; i < n; ++i)
                block[i] = byteAt(m_sent + i);
            // The socket is a blocking one, so this call waits once the buffers of both ends are
            // full. m_sent then stands still, which is what waitUntilStuck() looks for.
            const ssize_t put = ::send(s, block.constData(), size_t(n), MSG_NOSIGNAL);
            if (put <= 0)
                break;
            m_sent += put;
            // What send() took but did not put out is sent again from there.
            if (put < n)
                continue;
        }
        ::shutdown(s, SHUT_WR);
        ::close(s);
    }

    qint64 m_size;
    int m_listener = -1;
    quint16 m_port = 0;
    // Atomic because the server's thread adds to it while the test's thread reads it in sent() and
    // waitUntilStuck().
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

}  // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// "_data"; QFETCH finds a value by its column's name, so a column renamed in one place must be
// renamed in the other. A failing QVERIFY or QCOMPARE returns from the slot at once, so whatever
// must be undone after a failure belongs in a scope guard or a destructor.
class TestDownload : public QObject {
    Q_OBJECT

private slots:
    void freshDownload_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("earlierFile");  // a complete file of the same name from an earlier download
        QTest::newRow("200") << 200 << false;
        QTest::newRow("206") << 206 << false;
        QTest::newRow("200 over an earlier file") << 200 << true;
    }

    void freshDownload()
    {
        QFETCH(int, code);
        QFETCH(bool, earlierFile);
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(50000);
        // The dialog asks with a Range header even for a new file, so a server may answer 200 or
        // 206. The last two arguments of the 206 are the offset its body starts at and the size of
        // the whole file.
        server.answers << (code == 200 ? HttpAnswer::make(200, "OK", body)
                                       : HttpAnswer::make(206, "Partial Content", body, 0, body.size()));
        const QString dest = env.examBay() + "/Download/setup-a";
        if (earlierFile) {
            // Only this row makes the folder beforehand; in the others the download has to make
            // it.
            QVERIFY(QDir().mkpath(env.examBay() + "/Download"));
            QFile old(dest);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        const Run run = download(env, server.base() + "/files/setup-a", dest);
        QVERIFY(run.result);
        QVERIFY(!run.cancelPressed);
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].headers.value("range"), QByteArray("bytes=0-"));
        // The earlier file held 7 bytes, so this also shows that it was replaced as a whole and
        // neither kept nor added to.
        QCOMPARE(readAll(dest), body);
        QVERIFY(!QFile::exists(dest + ".part"));
        QVERIFY(env.msgs().shown.isEmpty());
        QCOMPARE(Forms::get<frmDownload>().StatusLabel->text(), QString("Download completed!"));
    }

    void retryResumes_data()
    {
        // A resume goes back 4096 bytes from where the data broke off and never below the start:
        // 10000 - 4096 = 5904, while 3000 - 4096 would be negative and gives 0.
        QTest::addColumn<int>("dropAt");
        QTest::addColumn<int>("resumeFrom");
        QTest::newRow("drop at 10000") << 10000 << 5904;
        QTest::newRow("drop at 3000") << 3000 << 0;
    }

    void retryResumes()
    {
        QFETCH(int, dropAt);
        QFETCH(int, resumeFrom);
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(30000);
        // The second answer sends the 4096 bytes before the break again. The file is right only if
        // they overwrite the old ones: added at the end after a drop at 10000, the 24096 bytes
        // would make a file of 34096 instead of 30000.
        server.answers << dropped(body, dropAt)
                       << HttpAnswer::make(206, "Partial Content", body.mid(resumeFrom), resumeFrom, body.size());
        env.msgs().answers << vbRetry;
        const QString dest = env.examBay() + "/Download/setup-a";
        const Run run = download(env, server.base() + "/setup-a", dest);
        QVERIFY(run.result);
        QCOMPARE(env.msgs().shown.size(), 1);
        QCOMPARE(env.msgs().shown[0].title, QString("Download Incomplete"));
        // The low three bits of a message box style hold its set of buttons. The mask leaves out
        // the icon and the other options, which are not what this check is about.
        QCOMPARE(env.msgs().shown[0].buttons & 0x7, int(vbRetryCancel));
        // Only the beginning is compared, as the remaining time that follows depends on how fast
        // this run was.
        QVERIFY(env.msgs().shown[0].prompt.startsWith("The connection with the server was reset.\r\r"
                                                       "Click \"Retry\" to resume downloading the file.\r"
                                                       "(Approximate time remaining: "));
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(server.requests[1].headers.value("range"), "bytes=" + QByteArray::number(resumeFrom) + "-");
        QCOMPARE(readAll(dest), body);
    }

    // A download holds its partial file under the kernel's lock from its
    // start to its end, between its attempts too: a console starting while
    // the question to resume is open removes the partial files of ended
    // downloads, never this one, and Retry goes on from its bytes.
    void runningDownloadKeepsItsPartFile()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(30000);
        server.answers << dropped(body, 10000)
                       << HttpAnswer::make(206, "Partial Content", body.mid(5904), 5904, body.size());
        const QString dest = env.examBay() + "/Download/setup-a";
        const QString ended = env.examBay() + "/Download/setup-b.part";
        QStringList seenAtQuestion;
        env.msgs().answers << vbRetry;
        // The hook runs while a box is open, which for this download means between its two
        // attempts: the connection is gone, but the partial file must still be held.
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& shown) {
            if (shown.title != "Download Incomplete")
                return;
            // The counterpart to the running download's file: it has the same ending and lies in
            // the same folder, but nobody holds a lock on it once it is closed. The cleanup must
            // remove this one and leave setup-a.part, so the listing afterwards has a single name.
            QFile left(ended);
            if (left.open(QIODevice::WriteOnly))
                left.write("left by a console that was killed");
            left.close();
            modGlobals::RemoveAbandonedDownloads();
            seenAtQuestion = QDir(env.examBay() + "/Download").entryList(QDir::Files | QDir::Hidden, QDir::Name);
        };
        const Run run = download(env, server.base() + "/setup-a", dest);
        QCOMPARE(seenAtQuestion, QStringList{"setup-a.part"});
        QVERIFY(run.result);
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(server.requests[1].headers.value("range"), QByteArray("bytes=5904-"));
        QCOMPARE(readAll(dest), body);
        QCOMPARE(QDir(env.examBay() + "/Download").entryList(QDir::Files | QDir::Hidden), QStringList{"setup-a"});
    }

    void resumeAnsweredWith200_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes restarts") << int(vbYes);
        QTest::newRow("No stops") << int(vbNo);
    }

    void resumeAnsweredWith200()
    {
        QFETCH(int, answer);
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(30000);
        // The first 200 is the reply to the resume request, from a server that ignores the range;
        // its body cannot continue the partial file. The second is for the fresh start after Yes
        // and stays unused after No.
        server.answers << dropped(body, 12000) << HttpAnswer::make(200, "OK", body) << HttpAnswer::make(200, "OK", body);
        const QString dest = env.examBay() + "/Download/setup-a";
        bool partialGoneAtQuestion = false;
        env.msgs().answers << vbRetry << answer;
        // Looked at while the question is open: the partial file must already be gone by then, not
        // only once it is answered, so neither answer can leave it behind.
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& s) {
            if (s.title == "Unable to Resume Download")
                partialGoneAtQuestion = !QFile::exists(dest + ".part");
        };
        const Run run = download(env, server.base() + "/setup-a", dest);
        QCOMPARE(env.msgs().shown.size(), 2);
        QCOMPARE(env.msgs().shown[1].title, QString("Unable to Resume Download"));
        QCOMPARE(env.msgs().shown[1].prompt,
                 QString("The server is unable to resume this download.\r\rDo you want to continue anyway?"));
        QVERIFY(partialGoneAtQuestion);
        QCOMPARE(run.result, answer == vbYes);
        QCOMPARE(run.cancelPressed, answer == vbNo);
        if (answer == vbYes) {
            QCOMPARE(server.requests.size(), 3);
            QCOMPARE(server.requests[2].headers.value("range"), QByteArray("bytes=0-"));
            QCOMPARE(readAll(dest), body);
        } else {
            QVERIFY(!QFile::exists(dest));
            QVERIFY(!QFile::exists(dest + ".part"));
        }
    }

    // Answers that do not fit the file: the file never gets a byte that is not
    // its own, never grows past its size, and its .part is gone at the end.
    void wrongPartAnswersNeverReachTheFile_data()
    {
        QTest::addColumn<bool>("onResume");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("length");  // Content-Length, and the bytes sent
        // The file: 30000 bytes; a resume asks from 12000 - 4096 = 7904.
        QTest::newRow("fresh start, wrong total") << false << qint64(0) << qint64(29999) << qint64(99999) << qint64(30000);
        // The length fits the range, 35000 - 0 + 1 = 35001, so the only thing wrong is that the
        // range ends beyond a total of 30000.
        QTest::newRow("fresh start, range past the end") << false << qint64(0) << qint64(35000) << qint64(30000) << qint64(35001);
        // The range covers 30000 bytes but 35000 are announced and sent, so the headers contradict
        // each other before the first byte of the body.
        QTest::newRow("fresh start, body longer than the range") << false << qint64(0) << qint64(29999) << qint64(30000) << qint64(35000);
        // Consistent in itself, 29999 - 100 + 1 = 29900, but it starts at 100 where 7904 was asked
        // for. Written at either place, the bytes would be wrong.
        QTest::newRow("resume, wrong first byte") << true << qint64(100) << qint64(29999) << qint64(30000) << qint64(29900);
        QTest::newRow("resume, range past the end") << true << qint64(7904) << qint64(35000) << qint64(30000) << qint64(27097);
        // The range from 7904 to 29999 has 22096 bytes, and 5000 more are announced.
        QTest::newRow("resume, body longer than the range") << true << qint64(7904) << qint64(29999) << qint64(30000) << qint64(27096);
        // Start, end and length all fit the request. Only the total shows that the server now has
        // another file, 40000 bytes long instead of 30000.
        QTest::newRow("resume, another file's total") << true << qint64(7904) << qint64(29999) << qint64(40000) << qint64(22096);
    }

    void wrongPartAnswersNeverReachTheFile()
    {
        QFETCH(bool, onResume);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(qint64, total);
        QFETCH(qint64, length);
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(30000);
        // A body of one repeated letter, so anything written from it shows up against the varied
        // pattern of payload().
        const QByteArray junk(int(length), 'J');
        if (onResume) {
            server.answers << dropped(body, 12000) << part(first, last, total, length, junk);
            // Retry answers the question after the drop and leads to the wrong part; No then
            // answers "Unable to Resume Download", so the download ends there without a third
            // request.
            env.msgs().answers << vbRetry << vbNo;
        } else {
            server.answers << part(first, last, total, length, junk);
        }
        const QString dest = env.examBay() + "/Download/setup-a";
        bool partialIsTheFilesStart = true;
        // The partial file is deleted by the end of the download, so its content can be judged
        // only while a box is open. If it is already gone by then, readAll() gives an empty array,
        // which counts as a right beginning.
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) {
            const QByteArray partial = readAll(dest + ".part");
            if (partial.size() > body.size() || partial != body.left(partial.size()))
                partialIsTheFilesStart = false;
        };
        const Run run = download(env, server.base() + "/setup-a", dest);
        QVERIFY(!run.result);
        QVERIFY(run.cancelPressed);
        QVERIFY(partialIsTheFilesStart);
        QVERIFY(!QFile::exists(dest + ".part"));
        QVERIFY(!QFile::exists(dest));
        QCOMPARE(env.msgs().shown.last().title,
                 onResume ? QString("Unable to Resume Download") : QString("Download"));
        if (!onResume)
            QCOMPARE(env.msgs().prompts(), QStringList{"Could not connect to server.Please try after some time."});
    }

    // An answer that sends more body than it announced (chunked, so the
    // transfer itself does not stop at the announced length): the bytes past
    // the file's size are none of the file's and never reach it.
    void bodyLongerThanAnnouncedNeverReachesTheFile_data()
    {
        QTest::addColumn<bool>("onResume");
        // The file: 10000 bytes, announced; 30000 sent.
        QTest::newRow("200, Content-Length 10000") << false;
        // After a drop at 6000 the resume asks from 6000 - 4096 = 1904.
        QTest::newRow("206 on a resume, range to the end") << true;
    }

    void bodyLongerThanAnnouncedNeverReachesTheFile()
    {
        QFETCH(bool, onResume);
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray file = payload(10000);
        // Its first 10000 bytes equal `file`, so the announced part of the body is right and only
        // the excess is foreign. An error in the limit then shows as a partial file that is too
        // long.
        const QByteArray sent = payload(30000);
        if (onResume) {
            // The range is consistent, 9999 - 1904 + 1 = 8096, so the headers give no reason to
            // refuse. The chunked body then brings 30000 - 1904 = 28096 bytes, and the excess can
            // be noticed only while it arrives.
            server.answers << dropped(file, 6000)
                           << chunked(part(1904, 9999, 10000, 8096, {}), sent.mid(1904));
            env.msgs().answers << vbRetry;
        } else {
            server.answers << chunked(HttpAnswer::make(200, "OK", file), sent);
        }
        const QString dest = env.examBay() + "/Download/setup-a";
        qint64 largest = 0;
        bool partialIsTheFilesStart = true;
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) {
            const QByteArray partial = readAll(dest + ".part");
            largest = qMax(largest, qint64(partial.size()));
            if (partial != file.left(partial.size()))
                partialIsTheFilesStart = false;
        };
        const Run run = download(env, server.base() + "/setup-a", dest);
        // Too long a body is not a broken connection: no further request follows it, and the last
        // box is not the one that offers to resume.
        QCOMPARE(server.requests.size(), onResume ? 2 : 1);
        QVERIFY(!run.result);
        QVERIFY(run.cancelPressed);
        QVERIFY2(largest <= file.size(), qPrintable(QString::number(largest)));
        QVERIFY(partialIsTheFilesStart);
        QVERIFY(!QFile::exists(dest + ".part"));
        QVERIFY(!QFile::exists(dest));
        QCOMPARE(env.msgs().shown.last().prompt, QString("Could not connect to server.Please try after some time."));
        QCOMPARE(env.msgs().shown.last().title, QString("Download"));
        QCOMPARE(env.msgs().shown.size(), onResume ? 2 : 1);
    }

    // The disk fills while the file comes: the write it refuses ends the
    // download as a file error at once. Nothing of it is kept and it is never
    // called complete (a buffered write would lose its last bytes in a flush
    // at close that no one checks, and the file would be run cut short).
    void diskFillingDuringTheTransferIsAFileError()
    {
        ConsoleEnv env;
        const QString folder = env.examBay() + "/Download";
        QVERIFY(QDir().mkpath(folder));
        // Mounting needs privileges a test run often lacks, so the test is skipped without them.
        // The 64 KB hold the 40000 bytes of the file with room to spare; only the filler below
        // makes the disk too small.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            QSKIP("no tmpfs can be mounted here");
        // Set up right after the mount, so a failing check unmounts too, and it runs before env is
        // destroyed. MNT_DETACH takes the mount out of the tree even if a file on it is still
        // open.
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });
        ScriptedHttpServer server;
        HttpAnswer answer = HttpAnswer::make(200, "OK", payload(40000));
        // 40000 bytes at 1000 every 15 ms take about 0.6 seconds, which gives the 2 ms timer time
        // to fill the disk in the middle of the transfer.
        answer.trickleBytes = 1000;
        answer.trickleMs = 15;
        server.answers << answer;
        const QString dest = folder + "/setup-a";
        // Once 20,000 bytes of the file are on the disk, something else takes
        // all the room that is left.
        QTimer fill;
        fill.setInterval(2);
        QObject::connect(&fill, &QTimer::timeout, [&] {
            // tmpfs hands out whole pages, and 64 KB are 16 pages of 4096 bytes. With 20000 bytes
            // written the partial file has at least five; the filler takes those still free, so
            // the next page the download needs is refused.
            if (QFileInfo(dest + ".part").size() < 20000)
                return;
            fill.stop();
            QFile filler(folder + "/filler");
            // Unbuffered, so each write goes to the kernel at once and the loop ends on the write
            // the full disk refuses. With a buffer the refusal would come later, at a flush.
            if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                while (filler.write(QByteArray(4096, 'x')) > 0) {
                }
        });
        fill.start();
        const Run run = download(env, server.base() + "/files/setup-a", dest);

        // The timer stops itself only when it goes on to fill the disk. Were it still active, the
        // transfer would have ended without the fault this test is about.
        QVERIFY(!fill.isActive());
        QVERIFY(!run.result);
        QVERIFY(run.cancelPressed);
        QCOMPARE(env.msgs().shown.size(), 1);
        // 38 is the length of the expected text up to and including "Error 28: ", the number of
        // ENOSPC on Linux. The system's own wording after it is not compared.
        QCOMPARE(env.msgs().shown[0].prompt.left(38), QString("Cannot write file to disk.\r\rError 28: "));
        QCOMPARE(env.msgs().shown[0].title, QString("Error Downloading File"));
        QVERIFY(!QFile::exists(dest));
        QVERIFY(!QFile::exists(dest + ".part"));
        QVERIFY(Forms::get<frmDownload>().StatusLabel->text() != QString("Download completed!"));
    }

    // A disk that takes every write and reports its fault only at the sync:
    // the file is not on the disk, so it is no download. Nothing of it is
    // kept, no setup is offered, and once the disk works the same button
    // downloads and offers it.
    void failingSyncIsAFileError()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QString marker = env.root() + "/setup-ran";
        const QByteArray script = setupScript(marker).toUtf8();
        // One answer for the press that meets the failing disk and one for the press after it
        // works again. That the second is unused at first is checked by the count of requests.
        server.answers << HttpAnswer::make(200, "OK", script) << HttpAnswer::make(200, "OK", script);
        env.exec("UPDATE AvailExams SET Link = ?, Sha256 = ?, Installed = 'NO' WHERE SrNo = 0",
                 {server.base() + "/setup/G47-318-setup",
                  QString(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex())});
        const QString file = env.examBay() + "/Download/G47-318-setup";
        // The console's own start writes its list whole; only the download
        // meets the failing disk.
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        int syncs = 0;
        // Replaces the sync with one that fails as the system's would, returning -1 with errno set
        // to EIO, which is the 5 in the expected message. The count shows that the sync is tried
        // once and not repeated.
        DurableFile::setSystemCallsForTests({{}, [&](int) {
                                                 ++syncs;
                                                 errno = EIO;
                                                 return -1;
                                             }});
        // The replacement holds for the whole process, so it has to go even if a check below
        // fails; later tests would otherwise meet the failing sync.
        const auto realCalls = qScopeGuard([] { DurableFile::setSystemCallsForTests({}); });
        env.msgs().answers << vbRetry << vbRetry;  // a Retry offered would be taken
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);

        QCOMPARE(syncs, 1);
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(env.msgs().shown.size(), 2);
        QCOMPARE(env.msgs().shown[0].prompt, QString("Cannot write file to disk.\r\rError 5: Input/output error"));
        QCOMPARE(env.msgs().shown[0].title, QString("Error Downloading File"));
        QCOMPARE(env.msgs().shown[1].title, QString("Download Error"));
        QVERIFY(Forms::get<frmDownload>().StatusLabel->text() != QString("Download completed!"));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(file + ".part"));
        QVERIFY(!QFile::exists(marker));
        QVERIFY(f.isVisible());

        DurableFile::setSystemCallsForTests({});
        env.msgs().clear();
        env.msgs().answers << vbYes;
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(env.msgs().prompts().value(0), QString("Run G47-318-setup downloaded from 127.0.0.1?"));
        // The script writes the marker only after its sleep of half a second, so the check waits
        // for it, up to ten seconds on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    }

    void failedRenameIsAFileError()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QString marker = env.root() + "/setup-ran";
        const QByteArray script = setupScript(marker).toUtf8();
        HttpAnswer slow = HttpAnswer::make(200, "OK", script);
        // The script has more than 34 bytes, so in pieces of 10 it goes out in at least four, 50
        // ms apart. That is long enough for the 5 ms timer to put the folder in place before the
        // transfer ends.
        slow.trickleBytes = 10;
        slow.trickleMs = 50;
        server.answers << slow;
        env.exec("UPDATE AvailExams SET Link = ?, Installed = 'NO' WHERE SrNo = 0",
                 {server.base() + "/setup/G47-318-setup"});
        // A folder comes to stand where the setup program would go while it
        // is transferred (one there before is refused at the start).
        const QString file = env.examBay() + "/Download/G47-318-setup";
        QTimer intruder;
        connect(&intruder, &QTimer::timeout, this, [&] {
            // Bytes in the partial file mean that the check at the start has passed. Only then is
            // the folder made, so the fault comes at the final rename, which cannot put a file in
            // the place of a directory.
            if (QFileInfo(file + ".part").size() > 0 && !QFileInfo::exists(file))
                QDir().mkpath(file);
        });
        intruder.start(5);
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        env.msgs().answers << vbRetry << vbRetry;  // a Retry offered would be taken
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);
        intruder.stop();

        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(env.msgs().shown.size(), 2);
        // Requires an error number other than 0 and some text after it, without fixing which error
        // it is.
        QVERIFY2(env.msgs().shown[0].prompt.contains(
                     QRegularExpression("^Cannot write file to disk\\.\r\rError [1-9]\\d*: \\S")),
                 qPrintable(env.msgs().shown[0].prompt));
        QCOMPARE(env.msgs().shown[0].title, QString("Error Downloading File"));
        QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly | vbCritical));
        QCOMPARE(env.msgs().shown[1].prompt, QString("Error occured in download.Please try after some time"));
        QCOMPARE(env.msgs().shown[1].title, QString("Download Error"));
        QVERIFY(!QFile::exists(marker));
        QVERIFY(!QFile::exists(file + ".part"));
        // The folder in the way belongs to someone else, so the failed download must leave it
        // standing while it removes its own partial file.
        QVERIFY(QFileInfo(file).isDir());
        QVERIFY(f.isVisible());
    }

    void dialogFrameHasTheActiveBorderColour()
    {
        ConsoleEnv env;
        frmDownload& dialog = Forms::get<frmDownload>();
        QCOMPARE(VbColor::backColor(dialog.Picture2), VbColor::vbActiveBorder);
        QCOMPARE(VbColor::backColor(dialog.Picture1), VbColor::vbWindowBackground);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The frame shows round the white inner box.
        const QImage shot = dialog.grab().toImage();
        // A point 3 pixels inside the top left corner of each box, in the dialog's coordinates. In
        // Picture2 that is still the frame, as the inner box does not reach so far out.
        const QPoint inFrame = dialog.Picture2->mapTo(&dialog, QPoint(3, 3));
        const QPoint inBox = dialog.Picture1->mapTo(&dialog, QPoint(3, 3));
        // grab() gives an image in device pixels, while the points are in logical ones. At a ratio
        // of 2 the logical point (10, 10) is found at (20, 20).
        QCOMPARE(shot.pixelColor(inFrame * shot.devicePixelRatio()), VbColor::toQColor(VbColor::vbActiveBorder));
        QVERIFY(shot.pixelColor(inFrame * shot.devicePixelRatio()) != shot.pixelColor(inBox * shot.devicePixelRatio()));
        dialog.hide();
    }

    void trickleCompletesAndStallBreaks()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(20000);
        HttpAnswer slow = HttpAnswer::make(200, "OK", body);
        slow.trickleBytes = 1500;
        slow.trickleMs = 30;
        server.answers << slow;
        const QString dest = env.examBay() + "/Download/slow";
        QVERIFY(download(env, server.base() + "/slow", dest).result);
        QCOMPARE(readAll(dest), body);
        // 20000 / 1024 is 19.5, shown rounded as 20 KB. Both figures must be there although the
        // last piece sent is shorter than the 1500 bytes of the others.
        QVERIFY(Forms::get<frmDownload>().TimeLabel->text().endsWith("(20 KB of 20 KB copied)"));
        QVERIFY(Forms::get<frmDownload>().RateLabel->text().endsWith("/Sec"));

        HttpAnswer stall = HttpAnswer::make(200, "OK", body);
        // The server falls silent after 5000 bytes but keeps the connection open, so no error
        // arrives from the network. The dialog itself must give up waiting and ask the question it
        // asks after a reset.
        stall.stallAfter = 5000;
        server.answers << stall;
        env.msgs().answers << vbCancel;
        const Run run = download(env, server.base() + "/stalled", env.examBay() + "/Download/stalled");
        QVERIFY(!run.result);
        QCOMPARE(env.msgs().prompts().size(), 1);
        QCOMPARE(env.msgs().shown[0].title, QString("Download Incomplete"));
        QVERIFY(!QFile::exists(env.examBay() + "/Download/stalled.part"));
    }

    // When the data stops, the labels, the bar and the caption show the bytes
    // written within a second, with no more data to prompt them, and so does
    // the box that asks what to do.
    void figuresFollowTheBytesWritten_data()
    {
        QTest::addColumn<bool>("stalls");  // else the server drops the connection
        QTest::newRow("server stalls after half") << true;
        QTest::newRow("connection reset after half") << false;
    }

    void figuresFollowTheBytesWritten()
    {
        QFETCH(bool, stalls);
        constexpr int kSize = 400 * 1024;
        constexpr int kHalf = 200 * 1024;
        ConsoleEnv env;
        ScriptedHttpServer server;
        HttpAnswer answer = HttpAnswer::make(200, "OK", payload(kSize));
        (stalls ? answer.stallAfter : answer.dropAfter) = kHalf;
        server.answers << answer;
        const QString dest = env.examBay() + "/Download/halfway";
        frmDownload& dialog = Forms::get<frmDownload>();
        // The three places must agree on the same half: the bar counts bytes and stands at 204800,
        // the label says 200 of 400 KB, and the caption says 50%.
        auto showsHalf = [&] {
            return dialog.ProgressBar->value() == kHalf && dialog.TimeLabel->text().endsWith("(200 KB of 400 KB copied)")
                   && dialog.Caption() == "50% of halfway Completed";
        };
        // From the moment the half is on the disk to the moment it shows.
        QElapsedTimer sinceWritten;
        // -1 means the half has not been seen on the dialog. It is set once and then kept, so it
        // holds the first time the figures were right.
        qint64 shownAfter = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // The clock is not valid until it is started, so it starts at the first look that
            // finds the half on the disk. Looking every 5 ms makes the measured time that inexact
            // at most, unless the event loop is held up.
            if (!sinceWritten.isValid() && QFileInfo(dest + ".part").size() == kHalf)
                sinceWritten.start();
            if (sinceWritten.isValid() && shownAfter < 0 && showsHalf())
                shownAfter = sinceWritten.elapsed();
        });
        watch.start(5);
        bool shownBehindTheBox = false;
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) { shownBehindTheBox = showsHalf(); };
        env.msgs().answers << vbCancel;
        const Run run = download(env, server.base() + "/setup/halfway", dest);
        watch.stop();

        QVERIFY(!run.result);
        QCOMPARE(env.msgs().shown.size(), 1);
        QCOMPARE(env.msgs().shown[0].title, QString("Download Incomplete"));
        QVERIFY(shownBehindTheBox);
        // The limit of one second is for the silent server. When the connection is reset the
        // question comes with the break, and the figures behind that box are what is checked.
        if (stalls) {
            QVERIFY(sinceWritten.isValid());
            QVERIFY2(shownAfter >= 0 && shownAfter <= 1000, qPrintable(QString::number(shownAfter)));
        }
    }

    // A folder that cannot be made or written refuses the download before
    // anything is fetched, naming the folder and the system's error.
    void folderThatCannotTakeTheFileIsRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("folder");  // relative to the test's root
        QTest::addColumn<QString>("cause");
        // The "fault" column chooses what the test does to the disk, "folder" is where the
        // download should go, and "cause" is the rest of the message after the folder's path. The
        // numbers in brackets are the system's error codes, so these rows expect Linux's.
        QTest::newRow("read-only install: the folder cannot be made")
            << "read-only bay" << "Exam Bay/Download"
            << " could not be made: the disk may only be read (30 - Read-only file system). Make the disk writable "
               "and press Download And Install Practice Exam again.";
        QTest::newRow("read-only download folder")
            << "read-only folder" << "Exam Bay/Download"
            << " could not be written: the disk may only be read (30 - Read-only file system). Make the disk "
               "writable and press Download And Install Practice Exam again.";
        QTest::newRow("a file in the folder's place")
            << "file" << "Exam Bay/Download"
            << " could not be made: a file stands where a folder should be (20 - Not a directory). Remove or "
               "rename that file and press Download And Install Practice Exam again.";
        // The parent "gone" does not exist and is not made along with the Download folder: the
        // download makes the last folder of the path at most, and otherwise reports the system's
        // error.
        QTest::newRow("no folder above it")
            << "none" << "gone/Download"
            << " could not be made: the system refused it (2 - No such file or directory). Press Download And "
               "Install Practice Exam again.";
    }

    void folderThatCannotTakeTheFileIsRefused()
    {
        QFETCH(QString, fault);
        QFETCH(QString, folder);
        QFETCH(QString, cause);
        ConsoleEnv env;
        ScriptedHttpServer server;
        server.answers << HttpAnswer::make(200, "OK", payload(50000));
        const QString path = env.root() + "/" + folder;
        QByteArray mounted;
        // Set up before anything is mounted; `mounted` stays empty until there is something to
        // undo, so the guard also suits the rows without a mount.
        auto unmount = qScopeGuard([&] {
            if (!mounted.isEmpty())
                ::umount2(mounted.constData(), MNT_DETACH);
        });
        // Makes a folder read-only even for root, whom permission bits would not stop. It takes
        // two calls, as Linux ignores the read-only flag on the call that makes a bind mount and
        // takes it only on the remount.
        auto readOnly = [&](const QString& where) {
            const QByteArray at = QFile::encodeName(where);
            if (::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0)
                return false;
            // Noted between the two calls, so that a bind mount whose change to read-only fails is
            // still unmounted by the guard.
            mounted = at;
            return ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        };
        if (fault == "read-only bay" && !readOnly(env.examBay()))
            QSKIP("no read-only bind mount can be made here");
        if (fault == "read-only folder" && (!QDir().mkpath(path) || !readOnly(path)))
            QSKIP("no read-only bind mount can be made here");
        if (fault == "file") {
            QFile plain(path);
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }
        const Run run = download(env, server.base() + "/setup/G47-318-setup", path + "/G47-318-setup");
        QVERIFY(!run.result);
        QVERIFY(run.cancelPressed);
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(env.msgs().prompts(), QStringList{"Nothing was downloaded, as the folder " + path + cause});
        QCOMPARE(env.msgs().shown[0].title, QString("Error Downloading File"));
        QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly | vbCritical));
        QVERIFY(!QFile::exists(path + "/G47-318-setup.part"));
    }

    // However fast the bytes come, the progress figures repaint at most ten
    // times a second, and the last ones show the whole file.
    void progressRepaintsAtMostTenTimesASecond()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(400 * 1024);
        // 409600 bytes in pieces of 2048 are 200 pieces, and 5 ms apart they last about a second.
        // Repainting for each piece would give around 200 repaints where about ten are allowed.
        HttpAnswer steady = HttpAnswer::make(200, "OK", body);
        steady.trickleBytes = 2048;
        steady.trickleMs = 5;
        server.answers << steady;
        frmDownload& dialog = Forms::get<frmDownload>();
        QList<qint64> paints;
        QElapsedTimer clock;
        clock.start();
        connect(dialog.ProgressBar, &QProgressBar::valueChanged, this, [&](int v) {
            // Leaves out the change back to zero at the start, which is not a progress figure and
            // may lie close to the first one.
            if (v > 0)
                paints << clock.elapsed();
        });
        const QString dest = env.examBay() + "/Download/steady";
        QVERIFY(download(env, server.base() + "/steady", dest).result);
        QCOMPARE(readAll(dest), body);
        QVERIFY2(paints.size() >= 2, qPrintable(QString::number(paints.size())));
        // Every repaint but the last, which shows the end, is 100 ms after the one before.
        for (int i = 1; i + 1 < paints.size(); ++i)
            QVERIFY2(paints[i] - paints[i - 1] >= 100, qPrintable(QString("repaint %1 after %2 ms")
                                                                    .arg(i).arg(paints[i] - paints[i - 1])));
        QCOMPARE(dialog.ProgressBar->value(), body.size());
        QVERIFY(dialog.TimeLabel->text().endsWith("(400 KB of 400 KB copied)"));
    }

    // The bytes the disk has not taken yet wait in the connection: while the
    // console is busy, the server cannot send the file into its memory.
    void busyConsoleHoldsTheTransferBack()
    {
        constexpr qint64 kSize = 32LL * 1024 * 1024;
        ConsoleEnv env;
        FloodServer server(kSize);
        frmDownload& dialog = Forms::get<frmDownload>();
        qint64 aheadWhileBusy = -1;
        // The handler runs inside the dialog's own update, on the GUI thread. Waiting in it
        // therefore stops the event loop, just as other work of the console would.
        connect(dialog.ProgressBar, &QProgressBar::valueChanged, this, [&](int received) {
            // Done only for the first figure above zero; later ones return at once, so the rest of
            // the transfer runs at full speed.
            if (aheadWhileBusy >= 0 || received <= 0)
                return;
            // The console does something else for a while: as far as the
            // transfer is concerned, it stops reading.
            server.waitUntilStuck(700);
            // The lead of the server over the bytes the dialog has shown. If the console took in
            // data without a limit, it would come near the full 32 MB.
            aheadWhileBusy = server.sent() - received;
        });
        const QString dest = env.examBay() + "/Download/flood";
        QVERIFY(download(env, server.url(), dest).result);
        QVERIFY(aheadWhileBusy >= 0);
        // The socket buffers of both ends (a few MB) and the console's own
        // bound, no more; an unbound read takes in the whole file.
        QVERIFY2(aheadWhileBusy < kSize / 2, qPrintable(QString("%1 bytes ahead").arg(aheadWhileBusy)));
        QCOMPARE(QFileInfo(dest).size(), kSize);
        QFile file(dest);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Samples where a mistake in joining the pieces would show: the first byte, the last of
        // the server's first 64 KB block, one at an odd place past the middle, and the last of the
        // file.
        for (const qint64 at : {qint64(0), qint64(65535), kSize / 2 + 7, kSize - 1}) {
            QVERIFY(file.seek(at));
            QCOMPARE(file.read(1), QByteArray(1, FloodServer::byteAt(at)));
        }
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<QString>("prompt");  // %1 = the URL
        QTest::addColumn<QString>("title");
        QTest::newRow("204") << QByteArray("HTTP/1.1 204 No Content") << true << "Nothing to download!" << "No Content";
        QTest::newRow("401") << QByteArray("HTTP/1.1 401 Unauthorized") << true << "Authorization failed!" << "Unauthorized";
        QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found") << true << "The file, \"%1\" was not found!"
                             << "File Not Found";
        QTest::newRow("500") << QByteArray("HTTP/1.1 500 Server Error") << true
                             << "Could not connect to server.Please try after some time." << "Download";
        // Without a length the download is refused, and it says nothing: the empty prompt stands
        // for "no box at all", which the test checks separately.
        QTest::newRow("no Content-Length") << QByteArray("HTTP/1.1 200 OK") << false << "" << "";
        // The server closes the connection without a usable answer. This has a box other than the
        // one for a connection that is refused, which deadServerGivesNoResponse covers.
        QTest::newRow("no status line") << QByteArray() << false
                                        << "Cannot establish connection.\r\rCheck your Internet connection and try again."
                                        << "Cannot Establish Connection";
    }

    void failures()
    {
        QFETCH(QByteArray, statusLine);
        QFETCH(bool, withLength);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        ConsoleEnv env;
        ScriptedHttpServer server;
        HttpAnswer a;
        a.statusLine = statusLine;
        a.body = "some body";
        if (withLength)
            a.headers << qMakePair(QByteArray("Content-Length"), QByteArray("9"));
        server.answers << a;
        server.fallback = a;  // a connection closed before any answer is tried once more
        const QString dest = env.examBay() + "/Download/setup-a";
        QDir().mkpath(env.examBay() + "/Download");
        // A complete file of the same name is in place before the failing download. It must come
        // through unchanged, as a new file may take its place only when it is complete.
        QFile earlier(dest);
        earlier.open(QIODevice::WriteOnly);
        earlier.write("an earlier complete download");
        earlier.close();
        const QString url = server.base() + "/setup-a";
        const Run run = download(env, url, dest);
        QVERIFY(!run.result);
        QVERIFY(run.cancelPressed);
        if (prompt.isEmpty()) {
            QVERIFY(env.msgs().shown.isEmpty());
        } else {
            // Only the prompt for 404 has a place for the address. For the others arg() returns
            // the text unchanged, with a warning from Qt in the output.
            QCOMPARE(env.msgs().prompts(), QStringList{prompt.arg(url)});
            QCOMPARE(env.msgs().shown[0].title, title);
        }
        QVERIFY(!QFile::exists(dest + ".part"));
        QCOMPARE(readAll(dest), QByteArray("an earlier complete download"));
    }

    void deadServerGivesNoResponse()
    {
        ConsoleEnv env;
        const ClosedPort refusing;
        const QString url = QString("http://127.0.0.1:%1/setup-a").arg(refusing.port());
        const Run run = download(env, url, env.examBay() + "/Download/setup-a");
        QVERIFY(!run.result);
        QCOMPARE(env.msgs().prompts(), QStringList{"Cannot get response from server.Please try again after some time."});
        QCOMPARE(env.msgs().shown[0].title, QString("No Response"));
    }

    void cancel_data()
    {
        QTest::addColumn<int>("how");  // 0 button, 1 Esc, 2 close box
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void cancel()
    {
        QFETCH(int, how);
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QByteArray body = payload(200000);
        HttpAnswer slow = HttpAnswer::make(200, "OK", body);
        // The whole body would take 200 pieces of 20 ms, about four seconds, so the cancelling
        // comes well before the end.
        slow.trickleBytes = 1000;
        slow.trickleMs = 20;
        server.answers << slow;
        const QString dest = env.examBay() + "/Download/setup-a";
        QDir().mkpath(env.examBay() + "/Download");
        QFile earlier(dest);
        earlier.open(QIODevice::WriteOnly);
        earlier.write("earlier");
        earlier.close();
        frmDownload& dialog = Forms::get<frmDownload>();
        QTimer poke;
        connect(&poke, &QTimer::timeout, this, [&] {
            // Waits until at least 3000 bytes are shown, so there is a partial file to clean up.
            // The timer fires while download() has not yet returned, from the event loop the
            // dialog keeps running.
            if (dialog.ProgressBar->value() < 3000)
                return;
            // Stopped before the action, because that opens a box and runs events of its own, in
            // which a second tick would cancel again.
            poke.stop();
            if (how == 0)
                QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        poke.start(10);
        const Run run = download(env, server.base() + "/setup-a", dest);
        QVERIFY(!run.result);
        QVERIFY(run.cancelPressed);
        QCOMPARE(env.msgs().prompts(), QStringList{"Download cancelled by user"});
        QCOMPARE(env.msgs().shown[0].title, QString("Download Error"));
        QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly | vbCritical));
        QVERIFY(!QFile::exists(dest + ".part"));
        QCOMPARE(readAll(dest), QByteArray("earlier"));
        QVERIFY(!dialog.isVisible());
        ConsoleEnv::settle();
    }

    // --- Download And Install from the list ---

    void installRuns_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("hash");  // 0 none, 1 matching, 2 wrong, 3 matching in capitals
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("runs");
        // What the rows say together: a listed digest decides, in small or capital letters; with
        // none listed, the file is accepted only over HTTPS; and a verified file still runs only
        // after Yes.
        QTest::newRow("matching hash") << false << 1 << int(vbYes) << true;
        QTest::newRow("matching hash, No") << false << 1 << int(vbNo) << false;
        QTest::newRow("matching hash in capitals") << false << 3 << int(vbYes) << true;
        QTest::newRow("wrong hash") << false << 2 << int(vbYes) << false;
        QTest::newRow("plain HTTP, no hash") << false << 0 << int(vbYes) << false;
        QTest::newRow("HTTPS, no hash") << true << 0 << int(vbYes) << true;
    }

    void installRuns()
    {
        QFETCH(bool, tls);
        QFETCH(int, hash);
        QFETCH(int, answer);
        QFETCH(bool, runs);
        ConsoleEnv env;
        const QString dir = TOLV_TEST_TLS_DIR;
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        if (tls) {
            // The server's certificate is known to no authority, so it is added to the trusted
            // ones for this test. The default configuration is shared by the whole process and is
            // set back after the press.
            QSslConfiguration conf = before;
            conf.addCaCertificates(dir + "/localhost-cert.pem");
            QSslConfiguration::setDefaultConfiguration(conf);
        }
        ScriptedHttpServer server(tls ? dir + "/localhost-cert.pem" : QString(), tls ? dir + "/localhost-key.pem" : QString());
        const QString marker = env.root() + "/setup-ran";
        const QByteArray script = setupScript(marker).toUtf8();
        server.answers << HttpAnswer::make(200, "OK", script);
        const QString matching = QString(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex());
        // The wrong digest has the 64 hexadecimal digits of a SHA-256 value, so it is refused for
        // not matching and not for its form.
        const QString digest = hash == 0 ? QString()
                               : hash == 1 ? matching
                               : hash == 3 ? matching.toUpper()
                                           : QString(64, 'a');
        env.exec("UPDATE AvailExams SET Link = ?, Sha256 = ?, Installed = 'NO' WHERE SrNo = 0",
                 {server.base() + "/setup/G47-318-setup", digest});
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        bool shownWhileRunning = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            // True if the console is seen while the setup program runs: the file is in place, the
            // question has been asked, and the script has not yet written its marker. With a sleep
            // of half a second and a look every 50 ms, a visible console would be caught.
            if (QFileInfo::exists(env.examBay() + "/Download/G47-318-setup") && !QFile::exists(marker) && f.isVisible()
                && env.msgs().shown.size() > 0)
                shownWhileRunning = true;
        });
        env.msgs().answers << answer;
        probe.start(50);
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);
        probe.stop();
        QSslConfiguration::setDefaultConfiguration(before);

        const QString file = env.examBay() + "/Download/G47-318-setup";
        // Checked without waiting, right after the press: the click must not return before the
        // setup program has ended, and then the console has to be visible again.
        QCOMPARE(QFile::exists(marker), runs);
        QVERIFY(f.isVisible());
        if (runs) {
            QVERIFY(!shownWhileRunning);
            QVERIFY(QFileInfo(file).permissions() & QFile::ExeOwner);
        }
        if (hash == 2 || (hash == 0 && !tls)) {
            QVERIFY(!QFile::exists(file));
            QCOMPARE(env.msgs().shown.size(), 1);
            QCOMPARE(env.msgs().shown[0].title, QString("Download And Install"));
        } else {
            QCOMPARE(env.msgs().shown[0].prompt, "Run G47-318-setup downloaded from 127.0.0.1?");
            QCOMPARE(env.msgs().shown[0].buttons & 0x7, int(vbYesNo));
        }
    }

    // The digest is taken as the bytes arrive, a resumed transfer's too; a
    // table from before the digests (no Sha256 column) verifies nothing, and a
    // file that is not verified never stays in the Download folder.
    void verifiedAsItArrives_data()
    {
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<bool>("digestColumn");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("runs");
        QTest::newRow("resumed, matching digest") << true << true << false << true;
        QTest::newRow("no Sha256 column, plain HTTP") << false << false << false << false;
        QTest::newRow("no Sha256 column, resumed over plain HTTP") << true << false << false << false;
        QTest::newRow("no Sha256 column, HTTPS") << false << false << true << true;
    }

    void verifiedAsItArrives()
    {
        QFETCH(bool, resumed);
        QFETCH(bool, digestColumn);
        QFETCH(bool, tls);
        QFETCH(bool, runs);
        ConsoleEnv env;
        const QString dir = TOLV_TEST_TLS_DIR;
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        if (tls) {
            QSslConfiguration conf = before;
            conf.addCaCertificates(dir + "/localhost-cert.pem");
            QSslConfiguration::setDefaultConfiguration(conf);
        }
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        ScriptedHttpServer server(tls ? dir + "/localhost-cert.pem" : QString(), tls ? dir + "/localhost-key.pem" : QString());
        const QString marker = env.root() + "/setup-ran";
        // Long enough to break off and resume 4096 bytes back.
        const QByteArray script = setupScript(marker).toUtf8() + ("# " + QByteArray(78, 'x') + "\n").repeated(300);
        if (resumed) {
            // Bytes 5904 to 9999 arrive twice. The digest matches only if each byte of the file is
            // counted once, so this row fails if the repeated 4096 go into the sum a second time.
            server.answers << dropped(script, 10000)
                           << HttpAnswer::make(206, "Partial Content", script.mid(5904), 5904, script.size());
            env.msgs().answers << vbRetry;
        } else {
            server.answers << HttpAnswer::make(200, "OK", script);
        }
        env.msgs().answers << vbYes;
        if (digestColumn)
            env.exec("UPDATE AvailExams SET Sha256 = ? WHERE SrNo = 0",
                     {QString(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex())});
        else {
            // The table as the console's setup made it before the digests.
            env.exec("CREATE TABLE Earlier (SrNo INTEGER, ExamNum TEXT COLLATE NOCASE, ExamName TEXT, Link TEXT, "
                     "Installed TEXT)");
            // The table is rebuilt without the column by copying the rows into a new one and
            // giving that the old name. With no digest to be had, the case is treated like an
            // empty one: HTTPS passes, plain HTTP does not.
            env.exec("INSERT INTO Earlier SELECT SrNo, ExamNum, ExamName, Link, Installed FROM AvailExams");
            env.exec("DROP TABLE AvailExams");
            env.exec("ALTER TABLE Earlier RENAME TO AvailExams");
        }
        // Kept apart from the digest because this statement fits both forms of the table, while
        // one that names Sha256 would fail on the rebuilt one.
        env.exec("UPDATE AvailExams SET Link = ?, Installed = 'NO' WHERE SrNo = 0",
                 {server.base() + "/setup/G47-318-setup"});
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);

        const QString file = env.examBay() + "/Download/G47-318-setup";
        QCOMPARE(server.requests.size(), resumed ? 2 : 1);
        QCOMPARE(QFile::exists(marker), runs);
        QCOMPARE(QFile::exists(file), runs);
        QVERIFY(!QFile::exists(file + ".part"));
        const QString last = env.msgs().shown.last().prompt;
        if (runs)
            QCOMPARE(last, QString("Run G47-318-setup downloaded from 127.0.0.1?"));
        else
            QCOMPARE(last, QString("The downloaded file G47-318-setup could not be verified and was deleted. "
                                   "Nothing was run."));
        QVERIFY(f.isVisible());
    }

    // The check against the list cannot be made (its table is gone by the end
    // of the transfer): the fault is told, and the file, complete yet not
    // verified, is not left behind to be run by hand.
    void databaseFaultAtTheCheckLeavesNoFile()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        const QString marker = env.root() + "/setup-ran";
        const QByteArray script = setupScript(marker).toUtf8() + ("# " + QByteArray(78, 'x') + "\n").repeated(300);
        server.answers << dropped(script, 10000)
                       << HttpAnswer::make(206, "Partial Content", script.mid(5904), 5904, script.size());
        env.exec("UPDATE AvailExams SET Link = ?, Sha256 = ?, Installed = 'NO' WHERE SrNo = 0",
                 {server.base() + "/setup/G47-318-setup",
                  QString(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex())});
        // Yes stands ready for a question to run the program that should not come. If it came, the
        // script would run and the marker check below would fail.
        env.msgs().answers << vbRetry << vbYes;
        // The box after the drop is a moment when the start has already read the table and the
        // check at the end has not. Renaming it there makes only the second reading fail.
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
            if (box.title == "Download Incomplete")
                env.exec("ALTER TABLE AvailExams RENAME TO Elsewhere");
        };
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);

        const QString file = env.examBay() + "/Download/G47-318-setup";
        QCOMPARE(server.requests.size(), 2);
        QVERIFY2(env.msgs().shown.last().prompt.contains("AvailExams"), qPrintable(env.msgs().prompts().join('\n')));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(file + ".part"));
        QVERIFY(!QFile::exists(marker));
        QVERIFY(f.isVisible());
    }

    void availableRows()
    {
        ConsoleEnv env;
        env.exec("DELETE FROM AvailExams");
        // Only "NO", with spaces round it or without, offers an exam. "No" in mixed case and an
        // empty field count as not offered, so the comparison trims the text but keeps to the
        // case.
        const QList<QVariant> installed = {"Yes", "No", "NO", " NO ", QVariant()};
        for (int i = 0; i < installed.size(); ++i)
            env.exec("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, ?, ?, ?)",
                     {i, QString("E%1").arg(i), QString("Exam %1").arg(i), QString("https://x.example/e%1").arg(i),
                      installed[i]});
        frmTolv& f = Forms::get<frmTolv>();
        QCOMPARE(f.mintAvailCount, 5);
        const QList<bool> enabled = {false, false, true, true, false};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.roExam1(i)->isEnabled(), enabled[i]);
            QCOMPARE(f.lblExamName1(i)->isEnabled(), enabled[i]);
            QCOMPARE(f.cmdDownld1(i)->isEnabled(), enabled[i]);
            QCOMPARE(f.roExam1(i)->text(), QString("E%1").arg(i));
            QCOMPARE(f.lblExamName1(i)->text(), QString("Exam %1 Tessaro Trainer").arg(i));
            QCOMPARE(f.cmdDownld1(i)->text(), QString("Download And Install Practice Exam"));
            QCOMPARE(f.cmdDownld1(i)->toolTip(), QString("Download And Install Exam %1 Practice Exam").arg(i));
            QCOMPARE(f.mintAvailRowTop[i], 180 + 500 * i);
        }
        // The choice starts on the first row that can be downloaded.
        QCOMPARE(f.availChoice(), 2);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f.roExam1(i)->Value(), i == 2);
        QVERIFY(!f.VScroll2->isVisible());

        // Two clicks: the row's option, then its button.
        Forms::show(f);
        // Row 3 can be downloaded but the choice stands on row 2, so its button only asks for the
        // selection and goes no further.
        f.cmdDownld1_Click(3);
        QCOMPARE(env.msgs().prompts(), QStringList{"Please select 'Download' Button of selected exam"});
        QCOMPARE(env.msgs().shown[0].title, QString("Invalid Selection"));
        env.msgs().clear();
        f.roExam1(3)->setValue(true);
        // Being offline is found before the dialog is needed, so after this press frmDownload must
        // not even have been loaded.
        env.links().online = false;
        f.cmdDownld1_Click(3);
        QCOMPARE(env.msgs().prompts(), QStringList{"Please check your internet connection"});
        QCOMPARE(env.msgs().shown[0].title, QString("No Internet Connection"));
        QVERIFY(f.isVisible());
        QVERIFY(!Forms::isLoaded<frmDownload>());
    }

    // The list shows the exams as they stood at the start: one uninstalled
    // since shows installed until the next start, also where its row is read
    // only later, when it first comes into view.
    void uninstalledExamShowsAsBuilt()
    {
        constexpr int kRows = 600;
        // Close to the end of 600 rows, so the row is not in view at the start and is read from
        // the table only after the scrolling below.
        constexpr int kAlpha = 597;
        ConsoleEnv env;
        {
            // The batch puts the 600 inserts into one transaction, which is much faster than one
            // for each. The block closes the database before the form reads it.
            modGlobals::ExamDb db;
            Connection::Batch batch(db);
            db.Execute("DELETE FROM AvailExams");
            for (int i = 0; i < kRows; ++i)
                db.Execute("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, 'X', "
                           "'https://x.example/a', 'NO')",
                           {i, i == kAlpha ? QString("A10-100") : QString("E%1").arg(i)});
            batch.commit();
        }
        env.addExamFolder("A10-100(Alpha Exam)");
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        f.CmdUninstall_Click(0);
        QVERIFY(env.msgs().shown.isEmpty());
        // The table has said NO all along; the exam counted as installed because of its folder. A
        // row built from the table and the folders as they are now would be offered, so the
        // disabled row below must come from what was noted at the start.
        QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = ?", {kAlpha}).toString(), QString("NO"));
        f.SSTab1->setCurrentIndex(1);
        f.VScroll2->setValue(f.VScroll2->Max());
        QVERIFY(f.roExam1.exists(kAlpha));
        QCOMPARE(f.roExam1(kAlpha)->text(), QString("A10-100"));
        QVERIFY(!f.roExam1(kAlpha)->isEnabled());
        QVERIFY(!f.cmdDownld1(kAlpha)->isEnabled());
        // The neighbour is offered, so it is this one exam that is disabled and not the whole
        // later part of the list.
        QVERIFY(f.cmdDownld1(kAlpha - 1)->isEnabled());
    }

    // The table is read in one pass; row i shows the first table row whose
    // SrNo is i, and a row number without a table row reads nothing.
    void availableRowsBySrNo()
    {
        ConsoleEnv env;
        env.exec("DELETE FROM AvailExams");
        // Four records make four rows, 0 to 3. SrNo 0 is there twice and the first, Alpha, wins; 1
        // and 3 have no record; 7 lies past the last row and is not shown.
        const QList<QVariantList> rows = {{2, "C2", "Charlie", "NO"}, {0, "A0", "Alpha", "NO"},
                                          {0, "D0", "Duplicate", "NO"}, {7, "O7", "Outside", "NO"}};
        for (const QVariantList& r : rows)
            env.exec("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, ?, 'https://x.example/a', ?)",
                     r);
        frmTolv& f = Forms::get<frmTolv>();
        QCOMPARE(f.mintAvailCount, 4);
        const QStringList nums = {"A0", "", "C2", ""};
        // A row without a record has an empty number, this short text as its title and a disabled
        // button.
        const QStringList names = {"Alpha Tessaro Trainer", " Tessaro T", "Charlie Tessaro Trainer", " Tessaro T"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.roExam1(i)->text(), nums[i]);
            QCOMPARE(f.lblExamName1(i)->text(), names[i]);
            QCOMPARE(f.cmdDownld1(i)->isEnabled(), !nums[i].isEmpty());
        }
    }

    // A long list has controls for the rows in its view alone: they follow
    // the bar, and the relayout puts them where it puts the first row.
    void longListHasControlsForTheRowsInView_data()
    {
        QTest::addColumn<bool>("widened");
        QTest::newRow("scrolled") << false;
        QTest::newRow("enlarged") << true;
    }

    void longListHasControlsForTheRowsInView()
    {
        QFETCH(bool, widened);
        constexpr int kRows = 3000;
        ConsoleEnv env;
        {
            modGlobals::ExamDb db;
            Connection::Batch batch(db);
            db.Execute("DELETE FROM AvailExams");
            for (int i = 0; i < kRows; ++i)
                db.Execute("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, ?, ?, 'NO')",
                           {i, QString("E%1").arg(i), QString("Exam %1").arg(i), QString("https://x.example/e%1").arg(i)});
            batch.commit();
        }
        frmTolv& f = Forms::get<frmTolv>();
        QCOMPARE(f.mintAvailCount, kRows);
        Forms::show(f);
        QTRY_VERIFY(f.isVisible());
        QTRY_VERIFY(f.placementSettled());
        f.SSTab1->setCurrentIndex(1);
        const int last = kRows - 1;
        QCOMPARE(f.mintAvailRowTop[last], 180 + 500 * last);
        // The view is 3735 twips high. Row 7 starts at 180 + 3500 = 3680, just inside it, and so
        // has controls from the start.
        QVERIFY(f.roExam1.exists(7));
        QVERIFY(!f.roExam1.exists(last));
        // A few rows' worth of controls, however long the list.
        QVERIFY2(f.Picture5->findChildren<QPushButton*>().size() < 20,
                 qPrintable(QString::number(f.Picture5->findChildren<QPushButton*>().size())));
        if (widened) {
            f.setWidth(12345 * 3 / 2);
            f.setHeight(8595 * 4 / 3);
            QTRY_VERIFY(FormRelayout::GetScaleHeightPercent(f) > 120);
            // The expected places use whole-number division as the relayout does. Row 5 is laid
            // out at 180 + 2500 = 2680; at 133 percent it comes to 3564, the fraction cut off.
            const int w = FormRelayout::GetScaleWidthPercent(f);
            const int h = FormRelayout::GetScaleHeightPercent(f);
            QVERIFY(w > 140);
            // As the relayout places a row: the laid-out place scaled.
            QCOMPARE(Twips::geometry(f.roExam1(5)).topLeft(), QPoint(120 * w / 100, (180 + 500 * 5) * h / 100));
            QCOMPARE(Twips::geometry(f.cmdDownld1(5)).topLeft(), QPoint(6600 * w / 100, (190 + 500 * 5) * h / 100));
            QCOMPARE(Twips::geometry(f.lblExamName1(5)).width(), 3165 * w / 100);
        } else {
            // Scrolled by 3000, row 10 moves from 5180 to 2180, its title 60 below that and its
            // button 10 above. Row 1 would be at 680 - 3000 = -2320, above the view, so it has no
            // controls any more.
            f.VScroll2->setValue(3000);
            // As the bar places a row.
            QCOMPARE(Twips::top(f.roExam1(10)), 180 + 500 * 10 - 3000);
            QCOMPARE(Twips::top(f.lblExamName1(10)), 180 + 500 * 10 - 3000 + 60);
            QCOMPARE(Twips::top(f.cmdDownld1(10)), 180 + 500 * 10 - 3000 - 10);
            QVERIFY(!f.roExam1.exists(1));
        }
        // The last row is reached and chosen like any other, its controls
        // those of a row that left the view.
        f.VScroll2->setValue(f.VScroll2->Max());
        QVERIFY(f.roExam1.exists(last));
        QVERIFY(!f.roExam1.exists(10));
        QCOMPARE(f.roExam1(last)->text(), QString("E%1").arg(last));
        QCOMPARE(f.lblExamName1(last)->text(), QString("Exam %1 Tessaro Trainer").arg(last));
        QVERIFY(f.cmdDownld1(last)->isEnabled());
        QVERIFY(!f.roExam1(last)->Value());
        QVERIFY(QRect(QPoint(0, 0), f.Picture5->size()).contains(f.roExam1(last)->geometry()));
        // The click goes near the left edge at half height, so it does not depend on how wide the
        // option is in the enlarged window.
        QTest::mouseClick(f.roExam1(last), Qt::LeftButton, {}, QPoint(5, f.roExam1(last)->height() / 2));
        QCOMPARE(f.availChoice(), last);
        // Offline, the press ends at the connection box without a download. Reaching that box also
        // shows that the choice was accepted, as an unselected row would ask for the selection
        // instead.
        env.links().online = false;
        QTest::mouseClick(f.cmdDownld1(last), Qt::LeftButton);
        QCOMPARE(env.msgs().prompts(), QStringList{"Please check your internet connection"});
        // Back at the top (the focus elsewhere: a focused row keeps its
        // controls), the first row is as it was and no longer chosen.
        f.cmdExit->setFocus();
        f.VScroll2->setValue(0);
        QVERIFY(!f.roExam1.exists(last));
        QVERIFY(!f.roExam1(0)->Value());
        QCOMPARE(f.roExam1(1)->text(), QString("E1"));
        QVERIFY(!f.roExam1(1)->Value());
    }

    void noRowsShowTheHeadings()
    {
        ConsoleEnv env;
        env.exec("DELETE FROM AvailExams");
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        f.SSTab1->setCurrentIndex(1);
        QCOMPARE(f.mintAvailCount, 0);
        // Row 0 has its controls even when the table is empty, so they can be asked for here; they
        // are only hidden.
        QVERIFY(!f.roExam1(0)->isVisible());
        QVERIFY(!f.cmdDownld1(0)->isVisible());
        QVERIFY(f.lblExamNum1->isVisible());
        QCOMPARE(f.lblExamTitle1->text(), QString("Practice Exam Title"));
    }

    void availableScroll_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("max");
        // Seven rows end at 180 + 3000 + 495 = 3675, inside the view of 3735, so the sum the other
        // rows use would give -60. The bar is shown all the same, with a range of its own.
        QTest::newRow("7 rows") << 7 << 2100;
        // The top of the last row plus its height of 495, less the view of 3735: for 25 rows 12180
        // + 495 - 3735 = 8940. Scrolled to the end, the last row then finishes exactly at the
        // lower edge.
        QTest::newRow("25 rows") << 25 << 180 + 500 * 24 + 495 - 3735;
        QTest::newRow("66 rows") << 66 << 180 + 500 * 65 + 495 - 3735;
        // From the 67th row on the tops pass 32767.
        QTest::newRow("67 rows") << 67 << 180 + 500 * 66 + 495 - 3735;
        // Here the bar's own range, 59680 + 495 - 3735 = 56440, passes 32767 too, not just the
        // tops of the rows; at 67 rows it is still 29940.
        QTest::newRow("120 rows") << 120 << 180 + 500 * 119 + 495 - 3735;
    }

    void availableScroll()
    {
        QFETCH(int, rows);
        QFETCH(int, max);
        ConsoleEnv env;
        env.exec("DELETE FROM AvailExams");
        for (int i = 0; i < rows; ++i)
            env.exec("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, 'X', 'https://x.example/a', 'NO')",
                     {i, QString("E%1").arg(i)});
        frmTolv& f = Forms::get<frmTolv>();
        const int last = rows - 1;
        QCOMPARE(f.mintAvailCount, rows);
        QCOMPARE(f.mintAvailRowTop[last], 180 + 500 * last);
        QVERIFY(!f.VScroll2->isHidden());
        QCOMPARE(f.VScroll2->Max(), max);
        f.VScroll2->setValue(max);
        QCOMPARE(f.VScroll2->Value(), max);
        QVERIFY(f.roExam1.exists(last));
        QCOMPARE(f.roExam1(last)->text(), QString("E%1").arg(last));
        // The bar is drawn over the rows loaded after it.
        const QObjectList kids = f.Picture5->children();
        // Qt draws the children of a widget in their order, later ones on top. No widget may
        // therefore follow the bar in the list, or a row loaded later would cover it.
        for (qsizetype i = kids.indexOf(f.VScroll2) + 1; i < kids.size(); ++i)
            QVERIFY(!qobject_cast<QWidget*>(kids[i]));
        const int top = 180 + 500 * last;
        QVERIFY(Twips::top(f.roExam1(last)) >= 0);
        QVERIFY(Twips::top(f.roExam1(last)) + 495 <= 3735);
        QCOMPARE(Twips::top(f.roExam1(last)), top - max);
        QCOMPARE(Twips::top(f.lblExamName1(last)), top - max + 60);
        QCOMPARE(Twips::top(f.cmdDownld1(last)), top - max - 10);
        // While the bar is dragged the button sits 100 above the row's top instead of 10, and
        // letting go puts it back. With 25 rows and the bar at 8790 the row is at 3390, the button
        // at 3290 during the drag and at 3380 after it.
        f.VScroll2->setSliderDown(true);
        f.VScroll2->setValue(max - 150);
        QCOMPARE(Twips::top(f.cmdDownld1(last)), top - (max - 150) - 100);
        f.VScroll2->setSliderDown(false);
        QCOMPARE(Twips::top(f.cmdDownld1(last)), top - (max - 150) - 10);
    }

    // --- texts ---

    void formatBytes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << 1023.0 << "" << "1023 bytes";
        QTest::newRow("1024") << 1024.0 << "" << "1 KB";
        QTest::newRow("1536 ###.0") << 1536.0 << "###.0" << "1.5 KB";
        // Below 1024 the number is given in whole bytes and the format is not used.
        QTest::newRow("512 ###.0 KB range start") << 1024.0 * 0.5 << "###.0" << "512 bytes";
        // Without a format, MB and GB have one decimal while KB has none, as the rows for 1024 and
        // 2147483648 show beside this one.
        QTest::newRow("1048576") << 1048576.0 << "" << "1.0 MB";
        QTest::newRow("2147483648") << 2147483648.0 << "" << "2.0 GB";
        QTest::newRow("-1") << -1.0 << "" << "";
        // The range for bytes ends at 1023 and the one for KB begins at 1024. A fraction between
        // them belongs to neither and gives an empty text, just like a negative number.
        QTest::newRow("1023.5") << 1023.5 << "" << "";
    }

    void formatBytes()
    {
        QFETCH(double, value);
        QFETCH(QString, fmt);
        QFETCH(QString, text);
        QCOMPARE(modGlobals::FormatBytes(value, fmt), text);
    }

    void formatTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59") << 59.0 << "59 sec";
        QTest::newRow("60") << 60.0 << "1 min 0 sec";
        QTest::newRow("3599") << 3599.0 << "59 min 59 sec";
        QTest::newRow("3600") << 3600.0 << "1 hr 0 min";
        // Between the last value of the seconds form, 59, and the first of the minutes form, 60.
        // It comes out in the form with hours, where 59.5 seconds are rounded to one minute.
        QTest::newRow("59.5") << 59.5 << "0 hr 1 min";
        QTest::newRow("0.5") << 0.5 << "1 sec";
    }

    void formatTime()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(modGlobals::FormatTime(seconds), text);
    }

    void fitText()
    {
        ConsoleEnv env;
        frmDownload& dialog = Forms::get<frmDownload>();
        const QString path = "/home/someone/Exam Bay/Download/setup-01";  // 40 characters
        QCOMPARE(path.size(), 40);
        const QFontMetrics metrics(dialog.font());
        // Makes the label as wide as the first half of the path, so the 40 characters cannot fit
        // and some must give way to the dots.
        dialog.ToLabel->resize(metrics.horizontalAdvance(path.left(20)), dialog.ToLabel->height());
        const QString fitted = modGlobals::FitText(*dialog.ToLabel, path);
        QVERIFY(fitted.contains("..."));
        // Splits at the dots; the path has none of its own. What is left on the two sides must be
        // equally long and be the true beginning and end of the path, so the cut is in the middle.
        const QString head = fitted.section("...", 0, 0);
        const QString tail = fitted.section("...", 1);
        QCOMPARE(head.size(), tail.size());
        QVERIFY(path.startsWith(head));
        QVERIFY(path.endsWith(tail));
        QVERIFY(metrics.horizontalAdvance(fitted) <= dialog.ToLabel->width());
        QCOMPARE(modGlobals::FitText(*dialog.ToLabel, "short.txt"), QString("short.txt"));
    }

    // --- The available list's first choice, and what a download that cannot
    // start tells: the cause that is true, and a retry only where one can work.

    void choiceStartsOnTheFirstOfferedRow_data()
    {
        QTest::addColumn<QStringList>("table");  // "SrNo Installed" in table order; empty: 600 rows, 450 offered
        QTest::addColumn<int>("chosen");
        QTest::newRow("a row of a later page") << QStringList{} << 450;
        // SrNo 0 has two records and the first one counts, which is installed. The second does not
        // make row 0 available, so the choice falls on row 2.
        QTest::newRow("the first row of its SrNo installed, a second offered")
            << QStringList{"0 Yes", "0 NO", "1 Yes", "2 NO"} << 2;
        // "No" is not the "NO" that offers an exam, so no row can be chosen and the choice is -1.
        QTest::newRow("no row offered") << QStringList{"0 Yes", "1 No", "2 Yes"} << -1;
    }

    void choiceStartsOnTheFirstOfferedRow()
    {
        QFETCH(QStringList, table);
        QFETCH(int, chosen);
        if (table.isEmpty()) {
            for (int i = 0; i < 600; ++i)
                table << QString("%1 %2").arg(i).arg(i == 450 ? "NO" : "Yes");
        }
        ConsoleEnv env;
        {
            modGlobals::ExamDb db;
            Connection::Batch batch(db);
            db.Execute("DELETE FROM AvailExams");
            // An entry such as "2 NO" is split at the space into SrNo 2, exam number "E2" and the
            // Installed text "NO".
            for (const QString& row : table)
                db.Execute("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, 'X', "
                           "'https://x.example/a', ?)",
                           {row.section(' ', 0, 0).toInt(), "E" + row.section(' ', 0, 0), row.section(' ', 1)});
            batch.commit();
        }
        frmTolv& f = Forms::get<frmTolv>();
        QCOMPARE(f.availChoice(), chosen);
        Forms::show(f);
        f.SSTab1->setCurrentIndex(1);
        // Rows are 500 apart, so this brings the chosen one to the top of the view, row 450 from
        // 225180 to 180. Without it, a row far down has no controls to check.
        if (chosen > 0 && !f.roExam1.exists(chosen))
            f.VScroll2->setValue(500 * chosen);
        // Goes through the rows that have controls: the chosen one is marked and no other is. With
        // -1 this means that none is.
        for (int i : f.roExam1.indexes())
            QCOMPARE(f.roExam1(i)->Value(), i == chosen);
        if (chosen >= 0) {
            QVERIFY(f.roExam1.exists(chosen));
            QVERIFY(f.roExam1(chosen)->isEnabled());
            QVERIFY(f.cmdDownld1(chosen)->isEnabled());
        }
    }

    void refusedBeforeTheTransfer_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("prompt");  // %1 the download folder, %2 the file name
        QTest::addColumn<bool>("tryLater");    // the handler's own box follows
        QTest::addColumn<bool>("mendable");    // the same press downloads once the cause is gone
        QTest::newRow("a name too long for the file system")
            << "long name"
            << "Nothing was downloaded: the file name %2 is longer than the file system of the folder %1 allows "
               "(36 - File name too long). This exam cannot be downloaded until its download address names a file "
               "with a shorter name."
            << false << false;
        QTest::newRow("a folder in the program's place")
            << "folder"
            << "Nothing was downloaded, as the file %1/%2 could not be made: a folder stands where the file should be "
               "(21 - Is a directory). Remove or rename that folder and press Download And Install Practice Exam "
               "again."
            << true << true;
        QTest::newRow("a folder in the transfer file's place")
            << "part folder"
            << "Nothing was downloaded, as the file %1/%2.part could not be made: a folder stands where the file "
               "should be (21 - Is a directory). Remove or rename that folder and press Download And Install "
               "Practice Exam again."
            << true << true;
        QTest::newRow("an address that names no file")
            << "no file"
            << "Nothing was downloaded: the download address of G47-318, \"%3\", is not the web address of a file. "
               "This exam cannot be downloaded until its address is mended."
            << false << false;
    }

    // Nothing is fetched; the box names the cause, and asks for the press
    // again only where the press can then succeed, which it does.
    void refusedBeforeTheTransfer()
    {
        QFETCH(QString, fault);
        QFETCH(QString, prompt);
        QFETCH(bool, tryLater);
        QFETCH(bool, mendable);
        ConsoleEnv env;
        ScriptedHttpServer server;
        server.answers << HttpAnswer::make(200, "OK", payload(3000));
        const QString folder = env.examBay() + "/Download";
        QVERIFY(QDir().mkpath(folder));
        // The bound belongs to the file system the folder is on and counts bytes. The names made
        // from it consist of the letter s, where one character is one byte, so the lengths can be
        // compared directly.
        const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
        QVERIFY(longest > 0 && longest < 4096);
        const QString name = fault == "long name" ? QString(int(longest) + 1, QChar('s')) : QString("G47-318-setup");
        const QString link = server.base() + "/setup/" + (fault == "no file" ? QString() : name);
        // The digest is that of the served body, so once the cause is gone the file passes the
        // check and the press gets as far as the question to run it.
        env.exec("UPDATE AvailExams SET Link = ?, Sha256 = ? WHERE SrNo = 0",
                 {link, QString(QCryptographicHash::hash(payload(3000), QCryptographicHash::Sha256).toHex())});
        const QString inTheWay = fault == "folder" ? folder + "/" + name : folder + "/" + name + ".part";
        // True for both "folder" and "part folder"; inTheWay holds the place that belongs to each.
        if (fault.contains("folder"))
            QVERIFY(QDir().mkpath(inTheWay));
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QCOMPARE(f.availChoice(), 0);
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);

        QVERIFY(server.requests.isEmpty());
        // replace() is used because arg() fills the lowest number present: in the row that has
        // only %3, the first arg() would put the folder where the address belongs.
        QStringList expected{QString(prompt).replace("%1", folder).replace("%2", name).replace("%3", link)};
        if (tryLater)
            expected << "Error occured in download.Please try after some time";
        QCOMPARE(env.msgs().prompts(), expected);
        QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly | vbCritical));
        QCOMPARE(env.msgs().shown[0].title, QString(fault == "no file" ? "Download Error" : "Error Downloading File"));
        // isFile() and not exists(), as in two of the rows a folder stands there on purpose. What
        // must not be there is a file.
        QVERIFY(!QFileInfo(folder + "/" + name).isFile());
        QVERIFY(!QFileInfo(folder + "/" + name + ".part").isFile());
        QVERIFY(f.isVisible());

        env.msgs().clear();
        if (mendable)
            QVERIFY(QDir(inTheWay).removeRecursively());
        env.msgs().answers << vbNo;  // not run: it is no setup program
        QTest::mouseClick(f.cmdDownld1(0), Qt::LeftButton);
        if (mendable) {
            QCOMPARE(server.requests.size(), 1);
            QCOMPARE(env.msgs().prompts(), QStringList{"Run G47-318-setup downloaded from 127.0.0.1?"});
            QCOMPARE(readAll(folder + "/" + name), payload(3000));
        } else {
            // Nothing has changed for these rows, so the second press must be refused with the
            // same box and again without a request.
            QVERIFY(server.requests.isEmpty());
            QCOMPARE(env.msgs().prompts(), expected);
        }
    }

    // A name the file system holds is downloaded under it, also where the
    // name and ".part" together pass its bound.
    void longestNameIsDownloaded()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        server.answers << HttpAnswer::make(200, "OK", payload(3000));
        const QString folder = env.examBay() + "/Download";
        QVERIFY(QDir().mkpath(folder));
        const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
        QVERIFY(longest > 0 && longest < 4096);
        // With a bound of 255 the name has 252 characters and is allowed, but with ".part" it
        // would have 257. The file must therefore be transferred under some other name that fits.
        const QString name = QString(int(longest) - 3, QChar('s'));
        const Run run = download(env, server.base() + "/setup/" + name, folder + "/" + name);
        QVERIFY2(run.result, qPrintable(env.msgs().prompts().join('\n')));
        QVERIFY(env.msgs().shown.isEmpty());
        QCOMPARE(readAll(folder + "/" + name), payload(3000));
        // Lists hidden entries and folders too, so a transfer file left behind under whatever name
        // would show.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
    }
};

// Supplies main(), which creates the application object the widgets need and runs the slots. The
// class is declared in a .cpp, so the generated moc code has to be included after it or the test
// would not link.
QTEST_MAIN(TestDownload)
#include "tst_download.moc"
