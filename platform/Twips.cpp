/*
 * Converts layout figures between twips and pixels and remembers the exact twips on the widget as
 * a dynamic property. The setters for one edge or size read the whole rectangle with geometry,
 * change one part and write it back through setGeometry, so the unrounded values of the other
 * parts survive.
 */
#include "Twips.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace Twips {
namespace {
constexpr const char* kProperty = "twipsGeometry";

QRect toPixelRect(const QRect& t)
{
    return QRect(toPixels(t.x()), toPixels(t.y()), toPixels(t.width()), toPixels(t.height()));
}
}  // namespace

int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));  // default rounding mode is to-nearest-even
}

int toPixels(int twips)
{
    return roundHalfEven(static_cast<double>(twips) / kPerPixel);
}

QRect geometry(const QWidget* w)
{
    const QVariant stored = w->property(kProperty);
    if (stored.isValid()) {
        const QRect t = stored.toRect();
        // Stored twips count only while they still round to the widget's pixels. A left of 100
        // twips becomes 7 pixels and reads back as 100; once something moves the widget to pixel
        // 8, it reads as 120.
        if (toPixelRect(t) == w->geometry())
            return t;
    }
    const QRect p = w->geometry();
    return QRect(fromPixels(p.x()), fromPixels(p.y()), fromPixels(p.width()), fromPixels(p.height()));
}

void setGeometry(QWidget* w, const QRect& twips)
{
    QRect t = twips;
    if (t.width() < 0)
        t.setWidth(0);
    if (t.height() < 0)
        t.setHeight(0);
    // Stored before the resize, so that a resize handler run by the next call already reads the
    // new twips.
    w->setProperty(kProperty, t);
    w->setGeometry(toPixelRect(t));
}

void setGeometry(QWidget* w, int left, int top, int width, int height)
{
    setGeometry(w, QRect(left, top, width, height));
}

int left(const QWidget* w) { return geometry(w).x(); }
int top(const QWidget* w) { return geometry(w).y(); }
int width(const QWidget* w) { return geometry(w).width(); }
int height(const QWidget* w) { return geometry(w).height(); }

void setLeft(QWidget* w, int twips)
{
    QRect g = geometry(w);
    // moveLeft keeps the width; QRect's setLeft would hold the right edge and change it.
    g.moveLeft(twips);
    setGeometry(w, g);
}

void setTop(QWidget* w, int twips)
{
    QRect g = geometry(w);
    g.moveTop(twips);
    setGeometry(w, g);
}

void setWidth(QWidget* w, int twips)
{
    QRect g = geometry(w);
    g.setWidth(twips);
    setGeometry(w, g);
}

void setHeight(QWidget* w, int twips)
{
    QRect g = geometry(w);
    g.setHeight(twips);
    setGeometry(w, g);
}

void move(QWidget* w, int left, int top)
{
    QRect g = geometry(w);
    g.moveTo(left, top);
    setGeometry(w, g);
}

}  // namespace Twips
