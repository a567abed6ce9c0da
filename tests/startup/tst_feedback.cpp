// Feedback on the question on screen, posted to a server the test starts on 127.0.0.1.

#include "ClosedPort.h"
#include "ExamChildWindows.h"
#include "ExamKit.h"
#include "FeedbackPost.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "frmExam.h"
#include "frmGrade.h"
#include "frmLogin.h"
#include "frmfeedback.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Module1;

namespace {

// A one-route HTTP server: records each request and answers with a fixed
// status and text, or never answers.
class FeedbackServer : public QObject {
public:
    // One parsed request. The body stays as it came over the wire, still form-encoded, so tests
    // can compare exact bytes.
    struct Request {
        QByteArray method, path, contentType, body;
    };

    // With silent set, a request is still read and recorded, but nothing is written and the socket
    // stays open, so the client's post keeps running until it times out or is given up.
    FeedbackServer(int status, QByteArray reply, bool silent = false)
        : m_status(status), m_reply(std::move(reply)), m_silent(silent)
    {
        // No port is given, so the system picks a free one. Tests read it back through port() and
        // build the endpoint from it.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Takes connections until the queue is empty; nextPendingConnection() then returns
            // null and ends the loop.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Counted on accept, before a byte is read, so a test can show that nobody even
                // connected, or that a second send opened no second line.
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    QList<Request> requests;
    int connections = 0;

private:
    // Runs once for each chunk that arrives. It returns early until the header and the whole body
    // are there, and the next readyRead carries on with the bytes kept in m_pending.
    void read(QTcpSocket* socket)
    {
        // The first chunk creates an empty entry. This is a reference into the hash, so it must
        // not be used after the entry is removed below.
        QByteArray& data = m_pending[socket];
        data += socket->readAll();
        const int headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request r;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes
        // off. "POST /Feedback.php HTTP/1.1" then gives the method at 0 and the path at 1; value()
        // yields an empty array if a part is missing.
        const QList<QByteArray> lines = data.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines[0].trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        // Stays 0 when no Content-Length comes, and the request then counts as complete at the end
        // of its header.
        int length = 0;
        for (const QByteArray& line : lines.mid(1)) {
            const int colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                length = value.toInt();
            else if (name == "content-type")
                r.contentType = value;
        }
        // The 4 is the blank line's CR LF CR LF. With the header ending at 150 and a length of 20,
        // the request is complete at 174 bytes.
        if (data.size() < headerEnd + 4 + length)
            return;
        r.body = data.mid(headerEnd + 4, length);
        // Recorded before the silent check, so tests with a silent server can wait for the request
        // to arrive.
        requests << r;
        // Ends the life of what data refers to. Bytes arriving later on this socket would start a
        // new request.
        m_pending.remove(socket);
        if (m_silent)
            return;
        // Any status other than 200 gets the reason text of a 500.
        const QByteArray reason = m_status == 200 ? "OK" : "Internal Server Error";
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " " + reason
                      + "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(m_reply.size()) + "\r\n\r\n" + m_reply);
        // Closes only after the bytes written above have gone out, so the reply is not cut short.
        // It also keeps the promise of "Connection: close".
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_reply;
    bool m_silent;
    // Bytes received so far for each socket whose request is not yet complete.
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// Sets the question number and exam title before the form is fetched and shown, because the form
// builds its subject from both. The default 7 is the number the expected bodies below contain.
frmfeedback& openFeedback(int qid = 7)
{
    gintCurQId = qid;
    gstrExamTitle = "G47-318 Practice Tests";
    frmfeedback& f = Forms::get<frmfeedback>();
    Forms::show(f);
    return f;
}

}  // namespace

// Each test builds its own TestEnv before it opens a window. A slot ending in _data is not a test
// itself; Qt Test runs it to fill the rows for the slot of the same name.
class TestFeedback : public QObject {
    Q_OBJECT
private slots:
    void loadFillsSubjectAndRecipient();
    void shippedEndpointContactsNoRealHost();
    void sendChecks_data();
    void sendChecks();
    void senderKeyFilter();
    void messageLimit();
    void lineBreakCountsAsTwo_data();
    void lineBreakCountsAsTwo();
    void bodyAndEncoding_data();
    void bodyAndEncoding();
    void failureKeepsTheMessage_data();
    void failureKeepsTheMessage();
    void oneSendAtATime();
    void windowTakesNoInputWhileSending();
    void closingWhileSendingSendsNothingMore();
    void examWindowOpensFeedback();
    void timeOutClosesFeedback();
};

void TestFeedback::loadFillsSubjectAndRecipient()
{
    TestEnv env;
    frmfeedback& f = openFeedback(123);
    QCOMPARE(f.Caption(), QString("Feedback"));
    QCOMPARE(f.txtsubject->text(), QString("Question Number. 123 (G47-318 Practice Tests)"));
    QCOMPARE(f.txttoaddr->text(), QString("feedback@tessaro.invalid"));
    // Only the sender is the user's to fill in; subject and recipient are fixed by the form.
    QVERIFY(f.txtsubject->isReadOnly() && f.txttoaddr->isReadOnly());
    QVERIFY(!f.txtfromaddr->isReadOnly());
}

// Checks the endpoint found before any test has set one. The .invalid domain is reserved and never
// resolves, so a post with that setting reaches no host.
void TestFeedback::shippedEndpointContactsNoRealHost()
{
    TestEnv env;
    const QUrl url = FeedbackPost::FeedbackUrl(FeedbackPost::EndpointSetting());
    QVERIFY(url.host().endsWith(".invalid"));
    QCOMPARE(url.path(), QString("/Feedback.php"));
    // The page is appended to the endpoint's path.
    QCOMPARE(FeedbackPost::FeedbackUrl("http://127.0.0.1:8080/x").toString(),
             QString("http://127.0.0.1:8080/x/Feedback.php"));
    // A slash at the end of the endpoint must not be doubled when the page is added.
    QCOMPARE(FeedbackPost::FeedbackUrl("http://127.0.0.1:8080/tessaro/").toString(),
             QString("http://127.0.0.1:8080/tessaro/Feedback.php"));
    QCOMPARE(FeedbackPost::FeedbackUrl("http://127.0.0.1:8080").toString(),
             QString("http://127.0.0.1:8080/Feedback.php"));
    QCOMPARE(FeedbackPost::FeedbackUrl("https://example.invalid").scheme(), QString("https"));
    // An address that is not http or https, and an empty one, gives an invalid QUrl rather than
    // something that could be posted to.
    QVERIFY(!FeedbackPost::FeedbackUrl("file:///etc/passwd").isValid());
    QVERIFY(!FeedbackPost::FeedbackUrl("").isValid());
    // The default wait is 30 seconds. The failure test shortens it, since a silent server would
    // otherwise hold it that long.
    QCOMPARE(FeedbackPost().timeoutMs(), 30000);
}

// Each row breaks one rule and names the box that must get the focus. The fromAfter column is what
// the sender box holds afterwards: a rejected address is cleared, while a missing message leaves a
// good address alone.
void TestFeedback::sendChecks_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("fromAfter");
    QTest::newRow("no sender") << "" << "text" << "Please enter the from address" << int(vbInformation)
                               << "txtfromaddr" << "";
    QTest::newRow("sender without @") << "me.example.org" << "text" << "Invalid email id" << int(vbOKOnly)
                                      << "txtfromaddr" << "";
    QTest::newRow("no message") << "me@example.org" << "" << "Please enter the message body" << int(vbInformation)
                                << "txtmessage" << "me@example.org";
}

void TestFeedback::sendChecks()
{
    QFETCH(QString, from);
    QFETCH(QString, message);
    QFETCH(QString, prompt);
    QFETCH(int, buttons);
    QFETCH(QString, focus);
    QFETCH(QString, fromAfter);
    TestEnv env;
    FeedbackServer server(200, "Thanks");
    // A working server is set although nothing should be sent: a post that slipped past the checks
    // would then show up as a connection.
    env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(server.port()));
    frmfeedback& f = openFeedback();
    f.txtfromaddr->setText(from);
    f.txtmessage->setPlainText(message);
    QTest::mouseClick(f.cmdsend, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{prompt});
    QCOMPARE(env.msgs().shown[0].buttons, buttons);
    QCOMPARE(env.msgs().shown[0].title, QString("Tessaro Trainer"));
    // Asks the form for its own focus widget, which does not depend on the window being the active
    // one.
    QCOMPARE(f.focusWidget()->objectName(), focus);
    QCOMPARE(f.txtfromaddr->text(), fromAfter);
    QVERIFY(Forms::isLoaded<frmfeedback>());
    // Lets waiting events run once, so that a connection already under way could be counted before
    // the check for none.
    QTest::qWait(0);
    QCOMPARE(server.connections, 0);
}

void TestFeedback::senderKeyFilter()
{
    TestEnv env;
    frmfeedback& f = openFeedback();
    // Typed as key events, because setText does not pass through the key filter. The space, comma,
    // plus and exclamation mark are dropped; letters, @, hyphen, underscore and dot get through.
    QTest::keyClicks(f.txtfromaddr, "my name,+x@ex-am_ple.org!");
    QCOMPARE(f.txtfromaddr->text(), QString("mynamex@ex-am_ple.org"));
    // Backspace is a key press too, and the filter must let it through or the user could not
    // correct the address.
    QTest::keyClick(f.txtfromaddr, Qt::Key_Backspace);
    QCOMPARE(f.txtfromaddr->text(), QString("mynamex@ex-am_ple.or"));
    QVERIFY(env.msgs().shown.isEmpty());
}

// Covers the 1000 limit for typing at the end, typing in the middle, pasting and sending. Text
// already in the box is never pushed out to make room.
void TestFeedback::messageLimit()
{
    TestEnv env;
    FeedbackServer server(200, "Thank you for your feedback");
    env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(server.port()));
    frmfeedback& f = openFeedback();
    QPlainTextEdit* box = f.txtmessage;
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // 996 characters, then typing runs into the limit of 1000: the keys that do not fit are refused.
    const QString start = QString("x").repeated(996);
    // 996 and the four letters WXYZ make 1000, so the exclamation mark is the first key refused.
    box->setPlainText(start);
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "WXYZ!");
    QCOMPARE(box->toPlainText(), start + "WXYZ");
    // A key typed in the middle is refused as well; what is there stays.
    box->moveCursor(QTextCursor::Start);
    QTest::keyClick(box, Qt::Key_Q);
    QCOMPARE(box->toPlainText(), start + "WXYZ");

    // A paste keeps what fits of it, in whole characters; a line break counts two (CR LF).
    const QString emoji = QString::fromUtf8("\U0001F600");
    // 995, then a (996), the line break (998), b (999) and one emoji (1000). The emoji counts as
    // one character although QString stores it as two units; the second emoji and "cdef" no longer
    // fit.
    box->setPlainText(QString("y").repeated(995));
    box->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText("a\nb" + emoji + emoji + "cdef");
    box->paste();
    QCOMPARE(box->toPlainText(), QString("y").repeated(995) + "a\nb" + emoji);
    // The cursor ends up behind the pasted part. Both sides count in QString units, so the emoji
    // is two here.
    QCOMPARE(box->textCursor().position(), int(box->toPlainText().size()));
    // Pasted into the middle, the end of the text is kept and the paste is cut.
    box->setPlainText(QString("z").repeated(990) + "END!");
    // 990 and the four of "END!" leave room for 6, so only ABCDEF goes in at position 10, with 980
    // of the z and the ending after it. textCursor() returns a copy, hence the setTextCursor
    // below.
    QTextCursor at = box->textCursor();
    at.setPosition(10);
    box->setTextCursor(at);
    QApplication::clipboard()->setText(alphabet);
    box->paste();
    QCOMPARE(box->toPlainText(), QString("z").repeated(10) + "ABCDEF" + QString("z").repeated(980) + "END!");

    // What is sent is the text as it stands, its end included.
    box->setPlainText(start);
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "WXYZ!");
    box->moveCursor(QTextCursor::Start);
    QTest::keyClick(box, Qt::Key_Q);
    f.txtfromaddr->setText("me@example.org");
    QTest::mouseClick(f.cmdsend, Qt::LeftButton);
    QTRY_COMPARE(server.requests.size(), 1);
    // The message is the last field, so matching from "&body=" to the end proves that neither the
    // refused Q in front nor the refused exclamation mark was sent.
    QVERIFY(server.requests[0].body.endsWith("&body=" + QByteArray("x").repeated(996) + "WXYZ"));
}

void TestFeedback::lineBreakCountsAsTwo_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");  // typed at the end; "\n" is Enter
    QTest::addColumn<QString>("added");
    const QString line = QString("x").repeated(197) + "\n";
    // 985 characters and 5 line breaks count 995: five of ten keys fit.
    QTest::newRow("ten keys after five line breaks") << line.repeated(5) << "ABCDEFGHIJ" << "ABCDE";
    // Enter needs two: 999 and 2 would be 1001, so it is refused although one more letter would
    // fit.
    QTest::newRow("Enter with one character left") << QString("x").repeated(999) << "\n" << "";
    // 998 and 2 make exactly 1000: the Enter is taken and the A after it is refused.
    QTest::newRow("Enter with two characters left") << QString("x").repeated(998) << "\nA" << "\n";
    QTest::newRow("a key after a line break at 998") << QString("x").repeated(998) + "\n" << "A" << "";
}

// The design's text box holds a line break as CR LF, so it counts two of the 1000.
void TestFeedback::lineBreakCountsAsTwo()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, added);
    TestEnv env;
    frmfeedback& f = openFeedback();
    QPlainTextEdit* box = f.txtmessage;
    box->setPlainText(start);
    box->moveCursor(QTextCursor::End);
    // Keys go in one at a time, with Enter as a real Return press, so each is held against the
    // limit as it stands at that moment.
    for (const QChar c : keys) {
        if (c == '\n')
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::keyClicks(box, QString(c));
    }
    QCOMPARE(box->toPlainText(), start + added);
}

void TestFeedback::bodyAndEncoding_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("body");
    // The fields are compared as one string, so their order matters, as does the empty XML field
    // in front. A space becomes a plus, @ becomes %40 and brackets become %28 and %29.
    const QByteArray head = "XML=&from=me%40example.org&to=feedback%40tessaro.invalid"
                            "&sub=Question+Number.+7+%28G47-318+Practice+Tests%29&body=";
    QTest::newRow("plain") << "me@example.org" << "Option B is wrong" << head + "Option+B+is+wrong";
    // These characters separate fields or stand for a space in a form body. Unescaped, the message
    // would break into further fields, and its plus would be read as a blank.
    QTest::newRow("form characters") << "me@example.org" << "a&b=c+d" << head + "a%26b%3Dc%2Bd";
    // Blanks around the sender and the message, the last line break included, are gone from the
    // body. Letters outside ASCII go as UTF-8 bytes: ö is C3 B6 and € is E2 82 AC.
    QTest::newRow("non-ASCII, trimmed") << " me@example.org " << "  Größe: 5 €\n"
                                        << head + "Gr%C3%B6%C3%9Fe%3A+5+%E2%82%AC";
    // Line breaks go as CR LF, as the design's text box holds them.
    QTest::newRow("lines and percent") << "me@example.org" << "100%\nsure\n\nok" << head + "100%25%0D%0Asure%0D%0A%0D%0Aok";
    // Blanks alone pass the check for an empty message, and after trimming the post goes out with
    // an empty body field.
    QTest::newRow("blanks only") << "me@example.org" << "   " << head;
}

void TestFeedback::bodyAndEncoding()
{
    QFETCH(QString, from);
    QFETCH(QString, message);
    QFETCH(QByteArray, body);
    TestEnv env;
    FeedbackServer server(200, "Thank you for your feedback");
    env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(server.port()));
    frmfeedback& f = openFeedback();
    f.txtfromaddr->setText(from);
    f.txtmessage->setPlainText(message);
    QTest::mouseClick(f.cmdsend, Qt::LeftButton);
    // The post runs on after the click returns, so the test waits for the box, whose text is the
    // server's own reply.
    QTRY_COMPARE(env.msgs().shown.size(), 1);
    QCOMPARE(env.msgs().shown[0].prompt, QString("Thank you for your feedback"));
    QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly));
    QCOMPARE(env.msgs().shown[0].title, QString("Tessaro Trainer"));
    QCOMPARE(server.requests.size(), 1);
    const FeedbackServer::Request& r = server.requests[0];
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/Feedback.php"));
    QCOMPARE(r.contentType, QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.body, body);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmfeedback>());
}

// Four ways to fail, all of which must end in the same box and leave the form as the user filled
// it.
void TestFeedback::failureKeepsTheMessage_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("500 reply") << "500";
    QTest::newRow("refused connection") << "refused";
    QTest::newRow("silent server") << "silent";
    QTest::newRow("endpoint not http") << "ftp";
}

void TestFeedback::failureKeepsTheMessage()
{
    QFETCH(QString, server);
    TestEnv env;
    // The server exists in every row. The silent row stops it answering, the refused row uses the
    // port of ClosedPort instead, and the ftp row changes only the scheme.
    FeedbackServer http(500, "<html>Internal error</html>", server == "silent");
    const ClosedPort refusing;
    const quint16 port = server == "refused" ? refusing.port() : http.port();
    env.setFeedbackEndpoint(QString("%1://127.0.0.1:%2").arg(server == "ftp" ? "ftp" : "http").arg(port));
    frmfeedback& f = openFeedback();
    // Half a second makes the silent row fail well inside the 5 seconds QTRY_COMPARE waits by
    // default.
    f.Post()->setTimeoutMs(500);
    f.txtfromaddr->setText("me@example.org");
    f.txtmessage->setPlainText("Keep this text");
    QTest::mouseClick(f.cmdsend, Qt::LeftButton);
    QTRY_COMPARE(env.msgs().shown.size(), 1);
    // The text of the 500 reply is not shown; a fixed sentence takes its place.
    QCOMPARE(env.msgs().prompts(), QStringList{"Error while sending or please check your internet connection"});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly));
    QCOMPARE(env.msgs().shown[0].title, QString("Tessaro Trainer"));
    TestEnv::settle();
    QVERIFY(Forms::isLoaded<frmfeedback>());
    QCOMPARE(f.txtmessage->toPlainText(), QString("Keep this text"));
    QCOMPARE(f.txtfromaddr->text(), QString("me@example.org"));
    // The button works again and the post is over, so the user can send the kept text once more.
    QVERIFY(f.cmdsend->isEnabled());
    QVERIFY(!f.Post()->isRunning());
}

void TestFeedback::oneSendAtATime()
{
    TestEnv env;
    // Silent, so the first post is still running when the second Send comes.
    FeedbackServer server(200, "ok", true);
    env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(server.port()));
    frmfeedback& f = openFeedback();
    f.txtfromaddr->setText("me@example.org");
    f.txtmessage->setPlainText("once");
    QTest::mouseClick(f.cmdsend, Qt::LeftButton);
    QVERIFY(f.Post()->isRunning());
    QVERIFY(!f.cmdsend->isEnabled());
    // Called directly because a click on the disabled button would do nothing; the handler itself
    // has to turn the second send away.
    f.cmdsend_Click();  // a second Send, as the keyboard could give it
    QTRY_COMPARE(server.requests.size(), 1);
    // Gives a second connection time to arrive before they are counted.
    QTest::qWait(100);
    QCOMPARE(server.connections, 1);
    QVERIFY(env.msgs().shown.isEmpty());
}

// While the post waits for the server the window takes no input and shows
// that it waits; once the send has failed it is as it was before.
void TestFeedback::windowTakesNoInputWhileSending()
{
    TestEnv env;
    // A server that takes the request and answers nothing until the test drops the line.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Null until the server accepts a connection, which lets the test wait for it, and null again
    // if the socket is deleted.
    QPointer<QTcpSocket> line;
    bool drop = false;
    // Before drop is set, the line is held open unanswered. Afterwards each new connection is cut
    // at once, so the repeated try fails too instead of waiting for a reply.
    connect(&server, &QTcpServer::newConnection, this, [&] {
        line = server.nextPendingConnection();
        if (drop)
            line->abort();
    });
    env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(server.serverPort()));
    frmfeedback& f = openFeedback();
    // The focus is checked through QApplication further down, and that needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.txtfromaddr->setText("me@example.org");
    QTest::mouseClick(f.txtmessage, Qt::LeftButton);
    QTest::keyClicks(f.txtmessage, "Option B");
    QTest::mouseClick(f.cmdsend, Qt::LeftButton);
    QTRY_VERIFY(line);
    QVERIFY(f.Post()->isRunning());

    QCOMPARE(f.cursor().shape(), Qt::WaitCursor);
    for (QWidget* control : QList<QWidget*>{f.txtfromaddr, f.txtmessage, f.cmdsend})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    // The keys are sent straight to the boxes, so it is their disabled state that keeps the text
    // unchanged, not a lost focus.
    QTest::keyClicks(f.txtmessage, " is wrong");
    QTest::keyClicks(f.txtfromaddr, "x");
    QCOMPARE(f.txtmessage->toPlainText(), QString("Option B"));
    QCOMPARE(f.txtfromaddr->text(), QString("me@example.org"));

    // The send fails (a line dropped is tried once more): the window takes input again, the typing where it was.
    drop = true;
    // drop must already be set here, or the repeated try would be accepted and held open.
    line->abort();
    QTRY_COMPARE(env.msgs().shown.size(), 1);
    QCOMPARE(env.msgs().prompts(), QStringList{"Error while sending or please check your internet connection"});
    QVERIFY(f.txtmessage->isEnabled() && f.cmdsend->isEnabled());
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    // Disabling the box took the focus away; it must come back to the box the user was typing in,
    // not to the button.
    QCOMPARE(QApplication::focusWidget(), f.txtmessage);
    QTest::keyClicks(QApplication::focusWidget(), " is wrong");
    // The words land at the end, which shows that the text cursor kept its place as well.
    QCOMPARE(f.txtmessage->toPlainText(), QString("Option B is wrong"));
}

void TestFeedback::closingWhileSendingSendsNothingMore()
{
    TestEnv env;
    FeedbackServer server(200, "late reply", true);
    env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(server.port()));
    frmfeedback& f = openFeedback();
    f.txtfromaddr->setText("me@example.org");
    f.txtmessage->setPlainText("bye");
    QTest::mouseClick(f.cmdsend, Qt::LeftButton);
    // Makes sure the request has reached the server, so the window is closed with a post truly
    // under way.
    QTRY_COMPARE(server.requests.size(), 1);
    f.close();
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmfeedback>());
    // Time for a late failure to show itself: giving up the post by closing must not bring up the
    // error box.
    QTest::qWait(50);
    QVERIFY(env.msgs().shown.isEmpty());
}

void TestFeedback::examWindowOpensFeedback()
{
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(exam.lblsendfeedback->isVisible());
    // Has to be in place before the click that opens the window. A failed QCOMPARE in here marks
    // the test as failed but returns only from the lambda.
    env.modal().scripts["frmfeedback"] = [](VbForm& f) {
        QCOMPARE(static_cast<frmfeedback&>(f).txtsubject->text(),
                 QString("Question Number. 1 (G47-318 Practice Tests)"));
    };
    QTest::mouseClick(exam.lblsendfeedback, Qt::LeftButton);
    // Shows that the window was opened, and only once; without this a script that never ran would
    // go unnoticed.
    QCOMPARE(env.modal().shown, QStringList{"frmfeedback"});
}

// Lets the exam time run out while the feedback window is open in its real modal loop. The
// feedback must go unsent, and one usable grade window must remain.
void TestFeedback::timeOutClosesFeedback()
{
    TestEnv env;
    FeedbackServer server(200, "Thanks");
    env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(server.port()));
    env.addChoiceQuestions(1, 3);
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Exam);
    // The real modal show: a window left modal would keep the grade form from taking clicks.
    ModalService::install(nullptr);

    QPointer<frmfeedback> feedback;
    bool listed = false;
    // Set up before the click, because the click does not return until the modal window closes.
    // The timer fires inside that modal loop, when the form is already loaded.
    QTimer::singleShot(0, [&] {
        feedback = Forms::loaded<frmfeedback>();
        if (!feedback)
            return;
        listed = ExamChildWindows::IsOpen(*feedback);
        feedback->txtfromaddr->setText("me@example.org");
        feedback->txtmessage->setPlainText("Typed, never sent");
        // No time left, and the timer's handler is called directly, so the exam ends now without
        // waiting for a tick.
        exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
        exam.tmrExamTime_Timer();
    });
    // A window the time-out left open would hold the test in its modal show.
    bool leftOpen = false;
    QTimer::singleShot(5000, [&] {
        if (frmfeedback* f = Forms::loaded<frmfeedback>()) {
            leftOpen = true;
            Forms::unload(f);
        }
    });
    QTest::mouseClick(exam.lblsendfeedback, Qt::LeftButton);

    QVERIFY(!leftOpen);
    QVERIFY(listed);
    // The form may already be deleted, which empties the pointer, or be unloaded and still waiting
    // for deletion; both are right at this point.
    QVERIFY(!feedback || feedback->isUnloaded());
    QVERIFY(!Forms::isLoaded<frmfeedback>());
    QVERIFY(!Forms::isLoaded<frmExam>());
    // The time-out notice is the only box: no send error and no warning about the unsent text.
    QCOMPARE(env.msgs().prompts(), QStringList{"Sorry! You have exceeded the given time. The exam will end now"});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Counted over the real windows, since Forms::loaded hands back a single form and would not
    // reveal a second grade window.
    int grades = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        grades += w->objectName() == "frmGrade" && w->isVisible() ? 1 : 0;
    QCOMPARE(grades, 1);
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade && grade->isVisible());
    QTest::qWait(100);
    QCOMPARE(server.connections, 0);

    // Closing by a real click also proves that no leftover modal window blocks the grade form; the
    // login window then follows.
    QTest::mouseClick(grade->cmdClose, Qt::LeftButton);
    QVERIFY(!Forms::isLoaded<frmGrade>());
    QVERIFY(Forms::isLoaded<frmLogin>());
    TestEnv::settle();
    // After settling, the form must really be deleted, not just unloaded.
    QVERIFY(!feedback);
}

// Supplies main() with a QApplication, which the windows need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
