#include "TextContrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace TextContrast {
namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A little above the threshold, so that rounding in a painted colour cannot
// take the text below it.
constexpr double kTarget = kReadable + 0.1;

}  // namespace

double Luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double Ratio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor GreyedTextOn(const QColor& back)
{
    // Back colours are few and set often (every drag over a slot): each is worked out once.
    static QHash<QRgb, QColor> known;
    const QRgb key = back.rgba();
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    QColor best = Luminance(back) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    double bestRatio = Ratio(best, back);
    for (int v = 0; v < 256; ++v) {
        const QColor grey(v, v, v);
        const double r = Ratio(grey, back);
        if (r >= kTarget && r < bestRatio) {
            best = grey;
            bestRatio = r;
        }
    }
    known.insert(key, best);
    return best;
}

}  // namespace TextContrast
