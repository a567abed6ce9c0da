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
    watchParent();
}

void PictureBox::watchParent()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (m_watched)
        m_watched->installEventFilter(this);
}

bool PictureBox::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        watchParent();
    return QWidget::event(event);
}

bool PictureBox::listened() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&PictureBox::MouseDown));
}

bool PictureBox::eventFilter(QObject* watched, QEvent* event)
{
    // The window system gives a press to the control under its position
    // rounded to a whole logical pixel: a press on the box's last drawn
    // device pixel can reach the parent beside it instead.
    if (watched != m_watched || event->type() != QEvent::MouseButtonPress || !isVisible() || !isEnabled()
        || !listened())
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    const QPoint at = DevicePixel::windowPixel(m_watched, *press) - mapTo(window(), QPoint(0, 0));
    if (!rect().contains(at) || childAt(at))
        return false;
    emit MouseDown(press->button(), Twips::fromPixels(at.x()), Twips::fromPixels(at.y()));
    return true;
}

void PictureBox::LoadPicture(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw LoadError{kFileNotFound, QStringLiteral("File not found")};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The reader refuses a picture whose pixels would take more memory than its
    // bound, as it refuses a damaged file; the size in the file's header tells
    // the two apart before anything is read.
    const QSize size = reader.size();
    const qint64 bound = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && bound > 0) {
        const QImage::Format format = reader.imageFormat();
        const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
        const qint64 bytesPerLine = ((qint64(size.width()) * depth + 31) / 32) * 4;
        if (bytesPerLine * size.height() > bound)
            throw LoadError{kOutOfMemory, QStringLiteral("Out of memory"), size, bound * 8 / qMax(depth, 1)};
    }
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
    if (!listened() || !rect().contains(at)) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit MouseDown(event->button(), Twips::fromPixels(at.x()), Twips::fromPixels(at.y()));
    event->accept();
}
