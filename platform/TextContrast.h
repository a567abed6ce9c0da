#pragma once
// How well text stands out from what it is painted on: the contrast ratio of
// two colours by their relative luminance (1 for equal colours, 21 for black on
// white), and the grey that greyed-out text takes so that it can still be read.

#include <QColor>

namespace TextContrast {

// The least ratio at which a person can read normal-sized text.
inline constexpr double kReadable = 4.5;

double Luminance(const QColor& c);
double Ratio(const QColor& a, const QColor& b);

// The grey that reads at kReadable or better on `back` and stands closest to
// it: greyed text that looks greyed, yet can be read.
QColor GreyedTextOn(const QColor& back);

}  // namespace TextContrast
