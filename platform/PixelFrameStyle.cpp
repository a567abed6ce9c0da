#include "PixelFrameStyle.h"

#include "PixelBorder.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QStyleOption>
#include <cmath>

namespace {

bool fractional(qreal ratio)
{
    return ratio != std::floor(ratio);
}

bool fractionalScale(const QWidget* widget)
{
    return fractional(widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio());
}

}  // namespace

PixelFrameStyle::PixelFrameStyle(const QString& key)
    : QProxyStyle(key), m_fusion(baseStyle()->name().compare("fusion", Qt::CaseInsensitive) == 0)
{
}

void PixelFrameStyle::install()
{
    QStyle* present = QApplication::style();
    if (!dynamic_cast<PixelFrameStyle*>(present))
        QApplication::setStyle(new PixelFrameStyle(present->name()));
}

void PixelFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    // Only at a fractional scale (at a whole one the style's line lies on whole
    // device pixels), and only over the style whose frame this reproduces:
    // another style keeps its own frame. A combo box's drop-down list is framed
    // as a menu there.
    if (element != PE_Frame || !m_fusion || !fractional(painter->device()->devicePixelRatioF())
        || (widget && widget->inherits("QComboBoxPrivateContainer"))) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's frame colour: its outline (the window colour darkened by 140 %,
    // or translucent black over a textured window), lightened by 8 %.
    const QBrush& window = option->palette.window();
    const QColor outline = window.style() == Qt::TexturePattern ? QColor(0, 0, 0, 160) : window.color().darker(140);
    PixelBorder::draw(*painter, option->rect, outline.lighter(108));
}

void PixelFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const bool plainBox = element == CE_ShapedFrame && frame && frame->frameShape == QFrame::Box
                          && !(frame->state & (State_Sunken | State_Raised)) && frame->lineWidth == 1;
    if (!plainBox || !fractional(painter->device()->devicePixelRatioF())) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QPalette::ColorRole role = widget ? widget->foregroundRole() : QPalette::WindowText;
    PixelBorder::draw(*painter, frame->rect, frame->palette.color(role));
}

QRect PixelFrameStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (element == SE_TabWidgetTabContents && fractionalScale(widget))
        rect.adjust(1, 1, -1, -1);
    return rect;
}
