/*
 * Draws a dotted focus outline and leaves the painter's own pen and brush as they were.
 */
#include "FocusMark.h"

#include <QPainter>

namespace FocusMark {

void Draw(QPainter& painter, const QRect& area, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // reduced to stay inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace FocusMark
