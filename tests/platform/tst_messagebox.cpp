// The message box both programs show: however long its text (a server's
// error page, a database fault), the box stays within the screen's free area,
// its text scrolls inside it and its buttons stay in reach and work.
//
// On the offscreen platform the free area is the whole screen; so the same
// boxes are shown once more on an X server of the test's own, under a window
// manager, with a panel along the foot of the screen that the free area
// leaves out.

#include "MessageBox.h"
#include "PrivateXServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// About 200 KB of an HTML error page, in lines as a server sends it.
QString pageText()
{
    QString page = "<html><head><title>500 Internal Server Error</title></head><body>\n";
    for (int i = 0; page.size() < 200 * 1024; ++i)
        page += QString("<p>at module %1: the request could not be handled, see the log</p>\n").arg(i);
    return page + "</body></html>";
}

// What the open box shows, read while it is open.
struct Seen {
    QRect frame;
    QRect screen;
    QRect buttonInBox;
    QRect box;
    bool buttonShown = false;
    QString text;
    bool scrolls = false;
};

}  // namespace

// Set in the run on the private X server: the height of the panel, in pixels.
constexpr const char* kPanelVariable = "TESSARO_TEST_PANEL_HEIGHT";

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { MessageBoxService::install(nullptr); }
    void longTextStaysOnScreen_data();
    void longTextStaysOnScreen();
    void longTextKeepsOffADesktopPanel();
    void unbrokenTextWrapsWithinTheBox_data();
    void unbrokenTextWrapsWithinTheBox();

private:
    std::unique_ptr<QWidget> m_panel;
};

// On the X server: a dock along the foot of the screen that reserves its
// height, as a desktop's task bar does, and the free area shrunk by it.
void TestMessageBox::initTestCase()
{
    const int height = qEnvironmentVariableIntValue(kPanelVariable);
    if (height <= 0)
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    m_panel = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    m_panel->setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    m_panel->setGeometry(whole.left(), whole.bottom() + 1 - height, whole.width(), height);
    const QString window = QString::number(m_panel->winId());
    const QString strut = QString("0,0,0,%1").arg(height);
    QCOMPARE(QProcess::execute("xprop", {"-id", window, "-f", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT", strut}), 0);
    QCOMPARE(QProcess::execute("xprop", {"-id", window, "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set",
                                         "_NET_WM_STRUT_PARTIAL",
                                         strut + QString(",0,0,0,0,0,0,%1,%2").arg(whole.left()).arg(whole.right())}),
             0);
    m_panel->show();
    QTRY_COMPARE_WITH_TIMEOUT(screen->availableGeometry(), whole.adjusted(0, 0, 0, -height), 10000);
}

void TestMessageBox::longTextStaysOnScreen_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("press");  // the button pressed
    QTest::addColumn<int>("answer");
    QTest::newRow("200 KB page, OK") << pageText() << int(vbOKOnly) << "OK" << int(vbOK);
    QTest::newRow("200 KB without a break, OK") << QString(200 * 1024, QChar('x')) << int(vbCritical) << "OK"
                                                << int(vbOK);
    QTest::newRow("200 KB page, Yes and No") << pageText() << int(vbYesNo) << "No" << int(vbNo);
}

void TestMessageBox::longTextStaysOnScreen()
{
    QFETCH(QString, prompt);
    QFETCH(int, buttons);
    QFETCH(QString, press);
    QFETCH(int, answer);
    MessageBoxService::install(nullptr);

    Seen seen;
    bool pressed = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || pressed || !box->isVisible())
            return;
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            if (b->text().remove('&') == press)
                button = b;
        }
        if (!button)
            return;
        pressed = true;
        seen.frame = box->frameGeometry();
        seen.box = box->rect();
        seen.screen = box->screen()->availableGeometry();
        seen.buttonInBox = QRect(button->mapTo(box, QPoint(0, 0)), button->size());
        seen.buttonShown = button->isVisible() && !button->visibleRegion().isEmpty();
        if (auto* pane = box->findChild<QPlainTextEdit*>()) {
            seen.text = pane->isVisible() ? pane->toPlainText() : QString();
            seen.scrolls = pane->verticalScrollBar()->maximum() > 0;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
    poll.start(20);
    const int result = MsgBox(prompt, buttons, "Feedback");
    poll.stop();

    QVERIFY(pressed);
    QCOMPARE(result, answer);
    QVERIFY2(seen.screen.contains(seen.frame),
             qPrintable(QString("box %1,%2 %3x%4 outside the free area %5x%6")
                            .arg(seen.frame.x())
                            .arg(seen.frame.y())
                            .arg(seen.frame.width())
                            .arg(seen.frame.height())
                            .arg(seen.screen.width())
                            .arg(seen.screen.height())));
    QVERIFY(seen.buttonShown);
    QVERIFY(seen.box.contains(seen.buttonInBox));
    // The whole text is there, to be scrolled through.
    QCOMPARE(seen.text, prompt);
    QVERIFY(seen.scrolls);
}

void TestMessageBox::longTextKeepsOffADesktopPanel()
{
    if (m_panel)
        QSKIP("this is the run on the X server");
    const PrivateXServer x(PrivateXServer::WindowManager::Openbox);
    if (!x.ok())
        QSKIP(qPrintable("no X server with a window manager: " + x.whyNot()));
    QProcessEnvironment panel;
    panel.insert(kPanelVariable, "120");
    const QString failed = x.rerunHere({"longTextStaysOnScreen"}, 5, panel);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestMessageBox::unbrokenTextWrapsWithinTheBox_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::newRow("300 characters without a break") << QString(300, QChar('W'));
    QString path = "/home/candidate/.local/share/Tessaro/Exam Bay/";
    while (path.size() < 300)
        path += "G47-318_Sample_Exam_folder/";
    QTest::newRow("a path of 300 characters") << "The file " + path.left(300) + " cannot be written.";
    QString address = "https://downloads.example.com/exams/update?name=";
    while (address.size() < 300)
        address += "G47-318%20Sample%20Exam";
    QTest::newRow("an address of 300 characters") << "Download " + address.left(300);
}

// Run also on a laptop's screen at 1 and 1.75 (see tests/CMakeLists.txt).
void TestMessageBox::unbrokenTextWrapsWithinTheBox()
{
    QFETCH(QString, prompt);
    const std::unique_ptr<QMessageBox> box = MakeMessageDialog(prompt, vbCritical, "Tolv");
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label && label->isVisible());
    // The text is there whole: the label does not show it in a scrolled pane.
    const QString shown = label->text();
    QCOMPARE(QString(shown).remove(QChar(0x200B)), prompt);

    // Every line of the wrapped text lies inside the label's room, and the
    // label inside the box, and the box on the screen.
    const QRect room = label->contentsRect();
    const QRect needs = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                          int(label->alignment()) | Qt::TextWordWrap, shown);
    QVERIFY2(needs.width() <= room.width() && needs.height() <= room.height(),
             qPrintable(QString("the text needs %1 x %2 px, the label has %3 x %4")
                            .arg(needs.width()).arg(needs.height()).arg(room.width()).arg(room.height())));
    QVERIFY(QRect(QPoint(0, 0), box->size()).contains(QRect(label->mapTo(box.get(), QPoint(0, 0)), label->size())));
    QCOMPARE(label->visibleRegion().boundingRect(), label->rect());
    QVERIFY(box->screen()->availableGeometry().contains(box->geometry()));

    // Selected and copied, the text is the one given.
    if (label->textInteractionFlags() & Qt::TextSelectableByKeyboard ||
        label->textInteractionFlags() & Qt::TextSelectableByMouse) {
        label->setSelection(0, int(shown.size()));
        QTest::keySequence(label, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), prompt);
    }
    box->hide();
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
