/*
 * Keeps the label's pixmap, and with AutoSize on its size, in step with one stored picture; both
 * setters end in fit(), so they can be called in either order.
 */
#include "VbPictureBox.h"

#include "Twips.h"

VbPictureBox::VbPictureBox(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void VbPictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    if (picture.isNull())
        clear();
    else
        setPixmap(picture);
    fit();
}

void VbPictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    fit();
}

void VbPictureBox::fit()
{
    if (!m_autoSize || m_picture.isNull())
        return;
    QRect g = Twips::geometry(this);
    // A 200 x 100 pixmap with device pixel ratio 2 counts as 100 x 50 here.
    const QSize size = m_picture.deviceIndependentSize().toSize();
    g.setWidth(Twips::fromPixels(size.width()));
    g.setHeight(Twips::fromPixels(size.height()));
    Twips::setGeometry(this, g);
}
