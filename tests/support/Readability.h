#pragma once
// Whether the texts a person reads under a widget stand out enough from what
// they are painted on: the colours come from the palettes the widgets paint
// with (a disabled widget paints from its Disabled colour group), and the ratio
// is the relative-luminance contrast that readability guidelines measure,
// which has to reach 4.5.

#include <QAbstractItemView>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Readability {

inline double luminance(const QColor& c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * lin(rgb.red()) + 0.7152 * lin(rgb.green()) + 0.0722 * lin(rgb.blue());
}

inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline QPalette::ColorGroup groupOf(const QWidget* w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

// What a widget that fills no background of its own shows through: the first
// ancestor that does fill its background.
inline QColor backgroundBehind(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(groupOf(w), p->backgroundRole());
    }
    return Qt::white;
}

struct Text {
    QString what;
    QColor fore;
    QColor back;
    double ratio() const { return contrast(fore, back); }
    bool greyed = false;  // painted by a disabled widget
};

// The visible texts under `root` (labels, line edits, item views) with their colours.
inline QList<Text> textsUnder(const QWidget* root)
{
    QList<Text> out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isVisible())
            continue;
        const QPalette::ColorGroup g = groupOf(w);
        const QString name = w->objectName() + (w->property("index").isValid()
                                                   ? QString("(%1)").arg(w->property("index").toInt())
                                                   : QString());
        const bool greyed = !w->isEnabled();
        if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().trimmed().isEmpty()) {
            out.append({name + " \"" + l->text().left(30) + "\"", w->palette().color(g, w->foregroundRole()),
                        backgroundBehind(w), greyed});
        } else if (auto* e = qobject_cast<const QLineEdit*>(w); e && !e->text().isEmpty()) {
            out.append({name + " \"" + e->text() + "\"", w->palette().color(g, QPalette::Text),
                        w->palette().color(g, QPalette::Base), greyed});
        } else if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model() && v->model()->rowCount()) {
            const QWidget* port = v->viewport();
            out.append({name, port->palette().color(g, QPalette::Text), port->palette().color(g, QPalette::Base),
                        greyed});
        }
    }
    return out;
}

// "name "text": 1.9 (#bebebe on #ffffff)" for each text under `root` below 4.5.
inline QStringList unreadable(const QWidget* root)
{
    QStringList out;
    for (const Text& t : textsUnder(root)) {
        if (t.ratio() < 4.5)
            out << QString("%1: %2 (%3 on %4)")
                       .arg(t.what)
                       .arg(t.ratio(), 0, 'f', 2)
                       .arg(t.fore.name(), t.back.name());
    }
    return out;
}

// "name "text": 12.15 (#000000 on #c0c0ff)" for each greyed text under `root`
// that does not look greyed: a greyed text takes the lightest grey that still
// reads at 4.5:1, and one at 5:1 or more is darker than reading needs.
inline QStringList notGreyed(const QWidget* root)
{
    QStringList out;
    for (const Text& t : textsUnder(root)) {
        if (t.greyed && t.ratio() >= 5.0)
            out << QString("%1: %2 (%3 on %4)")
                       .arg(t.what)
                       .arg(t.ratio(), 0, 'f', 2)
                       .arg(t.fore.name(), t.back.name());
    }
    return out;
}

}  // namespace Readability
