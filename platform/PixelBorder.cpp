/*
 * Fills a rectangle's four edges with strips one logical pixel thick, all inside it.
 */
#include "PixelBorder.h"

#include <QPainter>

namespace PixelBorder {

void draw(QPainter& painter, const QRect& rect, const QColor& colour)
{
    if (rect.isEmpty())
        return;
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    painter.fillRect(QRectF(x, y, w, 1), colour);
    painter.fillRect(QRectF(x, y + h - 1, w, 1), colour);
    painter.fillRect(QRectF(x, y, 1, h), colour);
    // With x 10 and w 5 this strip spans 14 to 15.
    painter.fillRect(QRectF(x + w - 1, y, 1, h), colour);
}

}  // namespace PixelBorder
