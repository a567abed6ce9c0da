#include "DragController.h"

#include "Twips.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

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
    QWidget* at = window;
    QPoint p = window->mapFromGlobal(global);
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
        p -= hit->pos();
        at = hit;
    }
}

void DragController::BeginDrag(QWidget* source, const QCursor& icon)
{
    if (m_active && m_source == source)
        return;
    if (source && source == m_brokenOff)
        return;
    CancelDrag();
    m_source = source;
    m_window = source->window();
    m_active = true;
    m_global = QCursor::pos();
    source->installEventFilter(this);
    QApplication::setOverrideCursor(icon);
    m_cursorSet = true;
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
    if (m_active && watched == m_source) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint global = m_source->mapToGlobal(me->position().toPoint());
            if (event->type() == QEvent::MouseMove)
                PointerAt(global);
            else
                m_global = global;  // the source's own release handler ends the drag here
        }
    }
    return false;
}

void DragController::PointerAt(const QPoint& global)
{
    m_global = global;
    if (!m_source || !m_window || !m_source->isVisible() || !m_window->isVisible()) {
        CancelDrag();
        return;
    }
    QWidget* hit = ControlAt(m_window, global);
    const Target* target = hit ? TargetOf(hit) : nullptr;
    QWidget* source = m_source;
    if (m_over && (!target || target->widget != m_over)) {
        QPointer<QWidget> left = m_over;
        m_over = nullptr;
        if (const Target* old = TargetOf(left); old && old->over) {
            const QPoint p = left->mapFromGlobal(global);
            old->over(source, Twips::fromPixels(p.x()), Twips::fromPixels(p.y()), vbLeave);
        }
    }
    if (!target || !m_active)
        return;
    const int state = m_over == target->widget ? vbOver : vbEnter;
    m_over = target->widget;
    if (target->over) {
        const QPoint p = hit->mapFromGlobal(global);
        const OverHandler over = target->over;  // the handler may register targets
        over(source, Twips::fromPixels(p.x()), Twips::fromPixels(p.y()), state);
    }
}

void DragController::EndDrag()
{
    if (!m_active)
        return;
    QPointer<QWidget> source = m_source;
    QPointer<QWidget> window = m_window;
    const QPoint global = m_global;
    Finish();
    // A source or window that went away meanwhile drops nothing.
    if (!source || !window || !source->isVisible() || !window->isVisible())
        return;
    QWidget* hit = ControlAt(window, global);
    const Target* target = hit ? TargetOf(hit) : nullptr;
    if (target && target->drop) {
        const QPoint p = hit->mapFromGlobal(global);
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
    QPointer<QWidget> over = m_over;
    const QPoint global = m_global;
    Finish();
    if (source) {
        if (m_brokenOff && m_brokenOff != source)
            m_brokenOff->removeEventFilter(this);
        m_brokenOff = source;
        source->installEventFilter(this);
    }
    if (!over)
        return;
    if (const Target* target = TargetOf(over); target && target->over) {
        const QPoint p = over->mapFromGlobal(global);
        const OverHandler leave = target->over;
        leave(source, Twips::fromPixels(p.x()), Twips::fromPixels(p.y()), vbLeave);
    }
}

void DragController::BreakOffAll()
{
    // A handler may end or begin other drags: each controller is looked at anew.
    const QList<QPointer<DragController>> all(controllers().cbegin(), controllers().cend());
    for (const QPointer<DragController>& c : all) {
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
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}
