#pragma once
// A control array: element 0 is the hidden design-time template; elements 1..n
// are loaded while the window runs and inherit the template's place, size, font,
// colours, caption and state. A new element starts hidden, as a loaded control does.

#include "Controls.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <type_traits>

#include "VbLabel.h"

namespace ControlArrayDetail {
void copyCommon(const QWidget* from, QWidget* to);
}

template <class W>
class ControlArray {
public:
    ControlArray() = default;
    explicit ControlArray(W* element0) { setTemplate(element0); }

    void setTemplate(W* element0)
    {
        m_elements.clear();
        m_elements.insert(0, element0);
        Controls::declare(element0, element0->objectName(), 0);
    }

    W* operator()(int index) const { return m_elements.value(index); }
    W* operator[](int index) const { return m_elements.value(index); }
    bool exists(int index) const { return m_elements.contains(index) && m_elements.value(index); }

    // Loads element `index` (VB's Load): a copy of the template, hidden. An
    // element put aside by park() is taken again before a new one is made.
    W* load(int index)
    {
        if (exists(index))
            return m_elements.value(index);
        W* tmpl = m_elements.value(0);
        W* w = nullptr;
        while (!w && !m_parked.isEmpty())
            w = m_parked.takeLast();
        if (!w) {
            w = new W(tmpl->parentWidget());
            Controls::markRunTime(w);
        }
        ControlArrayDetail::copyCommon(tmpl, w);
        copySpecific(tmpl, w);
        Controls::declare(w, tmpl->objectName(), index);
        w->setVisible(false);
        m_elements.insert(index, w);
        return w;
    }

    // Puts element `index` aside, hidden and out of the array, for a later
    // load() to take again: a list that has controls only for the rows in its
    // view hands the controls of a row that leaves it to a row that comes in.
    // Never the template.
    void park(int index)
    {
        if (index == 0 || !m_elements.contains(index))
            return;
        QPointer<W> w = m_elements.take(index);
        if (!w)
            return;
        w->hide();
        w->setProperty(Controls::kIndexProperty, QVariant());
        m_parked.append(w);
    }

    // Unloads element `index` (never the template). The widget is deleted later,
    // so an unload from inside one of its own handlers is safe.
    void unload(int index)
    {
        if (index == 0 || !m_elements.contains(index))
            return;
        QPointer<W> w = m_elements.take(index);
        if (w) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    }

    void unloadAbove(int index)
    {
        for (int i : indexes()) {
            if (i > index)
                unload(i);
        }
    }

    // Loaded elements, template included (VB's Count).
    int count() const { return m_elements.size(); }
    QList<int> indexes() const { return m_elements.keys(); }

private:
    static void copySpecific(const W* from, W* to)
    {
        if constexpr (std::is_base_of_v<VbLabel, W>) {
            to->setWordWrap(from->WordWrap());
            to->setAlignment(from->alignment());
            to->setTextFormat(from->textFormat());
            to->setText(from->text());
            to->setAutoSize(from->AutoSize());
        } else if constexpr (std::is_base_of_v<QLabel, W>) {
            to->setWordWrap(from->wordWrap());
            to->setAlignment(from->alignment());
            to->setText(from->text());
        } else if constexpr (std::is_base_of_v<QAbstractButton, W>) {
            to->setText(from->text());
            to->setCheckable(from->isCheckable());
        } else if constexpr (std::is_base_of_v<QLineEdit, W>) {
            to->setMaxLength(from->maxLength());
        }
    }

    QMap<int, QPointer<W>> m_elements;
    QList<QPointer<W>> m_parked;
};
