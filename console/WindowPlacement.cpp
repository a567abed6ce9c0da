/*
 * Keeps a window's outer frame as text between runs and works out where a stored frame may open on
 * the present screens. save writes the frame, and read turns the stored text into a verdict plus,
 * for a normal window, the rectangle. areaOf picks the screen area a frame belongs to, and
 * fittedToScreens sizes and moves the frame against that area. Frames and areas travel in twips;
 * innerFor and outerOf convert to and from the inner rectangle in pixels.
 */
#include "WindowPlacement.h"

#include "Twips.h"
#include "VbForm.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QSettings>

namespace WindowPlacement {
namespace {

QString key(const char* name)
{
    return QString(kSection) + '/' + name;
}

// A missing key reads as an empty text, which toInt refuses, so it counts the same as a malformed
// one: " 120 " gives 120, while "12.5" and "" give nothing.
std::optional<int> wholeNumber(const QSettings& store, const char* name)
{
    bool ok = false;
    const int v = store.value(key(name)).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

QSettings* openStore()
{
    // The caller owns the returned object and has to delete it.
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QuorVane"),
                         QStringLiteral("Tolv"));
}

void save(QSettings& store, int state, const QRect& outerTwips)
{
    if (state == VbForm::vbMaximized) {
        // The four numbers of the last normal state stay in the store; read returns on this value
        // before it looks at them.
        store.setValue(key("Max"), QString(kMaximised));
    } else if (state == VbForm::vbNormal) {
        store.setValue(key("Left"), QString::number(outerTwips.x()));
        store.setValue(key("Top"), QString::number(outerTwips.y()));
        store.setValue(key("Width"), QString::number(outerTwips.width()));
        store.setValue(key("Height"), QString::number(outerTwips.height()));
        store.setValue(key("Max"), QString(kNormal));
    }
    // Writes the values out now instead of leaving it to a later turn of the event loop or to the
    // destructor.
    store.sync();
}

Restore read(const QSettings& store)
{
    const QString max = store.value(key("Max")).toString();
    if (max.isEmpty())
        return {};
    if (max.trimmed() == kMaximised)
        return {Restore::Maximise, {}};
    // "1" is never written; it means nothing.
    if (max.trimmed() == "1")
        return {};
    const auto left = wholeNumber(store, "Left");
    const auto top = wholeNumber(store, "Top");
    const auto width = wholeNumber(store, "Width");
    const auto height = wholeNumber(store, "Height");
    // One bad value drops the whole rectangle, so a stored place is never mixed with a laid-out
    // one.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return {};
    const QRect rect(*left, *top, *width, *height);
    if (!onSomeScreen(rect))
        return {};
    return {Restore::Place, rect};
}

bool onSomeScreen(const QRect& outerTwips)
{
    const QRect pixels(Twips::toPixels(outerTwips.x()), Twips::toPixels(outerTwips.y()),
                       Twips::toPixels(outerTwips.width()), Twips::toPixels(outerTwips.height()));
    // geometry() includes the desktop's panels, so a frame lying only under a panel still passes
    // here; fittedToScreens works with the areas it is given.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(pixels))
            return true;
    }
    return false;
}

QRect innerFor(const QRect& outerTwips, const QMargins& frame)
{
    const QRect outer(Twips::toPixels(outerTwips.x()), Twips::toPixels(outerTwips.y()),
                      Twips::toPixels(outerTwips.width()), Twips::toPixels(outerTwips.height()));
    const QRect inner = outer.marginsRemoved(frame);
    // Margins wider than the frame would leave nothing or a negative size, so each side keeps at
    // least one pixel.
    return QRect(inner.topLeft(), QSize(qMax(1, inner.width()), qMax(1, inner.height())));
}

QRect outerOf(const QRect& innerPixels, const QMargins& frame)
{
    const QRect outer = innerPixels.marginsAdded(frame);
    return QRect(Twips::fromPixels(outer.x()), Twips::fromPixels(outer.y()), Twips::fromPixels(outer.width()),
                 Twips::fromPixels(outer.height()));
}

QRect grownToMinimum(const QRect& outerTwips, int minWidth, int minHeight)
{
    return QRect(outerTwips.topLeft(),
                 QSize(qMax(outerTwips.width(), minWidth), qMax(outerTwips.height(), minHeight)));
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        areas << QRect(Twips::fromPixels(a.x()), Twips::fromPixels(a.y()), Twips::fromPixels(a.width()),
                       Twips::fromPixels(a.height()));
    }
    return areas;
}

QRect areaOf(const QRect& outerTwips, const QList<QRect>& areasTwips)
{
    if (areasTwips.isEmpty())
        return QRect();
    QRect area = areasTwips.first();
    // Starting below zero lets the first area win even when nothing is shared; on equal shares the
    // earlier area stays.
    qint64 shared = -1;
    for (const QRect& a : areasTwips) {
        const QRect common = a & outerTwips;
        // Twips make large products: 60000 x 40000 is 2,400,000,000, past a 32-bit int, hence the
        // 64-bit sum.
        const qint64 size = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (size > shared) {
            shared = size;
            area = a;
        }
    }
    return area;
}

QSize minimumWithin(int minWidth, int minHeight, const QRect& areaTwips)
{
    if (areaTwips.isEmpty())
        return QSize(minWidth, minHeight);
    return QSize(qMin(minWidth, areaTwips.width()), qMin(minHeight, areaTwips.height()));
}

QRect fittedToScreens(const QRect& outerTwips, const QList<QRect>& areasTwips, int minWidth, int minHeight)
{
    auto pixels = [](const QRect& t) {
        return QRect(Twips::toPixels(t.x()), Twips::toPixels(t.y()), Twips::toPixels(t.width()),
                     Twips::toPixels(t.height()));
    };
    const QRect frame = pixels(outerTwips);
    QRegion available;
    for (const QRect& a : areasTwips)
        available += pixels(a);
    // The areas are joined first, so a frame lying across two adjoining screens counts as wholly
    // visible and goes back untouched, without rounding to pixels.
    if (areasTwips.isEmpty() || QRegion(frame).subtracted(available).isEmpty())
        return outerTwips;
    const QRect area = pixels(areaOf(outerTwips, areasTwips));
    // On an area 1920 wide with a minimum of 800, a stored 2500 becomes 1920 and a stored 300
    // becomes 800; on an area 640 wide both become 640.
    const int width = qMax(qMin(frame.width(), area.width()), qMin(Twips::toPixels(minWidth), area.width()));
    const int height = qMax(qMin(frame.height(), area.height()), qMin(Twips::toPixels(minHeight), area.height()));
    // A frame wider or taller than the area keeps its left and top edges (the
    // title bar and the menus) on it.
    const int left = qMax(area.left(), qMin(frame.left(), area.left() + area.width() - width));
    // With an area from 0 to 1080 and a height of 400, a stored top of 900 becomes min(900, 680) =
    // 680. The sum uses top plus height because QRect::bottom() is one less.
    const int top = qMax(area.top(), qMin(frame.top(), area.top() + area.height() - height));
    return QRect(Twips::fromPixels(left), Twips::fromPixels(top), Twips::fromPixels(width), Twips::fromPixels(height));
}

}  // namespace WindowPlacement
