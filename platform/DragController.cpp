/*
 * Carries a drag from its source's mouse events to handlers registered for target widgets. While a
 * drag is active, an event filter on the source turns pointer moves into enter, over and leave
 * calls, and notes where the button was released. The source's own code must call EndDrag, which
 * looks up the widget at that last noted pixel and runs its drop handler. The ways of ending a
 * drag share Finish, which clears the state and restores the cursor.
 */
#include "DragController.h"

#include "DevicePixel.h"
#include "Twips.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Holds plain pointers: the constructor adds each controller and the destructor takes it out, so
// BreakOffAll finds none that is gone.
QList<DragController*>& controllers()
{
    static QList<DragController*> list;
    return list;
}

}  // namespace

DragController::DragController(QObject* parent) : QObject(parent)
{
    controllers().append(this);
}

DragController::~DragController()
{
    controllers().removeOne(this);
    CancelDrag();
    if (m_brokenOff)
        m_brokenOff->removeEventFilter(this);
}

void DragController::RegisterTarget(QWidget* target, DropHandler drop, OverHandler over)
{
    // Registering a widget again replaces its handlers, and entries whose widget has been
    // destroyed are dropped on the way.
    m_targets.removeIf([target](const Target& t) { return !t.widget || t.widget == target; });
    m_targets.append(Target{target, std::move(drop), std::move(over)});
}

const DragController::Target* DragController::TargetOf(QWidget* w) const
{
    for (const Target& t : m_targets) {
        if (t.widget && t.widget == w)
            return &t;
    }
    return nullptr;
}

QWidget* DragController::ControlAt(QWidget* window, const QPoint& global)
{
    return ControlAtPixel(window, window->mapFromGlobal(global));
}

QWidget* DragController::ControlAtPixel(QWidget* window, const QPoint& pixel)
{
    QWidget* at = window;
    QPoint p = pixel;
    if (!window->rect().contains(p))
        return nullptr;
    // Down the stack of children: the last child is the topmost; a hidden or
    // disabled one lets the pointer through to what lies beneath it.
    for (;;) {
        QWidget* hit = nullptr;
        const QObjectList& kids = at->children();
        for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
            auto* w = qobject_cast<QWidget*>(*it);
            if (!w || w->isWindow() || !w->isVisible() || !w->isEnabled())
                continue;
            if (w->geometry().contains(p)) {
                hit = w;
                break;
            }
        }
        if (!hit)
            return at;
        // The point moves into the child's coordinates before its own children are searched: (50,
        // 40) over a child at (30, 10) becomes (20, 30).
        p -= hit->pos();
        at = hit;
    }
}

void DragController::BeginDrag(QWidget* source, const QCursor& icon)
{
    if (m_active && m_source == source)
        return;
    // The button is still held from a drag that was broken off; eventFilter clears this mark at
    // the next press or release.
    if (source && source == m_brokenOff)
        return;
    CancelDrag();
    m_source = source;
    m_window = source->window();
    m_active = true;
    // Gives EndDrag a place to drop at even if no move arrives before it.
    m_at = m_window->mapFromGlobal(QCursor::pos());
    source->installEventFilter(this);
    QApplication::setOverrideCursor(icon);
    m_cursorSet = true;
    // The source's QPointer is already null when this signal comes, but Finish still restores the
    // cursor and ends the drag.
    connect(source, &QObject::destroyed, this, &DragController::CancelDrag, Qt::UniqueConnection);
}

bool DragController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_brokenOff &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        m_brokenOff->removeEventFilter(this);
        m_brokenOff = nullptr;
        if (event->type() == QEvent::MouseButtonRelease)
            return false;
        // The press goes on to the source's own handler, which may begin a drag.
    }
    if (m_active && watched == m_source && m_window) {
        // A filter sees the release before the source does, so m_at is current when the source's
        // handler calls EndDrag. False is returned throughout, so the source still gets its
        // events.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
            // The source holds the pointer while the button is down.
            const QPoint at = DevicePixel::windowPixel(m_source, *static_cast<QMouseEvent*>(event));
            if (event->type() == QEvent::MouseMove)
                PointerAt(at);
            else
                m_at = at;  // the source's own release handler ends the drag here
        }
    }
    return false;
}

void DragController::PointerAt(const QPoint& at)
{
    m_at = at;
    if (!m_source || !m_window || !m_source->isVisible() || !m_window->isVisible()) {
        CancelDrag();
        return;
    }
    QWidget* hit = ControlAtPixel(m_window, at);
    const Target* target = hit ? TargetOf(hit) : nullptr;
    QWidget* source = m_source;
    // The old target is left before the new one is entered. m_over is cleared before the handler
    // runs, and since that handler may end the drag, m_active is tested again afterwards.
    if (m_over && (!target || target->widget != m_over)) {
        QPointer<QWidget> left = m_over;
        m_over = nullptr;
        if (const Target* old = TargetOf(left); old && old->over) {
            const QPoint p = left->mapFrom(m_window, at);
            old->over(source, Twips::fromPixels(p.x()), Twips::fromPixels(p.y()), vbLeave);
        }
    }
    if (!target || !m_active)
        return;
    // Moving onto a target gives vbEnter (0), further moves on it vbOver (2), and moving off it
    // vbLeave (1). m_over is set even for a target without an over handler.
    const int state = m_over == target->widget ? vbOver : vbEnter;
    m_over = target->widget;
    if (target->over) {
        const QPoint p = hit->mapFrom(m_window, at);
        const OverHandler over = target->over;  // the handler may register targets
        over(source, Twips::fromPixels(p.x()), Twips::fromPixels(p.y()), state);
    }
}

void DragController::EndDrag()
{
    if (!m_active)
        return;
    // Finish clears these members, so they are copied first. The drag is over before the drop
    // handler runs, which leaves that handler free to begin another.
    QPointer<QWidget> source = m_source;
    QPointer<QWidget> window = m_window;
    const QPoint at = m_at;
    Finish();
    // A source or window that went away meanwhile drops nothing.
    if (!source || !window || !source->isVisible() || !window->isVisible())
        return;
    QWidget* hit = ControlAtPixel(window, at);
    const Target* target = hit ? TargetOf(hit) : nullptr;
    if (target && target->drop) {
        const QPoint p = hit->mapFrom(window, at);
        const DropHandler drop = target->drop;
        drop(source, Twips::fromPixels(p.x()), Twips::fromPixels(p.y()));
    }
}

void DragController::CancelDrag()
{
    Finish();
}

void DragController::BreakOff()
{
    if (!m_active)
        return;
    QPointer<QWidget> source = m_source;
    QPointer<QWidget> window = m_window;
    QPointer<QWidget> over = m_over;
    const QPoint at = m_at;
    Finish();
    // Finish has just removed the filter; it goes back on to watch for the next press or release.
    // The mark is set before the leave handler below, so a BeginDrag from there with the same
    // source is refused.
    if (source) {
        if (m_brokenOff && m_brokenOff != source)
            m_brokenOff->removeEventFilter(this);
        m_brokenOff = source;
        source->installEventFilter(this);
    }
    if (!over || !window)
        return;
    if (const Target* target = TargetOf(over); target && target->over) {
        const QPoint p = over->mapFrom(window, at);
        const OverHandler leave = target->over;
        leave(source, Twips::fromPixels(p.x()), Twips::fromPixels(p.y()), vbLeave);
    }
}

void DragController::BreakOffAll()
{
    // A handler may end or begin other drags: each controller is looked at anew.
    const QList<QPointer<DragController>> all(controllers().cbegin(), controllers().cend());
    for (const QPointer<DragController>& c : all) {
        // Null when a handler run for an earlier controller destroyed this one.
        if (c)
            c->BreakOff();
    }
}

void DragController::Finish()
{
    if (m_source) {
        m_source->removeEventFilter(this);
        disconnect(m_source, &QObject::destroyed, this, &DragController::CancelDrag);
    }
    m_source = nullptr;
    m_window = nullptr;
    m_over = nullptr;
    m_active = false;
    // Override cursors form a stack in Qt, so the flag pairs each one set with a single restore,
    // however often Finish is called.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}
