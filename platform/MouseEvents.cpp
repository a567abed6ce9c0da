/*
 * Turns Qt mouse events on a watched control into handler calls with button and shift bit masks
 * and a position in twips. The filter sees each event before the control does: it keeps a press
 * for itself but lets moves and releases go on to the control.
 */
#include "MouseEvents.h"

#include "Twips.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// Takes one button or a held set: left and right together give 1 | 2 = 3, a button outside these
// three gives 0.
int vbButtons(Qt::MouseButtons buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= MouseEvents::vbLeftButton;
    if (buttons & Qt::RightButton)
        b |= MouseEvents::vbRightButton;
    if (buttons & Qt::MiddleButton)
        b |= MouseEvents::vbMiddleButton;
    return b;
}

int vbShift(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= 1;
    if (modifiers & Qt::ControlModifier)
        s |= 2;
    if (modifiers & Qt::AltModifier)
        s |= 4;
    return s;
}

}  // namespace

MouseEvents::MouseEvents(QWidget* control, Handlers handlers) : QObject(control), m_handlers(std::move(handlers)) {}

void MouseEvents::watch(QWidget* control, Handlers handlers)
{
    // The control is the filter's parent and deletes it. With a second watch on the same control,
    // the newer filter runs first and its taken press does not reach the older.
    control->installEventFilter(new MouseEvents(control, std::move(handlers)));
}

bool MouseEvents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // A disabled control takes no mouse events.
    if (!static_cast<QWidget*>(watched)->isEnabled())
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = me->position().toPoint();
    const int x = Twips::fromPixels(p.x());
    const int y = Twips::fromPixels(p.y());
    const int shift = vbShift(me->modifiers());
    if (type == QEvent::MouseButtonPress) {
        if (m_handlers.down)
            m_handlers.down(vbButtons(me->button()), shift, x, y);
        // Taken here, so the pointer stays with this control until the button
        // is released, as a pressed control keeps the mouse.
        return true;
    }
    // A move has no button() of its own, so the held set is passed; a release names the button let
    // go, which buttons() no longer holds.
    if (type == QEvent::MouseMove && m_handlers.move)
        m_handlers.move(vbButtons(me->buttons()), shift, x, y);
    else if (type == QEvent::MouseButtonRelease && m_handlers.up)
        m_handlers.up(vbButtons(me->button()), shift, x, y);
    return false;
}
