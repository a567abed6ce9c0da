#pragma once
// The one-pixel border of a flat control (a bordered picture box, a button
// painted in its back colour).
//
// A pen line on a control's edge is centred on that edge: at a fractional
// scale factor (1.5) half of it lies outside the control and the device
// pixel it lands on is clipped away, so the top and left sides vanish. The
// border is filled as four strips inside the control instead; each strip is
// one logical pixel thick, so it covers at least one whole device pixel of
// the control at any scale.

#include <QColor>
#include <QRect>

class QPainter;

namespace PixelBorder {

void draw(QPainter& painter, const QRect& rect, const QColor& colour);

}  // namespace PixelBorder
