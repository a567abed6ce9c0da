#pragma once
// Whether the keyboard reaches every control of a window: by Tab from the
// window's start, or by an access key that no other control or menu of the
// window shares.

#include "VbLabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMultiMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace KeyboardReach {

// The access key of a caption: the character after a single "&" ("&&" is a
// plain "&"), lower case; null when there is none.
inline QChar accessKey(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

inline QString controlName(const QWidget* w)
{
    QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    const QVariant index = w->property("index");
    if (index.isValid())
        name += QString("(%1)").arg(index.toInt());
    return name;
}

// Parts of a composite control (a combo's box, a view's or text box's own bars,
// a tab bar's arrows) go with the control.
inline bool isPartOfAControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QTabBar*>(up) ||
            (up->objectName().endsWith("container") && up->objectName().startsWith("qt_scrollarea_")))
            return true;
    }
    return false;
}

// What a person can act on: buttons, check boxes, options, scroll bars, tab
// rows and links whenever they show and are enabled; text boxes, combos and
// lists, grids and trees when they take the focus.
inline bool isActionable(QWidget* w, const QWidget* window)
{
    if (!w->isVisible() || !w->isEnabled() || isPartOfAControl(w, window))
        return false;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QScrollBar*>(w) || qobject_cast<QTabBar*>(w))
        return true;
    if (auto* label = qobject_cast<VbLabel*>(w))
        return label->KeyboardLink() || (label->HasClickHandler() && label->font().underline());
    const bool takesFocus = w->focusPolicy() != Qt::NoFocus;
    return takesFocus && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                          qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                          qobject_cast<QTextEdit*>(w));
}

// Every access key of the window, its menu bar's included: key -> who has it.
inline QMultiMap<QChar, QString> accessKeys(QWidget* window)
{
    QMultiMap<QChar, QString> keys;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            caption = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            caption = g->title();
        const QChar key = accessKey(caption);
        if (!key.isNull())
            keys.insert(key, controlName(w));
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) {
            const QChar key = accessKey(menu->text());
            if (menu->isVisible() && !key.isNull())
                keys.insert(key, "menu " + menu->text());
        }
    }
    return keys;
}

// Tabs from the window's start round its controls (Ctrl+Tab out of a text box
// that takes Tab as a character); every control and container the focus was in.
inline QSet<QWidget*> tabRound(QWidget* window)
{
    QSet<QWidget*> reached;
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        QTest::keyClick(window, Qt::Key_Tab);
    QList<QWidget*> order;
    for (int step = 0; step < 400; ++step) {
        QWidget* at = QApplication::focusWidget();
        if (!at || at->window() != window)
            break;
        if (order.size() > 2 && at == order.first() && order.last() != at)
            break;
        order << at;
        for (QWidget* up = at; up && up != window; up = up->parentWidget())
            reached << up;
        QTest::keyClick(at, Qt::Key_Tab);
        if (QApplication::focusWidget() == at)
            QTest::keyClick(at, Qt::Key_Tab, Qt::ControlModifier);
        if (QApplication::focusWidget() == at)
            break;
    }
    return reached;
}

// The controls of `window` that neither Tab nor an access key of their own reaches.
inline QStringList unreachable(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (isActionable(w, window))
            controls << w;
    }
    const QMultiMap<QChar, QString> keys = accessKeys(window);
    const QSet<QWidget*> reached = tabRound(window);
    auto tabbed = [&](QWidget* w) {
        if (reached.contains(w))
            return true;
        // Tab stops at one option of a group; the arrows go on to the others.
        auto* option = qobject_cast<QRadioButton*>(w);
        if (!option || !option->autoExclusive())
            return false;
        for (auto* other : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (other->autoExclusive() && reached.contains(other))
                return true;
        }
        return false;
    };
    auto ownKey = [&](QWidget* w) {
        QChar key;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            key = accessKey(b->text());
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (l->buddy() == w && l->isVisible())
                key = accessKey(l->text());
        }
        return !key.isNull() && keys.count(key) == 1;
    };
    QStringList out;
    for (QWidget* w : controls) {
        if (!tabbed(w) && !ownKey(w))
            out << controlName(w);
    }
    return out;
}

// Access keys that two or more of the window's controls and menus share.
inline QStringList sharedAccessKeys(QWidget* window)
{
    const QMultiMap<QChar, QString> keys = accessKeys(window);
    QStringList out;
    for (const QChar key : keys.uniqueKeys()) {
        if (keys.count(key) > 1)
            out << QString("%1: %2").arg(key).arg(QStringList(keys.values(key)).join(", "));
    }
    return out;
}

}  // namespace KeyboardReach
