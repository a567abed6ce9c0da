/*
 * Paints a picture loaded from a file over the back colour and reports mouse presses in twips.
 * Loading and clearing only replace the stored pixmap and request a repaint.
 */
#include "PictureBox.h"

#include "Twips.h"
#include "VbColor.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    VbColor::setBackColor(this, VbColor::vbWhite);
}

void PictureBox::LoadPicture(const QString& path)
{
    // Both failures throw before m_picture is assigned, so a failed load leaves the former picture
    // in place.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw LoadError{kFileNotFound, QStringLiteral("File not found")};
    QImageReader reader(path);
    // The format comes from the file's content, so a misleading extension does not stop the load.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw LoadError{kInvalidPicture, QStringLiteral("Invalid picture")};
    m_picture = QPixmap::fromImage(image);
    update();
}

void PictureBox::ClearPicture()
{
    m_picture = QPixmap();
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), VbColor::toQColor(VbColor::backColor(this)));
    if (!m_picture.isNull()) {
        p.setClipRect(rect());
        p.drawPixmap(0, 0, m_picture);
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), Twips::fromPixels(at.x()), Twips::fromPixels(at.y()));
    event->accept();
}
