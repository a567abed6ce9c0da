/*
 * Builds the trainer's banner and icon in code, with no image files: a rich-text label on a blue
 * gradient, and a pixmap painted as a rounded tile with a white letter.
 */
#include "TrainerBanner.h"

#include "Controls.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace TrainerBanner {

QLabel* make(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    auto* banner = Controls::make<QLabel>(parent, name, leftTwips, topTwips, widthTwips, heightTwips);
    banner->setText("<span style='font-size:20pt; font-weight:bold;'>Tessaro Trainer</span>"
                    "<br><span style='font-size:11pt;'>Grivelta+ &nbsp;G47-318 practice tests</span>");
    banner->setTextFormat(Qt::RichText);
    banner->setIndent(24);
    banner->setStyleSheet("QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                          " stop:0 #123a63, stop:0.6 #1f6aa5, stop:1 #3fa0d8); }");
    return banner;
}

QPixmap programIcon(int size)
{
    QPixmap pm(size, size);
    // A new QPixmap starts with undefined pixels, so without this fill the corners outside the
    // rounded tile could show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size, size);
    g.setColorAt(0, QColor("#1f6aa5"));
    g.setColorAt(1, QColor("#123a63"));
    QPainterPath path;
    // The inset of one pixel leaves room for the smoothed edge. For size 48 the tile is 46 pixels
    // wide with a corner radius of 8.
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    p.fillPath(path, g);
    QFont f("Book Antiqua");
    f.setPixelSize(size * 2 / 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, "T");
    return pm;
}

}  // namespace TrainerBanner
