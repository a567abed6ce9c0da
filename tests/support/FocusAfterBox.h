#pragma once
// What a person sees once a message box closes: the control that has the
// focus shows it, as after a key, in every window of both programs. The
// check gives a control the focus as a click does (no mark), opens a real box
// over its window, answers it from the keyboard and compares the control as
// drawn then with the control as drawn when the focus came by a key.

#include "MessageBox.h"
#include "PrivateXServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

namespace FocusAfterBox {

inline QImage looks(QWidget* control)
{
    return control->grab().toImage();
}

// Installs the real message box for the rest of the test. `open` shows one
// box; it is answered with `answer`. Fails the test where the control does
// not show its focus after the box, or has no focus mark to show.
inline void check(QWidget* control, const std::function<void()>& open, Qt::Key answer = Qt::Key_Escape)
{
    QWidget* window = control->window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    control->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);

    MessageBoxService::install(nullptr);
    QString title;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !title.isNull())
            return;
        title = box->windowTitle();
        QTest::keyClick(box, answer);
    });
    answerer.start(20);
    open();
    answerer.stop();
    QVERIFY2(!title.isNull(), "no box was shown");

    // A desktop's window manager gives the focus back to the window below
    // the box; the offscreen platform leaves no window active.
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), control);
    // The control as drawn now, against the control drawn with and without
    // the mark of a focus that came by a key (a window manager's frame may
    // have given it another size since the box opened).
    const QImage after = looks(control);
    const bool keyed = window->testAttribute(Qt::WA_KeyboardFocusChange);
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    const QImage marked = looks(control);
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage plain = looks(control);
    window->setAttribute(Qt::WA_KeyboardFocusChange, keyed);
    QVERIFY2(plain != marked, "the control draws no mark of a focus that came by a key");
    QVERIFY2(after == marked, qPrintable("after the box \"" + title + "\" the focus does not show"));
}

// Runs `function` of this test executable once more on an X server of its
// own under a window manager, where the focus comes back to a window as on a
// desktop; the run's output when it fails, an empty text when it passes.
// Skips where there is no such server.
inline QString runOnADesktop(const QString& function)
{
    const PrivateXServer x(PrivateXServer::WindowManager::Openbox);
    if (!x.ok())
        return "SKIP " + x.whyNot();
    return x.rerunHere({function});
}

}  // namespace FocusAfterBox
