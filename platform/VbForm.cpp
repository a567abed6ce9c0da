/*
 * Gives a QMainWindow a geometry in twips and passes Qt's events on to the Form_ handlers.
 * Resizing and activation reach them only between loading and unloading, as told by m_loaded and
 * m_unloaded, which are read here but not set. A close request is refused and handed to
 * Forms::unload instead. Hiding emits dismissed, and key presses go through KeyboardRules before
 * QMainWindow sees them.
 */
#include "VbForm.h"

#include "EventGuard.h"
#include "Forms.h"
#include "KeyboardRules.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>

VbForm::VbForm(const QString& name, QWidget* parent)
    : QMainWindow(parent), m_client(new QWidget(this))
{
    setObjectName(name);
    m_client->setObjectName(name + "_client");
    setCentralWidget(m_client);
    // Closing the window must leave the object and its state in memory.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

VbForm::~VbForm() = default;

// Until a window is shown its client area has not been laid out and still has
// Qt's default size; the inner size is then what the window's own size leaves
// below the menu bar, as it will be once shown. A load handler that lays the
// window out before the first show thus records the design size.
int VbForm::ScaleWidth() const
{
    if (isMinimized())
        return 0;
    return Twips::fromPixels(isVisible() ? m_client->width() : width());
}

int VbForm::ScaleHeight() const
{
    if (isMinimized())
        return 0;
    // A hidden window 400 pixels high with a 20 pixel menu bar reports 380 * 15 = 5700 twips. qMax
    // gives 0 where the window is lower than its menu bar.
    return Twips::fromPixels(isVisible() ? m_client->height() : qMax(0, height() - menuBarHeight()));
}

int VbForm::menuBarHeight() const
{
    return menuWidget() ? menuWidget()->sizeHint().height() : 0;
}

int VbForm::Width() const { return Twips::fromPixels(frameGeometry().width()); }
int VbForm::Height() const { return Twips::fromPixels(frameGeometry().height()); }
int VbForm::Left() const { return Twips::fromPixels(frameGeometry().x()); }
int VbForm::Top() const { return Twips::fromPixels(frameGeometry().y()); }

void VbForm::setWidth(int twips)
{
    // resize takes a size without the frame, so the frame comes off first: 3000 twips are 200
    // pixels, and a 16 pixel frame leaves 184.
    const int frame = frameGeometry().width() - width();
    resize(qMax(0, Twips::toPixels(twips) - frame), height());
}

void VbForm::setHeight(int twips)
{
    const int frame = frameGeometry().height() - height();
    resize(width(), qMax(0, Twips::toPixels(twips) - frame));
}

void VbForm::moveTo(int leftTwips, int topTwips)
{
    move(Twips::toPixels(leftTwips), Twips::toPixels(topTwips));
}

void VbForm::setClientSize(int widthTwips, int heightTwips)
{
    // A minimum size on the client could stop the window from shrinking to the size asked for.
    m_client->setMinimumSize(0, 0);
    resize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips) + menuBarHeight());
}

void VbForm::centerOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        const QRect frame = frameGeometry();
        move(avail.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
}

void VbForm::setFixedBorder()
{
    // Changing the flags hides a window that is already shown, and hideEvent then emits dismissed,
    // so this belongs before the first show.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    // Freezes the current size, so the window must have its final size by now.
    setFixedSize(size());
}

int VbForm::WindowState() const
{
    // Tested first because a window minimised from the maximised state carries both flags.
    if (isMinimized())
        return vbMinimized;
    if (isMaximized())
        return vbMaximized;
    return vbNormal;
}

void VbForm::setWindowStateValue(int state)
{
    switch (state) {
    // Keeps the maximised flag, so that a maximised window can come back maximised.
    case vbMinimized: setWindowState(windowState() | Qt::WindowMinimized); break;
    case vbMaximized: setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    default: setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    }
}

void VbForm::closeEvent(QCloseEvent* event)
{
    // The close box: the window decides through its unload handlers.
    event->ignore();
    if (!m_unloaded)
        runGuarded([this] { Forms::unload(this, vbFormControlMenu); });
}

void VbForm::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    emit dismissed();
}

void VbForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_loaded && !m_unloaded)
        runGuarded([this] { Form_Resize(); });
}

void VbForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (!m_loaded || m_unloaded)
        return;
    // Minimising also comes here, and ScaleWidth and ScaleHeight are then 0, so an override must
    // cope with zero sizes.
    if (event->type() == QEvent::WindowStateChange)
        runGuarded([this] { Form_Resize(); });
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runGuarded([this] { Form_Activate(); });
}

void VbForm::keyPressEvent(QKeyEvent* event)
{
    if (QAbstractButton* target = KeyboardRules::buttonFor(event, this, m_defaultButton, m_cancelButton)) {
        target->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
