#include "WindowPlacement.h"

#include "Twips.h"
#include "VbForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace WindowPlacement {
namespace {

QString key(const char* name)
{
    return QString(kSection) + '/' + name;
}

std::optional<int> wholeNumber(const QSettings& store, const char* name)
{
    bool ok = false;
    const int v = store.value(key(name)).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

QSettings* openStore()
{
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QuorVane"),
                         QStringLiteral("Tolv"));
}

void save(QSettings& store, int state, const QRect& outerTwips)
{
    if (state == VbForm::vbMaximized) {
        store.setValue(key("Max"), QString(kMaximised));
    } else if (state == VbForm::vbNormal) {
        store.setValue(key("Left"), QString::number(outerTwips.x()));
        store.setValue(key("Top"), QString::number(outerTwips.y()));
        store.setValue(key("Width"), QString::number(outerTwips.width()));
        store.setValue(key("Height"), QString::number(outerTwips.height()));
        store.setValue(key("Max"), QString(kNormal));
    }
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

}  // namespace WindowPlacement
