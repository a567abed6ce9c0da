// The message box both programs show: however long its text (a server's
// error page, a database fault), the box stays within the screen's free area,
// its text scrolls inside it and its buttons stay in reach and work.

#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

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

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MessageBoxService::install(nullptr); }
    void longTextStaysOnScreen_data();
    void longTextStaysOnScreen();
};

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

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
