#include "VbLine.h"

#include "Twips.h"

#include <QPainter>

VbLine::VbLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VbLine::setEnds(int x1, int y1, int x2, int y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // The widget spans the bounding box of the line, one pixel at least.
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int w = std::max(std::abs(x2 - x1), m_penWidth * Twips::kPerPixel);
    const int h = std::max(std::abs(y2 - y1), m_penWidth * Twips::kPerPixel);
    Twips::setGeometry(this, left, top, w, h);
    update();
}

void VbLine::setBorderColor(const QColor& c)
{
    m_color = c;
    update();
}

void VbLine::setBorderWidth(int pixels)
{
    m_penWidth = std::max(1, pixels);
    setEnds(m_x1, m_y1, m_x2, m_y2);
}

void VbLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A level or upright line is its whole widget, which is as thick as the
    // pen: filled, it covers the same pixels at any scale factor. A pen
    // centred on the widget's edge would put half of itself outside, and at
    // a fractional scale a widget that starts between two device pixels keeps
    // none of it.
    if (m_x1 == m_x2 || m_y1 == m_y2) {
        p.fillRect(rect(), m_color);
        return;
    }
    QPen pen(m_color);
    pen.setWidth(m_penWidth);
    p.setPen(pen);
    // A wide pen is centred on the line; keep all of it inside the widget.
    p.translate(m_penWidth / 2, m_penWidth / 2);
    const QPoint origin = geometry().topLeft();
    const QPoint a(Twips::toPixels(m_x1), Twips::toPixels(m_y1));
    const QPoint b(Twips::toPixels(m_x2), Twips::toPixels(m_y2));
    p.drawLine(a - origin, b - origin);
}
