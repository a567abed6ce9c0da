/*
 * Paints the console's pictures in code. The two banners and the icon each build a pixmap of the
 * size asked for, fill or shape its background, and have drawMark paint the same mark into a
 * square derived from that size. The banner then adds its two lines of text. Nothing is kept
 * between calls.
 */
#include "ConsoleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ConsoleArt {
namespace {

const QColor kDeep(18, 52, 98);
const QColor kLight(64, 132, 196);
const QColor kAccent(244, 176, 46);

// The pen stays off after the return, so a caller that writes text next must set its own.
void drawMark(QPainter& p, const QRectF& r)
{
    // Twelve tiles in a ring: the console's mark.
    p.setPen(Qt::NoPen);
    const QPointF c = r.center();
    const double radius = r.width() * 0.36;
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        // Each tile is drawn above the centre, so tile 0 stands at twelve o'clock and the others
        // follow clockwise.
        p.rotate(i * 30.0);
        p.setBrush(i % 3 == 0 ? kAccent : QColor(255, 255, 255, 220));
        // For a square 100 wide, a tile is 12 wide and reaches from 44 to 28 above the centre,
        // inside the half width of 50.
        p.drawRoundedRect(QRectF(-r.width() * 0.06, -radius - r.width() * 0.08, r.width() * 0.12,
                                 r.width() * 0.16),
                          2, 2);
        p.restore();
    }
}

}  // namespace

QPixmap banner(int widthPixels, int heightPixels)
{
    QPixmap pm(widthPixels, heightPixels);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, widthPixels, 0);
    g.setColorAt(0, kDeep);
    g.setColorAt(1, kLight);
    p.fillRect(pm.rect(), g);
    // Leaves 8 pixels above and below the mark. At height 100 it is 84 wide, spans x 16 to 100,
    // and the title starts at 116.
    const int mark = heightPixels - 16;
    drawMark(p, QRectF(16, 8, mark, mark));
    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(heightPixels * 2 / 5);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(mark + 32, 0, widthPixels, heightPixels * 3 / 5), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Tolvern Console"));
    QFont sub(QStringLiteral("Verdana"));
    sub.setPixelSize(heightPixels / 6);
    p.setFont(sub);
    p.setPen(kAccent);
    // The title sits on the line at three fifths of the height and this text hangs 2 pixels below
    // it, so the two never overlap at any height.
    p.drawText(QRect(mark + 34, heightPixels * 3 / 5 + 2, widthPixels, heightPixels / 3),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("QuorVane practice exams"));
    return pm;
}

QPixmap sideBanner(int widthPixels, int heightPixels)
{
    QPixmap pm(widthPixels, heightPixels);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, heightPixels);
    g.setColorAt(0, kLight);
    g.setColorAt(1, kDeep);
    p.fillRect(pm.rect(), g);
    const int mark = widthPixels - 24;
    drawMark(p, QRectF(12, heightPixels / 2 - mark / 2, mark, mark));
    return pm;
}

QPixmap programIcon(int sizePixels)
{
    QPixmap pm(sizePixels, sizePixels);
    // A new QPixmap holds undefined pixels; without this the corners outside the rounded square
    // would show them.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kDeep);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, sizePixels, sizePixels), sizePixels / 6.0, sizePixels / 6.0);
    drawMark(p, QRectF(0, 0, sizePixels, sizePixels));
    return pm;
}

QCursor linkPointer()
{
    return QCursor(Qt::PointingHandCursor);
}

}  // namespace ConsoleArt
