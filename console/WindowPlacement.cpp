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

}  // namespace WindowPlacement
