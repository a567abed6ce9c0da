/*
 * Keeps a results grid's selection on its current row and turns Enter or Space into a call with
 * that row's number. Attach sets up both: a connection moves the selection whenever the current
 * row changes, and an event filter on the view catches the keys. Both last as long as the view.
 */
#include "CurrentLine.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {

class OpenKeys : public QObject {
public:
    OpenKeys(QAbstractItemView* view, std::function<void(int)> open)
        : QObject(view), m_view(view), m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter arrives with KeypadModifier set, so that flag is masked out; with
        // Ctrl, Alt or Shift held, the key goes on to the view.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            break;
        default:
            return false;
        }
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        m_open(current.row());
        // Consumes the key, so the view does not act on it too.
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(int)> m_open;
};

}  // namespace

namespace CurrentLine {

// The view needs its model first: setting another one later gives it a new selection model, which
// this connection does not follow.
void Attach(QAbstractItemView* view, std::function<void(int row)> open)
{
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view's own focus-in makes a line current without selecting it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [view](const QModelIndex& current) {
                         if (current.isValid())
                             view->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect
                                                                         | QItemSelectionModel::Rows);
                         else
                             view->selectionModel()->clearSelection();
                     });
    view->installEventFilter(new OpenKeys(view, std::move(open)));
}

}  // namespace CurrentLine
