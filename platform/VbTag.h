#pragma once
// A control's Tag: free text the window's handlers keep on a control (an
// option's number on its label, the number of what was dropped on a target).

#include <QString>
#include <QVariant>
#include <QWidget>

namespace VbTag {

inline QString get(const QWidget* w)
{
    return w->property("Tag").toString();
}

inline void set(QWidget* w, const QString& tag)
{
    w->setProperty("Tag", tag);
}

// The Tag's numeric value, as VB's Val reads it: 0 when it holds no number.
inline int value(const QWidget* w)
{
    bool ok = false;
    const double v = get(w).trimmed().toDouble(&ok);
    return ok ? qRound(v) : 0;
}

}  // namespace VbTag
