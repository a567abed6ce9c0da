#pragma once
// The mark of the keyboard focus that the program's own controls draw: a
// dotted outline of one pixel. Where the style's own mark tints a face or is
// faint, these controls show where the next key goes without hiding what
// their face says.

#include <QColor>
#include <QRect>

class QPainter;

namespace FocusMark {

// Outlines `area` along its inner edge, in `colour`.
void Draw(QPainter& painter, const QRect& area, const QColor& colour);

}  // namespace FocusMark
