/*
 * Sets focus behaviour by kind of control, and picks the button a key stands for without clicking
 * it; no state is kept between calls.
 */
#include "KeyboardRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

void KeyboardRules::prepare(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control))
        button->setFocusPolicy(Qt::TabFocus);
    else if (auto* view = qobject_cast<QAbstractItemView*>(control))
        view->setTabKeyNavigation(false);
    else if (auto* bar = qobject_cast<QScrollBar*>(control))
        bar->setFocusPolicy(Qt::TabFocus);
}

QAbstractButton* KeyboardRules::buttonFor(const QKeyEvent* event, const QWidget* window,
                                          QAbstractButton* defaultButton, QAbstractButton* cancelButton)
{
    // Ctrl+Enter and the like are keys of their own, never a press of a button.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Keypad Enter carries KeypadModifier, hence the mask above; Shift+Enter still stops here.
    if (modifiers != Qt::NoModifier)
        return nullptr;
    QAbstractButton* target = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        // The focus widget is application-wide, so a button focused in another window must not
        // count: the default button, possibly null, is taken instead.
        target = focused && focused->window() == window ? focused : defaultButton;
    } else if (event->key() == Qt::Key_Escape) {
        target = cancelButton;
    }
    // A hidden or disabled choice yields null; no other button is tried in its place.
    if (target && target->isVisible() && target->isEnabled())
        return target;
    return nullptr;
}
