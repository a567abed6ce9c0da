#include "PictureBox.h"

#include "DevicePixel.h"
#include "PixelBorder.h"
#include "Twips.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void PictureBox::LoadPicture(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw LoadError{kFileNotFound, QStringLiteral("File not found")};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw LoadError{kInvalidPicture, QStringLiteral("Invalid picture")};
    setPicture(QPixmap::fromImage(image));
}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    fit();
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    fit();
}

void PictureBox::fit()
{
    if (!m_autoSize || m_picture.isNull())
        return;
    QRect g = Twips::geometry(this);
    const QSize size = m_picture.deviceIndependentSize().toSize();
    g.setWidth(Twips::fromPixels(size.width()));
    g.setHeight(Twips::fromPixels(size.height()));
    Twips::setGeometry(this, g);
}

void PictureBox::setBorder(bool on)
{
    m_border = on;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().brush(backgroundRole()));
    if (!m_picture.isNull()) {
        p.setClipRect(rect());
        p.drawPixmap(0, 0, m_picture);
    }
    if (m_border)
        PixelBorder::draw(p, rect(), palette().color(QPalette::WindowText));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    // A box nobody listens to leaves the press to the window under it, and
    // so does every box for a press on a device pixel that its window draws
    // beside it (the window system hands it presses rounded to its edge).
    const QPoint at = DevicePixel::pointerPixel(this, *event);
    if (!isSignalConnected(QMetaMethod::fromSignal(&PictureBox::MouseDown)) || !rect().contains(at)) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit MouseDown(event->button(), Twips::fromPixels(at.x()), Twips::fromPixels(at.y()));
    event->accept();
}
