/*
 * Stores a picture and a border flag; each setter queues a repaint, and paintEvent draws the
 * border last, over the picture.
 */
#include "PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setBorder(bool on)
{
    m_border = on;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
    if (m_border) {
        p.setPen(palette().color(QPalette::WindowText));
        // A one-pixel outline extends one pixel past its rectangle, so without the shrink the
        // right and bottom edges would be cut off.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
