#include "PixelFrameStyle.h"

#include "DeferredIcon.h"
#include "PixelBorder.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <cmath>
#include <qdrawutil.h>

namespace {

bool fractional(qreal ratio)
{
    return ratio != std::floor(ratio);
}

bool fractionalScale(const QWidget* widget)
{
    return fractional(widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio());
}

// Fusion's group box frame: a picture whose six-pixel border is kept and
// whose middle is stretched, three pixels below the caption.
constexpr const char* kGroupBoxPicture = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kGroupBoxPictureBorder = 6;
constexpr int kGroupBoxTopMargin = 3;

const QPixmap& groupBoxPicture()
{
    static const QPixmap picture = [] {
        QImageReader reader(QString::fromLatin1(kGroupBoxPicture), "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }();
    return picture;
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
    if (element == PE_FrameGroupBox && m_fusion) {
        drawGroupBoxFrame(option, painter, widget);
        return;
    }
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

void PixelFrameStyle::drawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const int top = box && !box->isCheckable() && box->title().isEmpty()
                        ? kGroupBoxTopMargin
                        : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height())
                              + kGroupBoxTopMargin;
    const int b = kGroupBoxPictureBorder;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(b, b, b, b), groupBoxPicture());
}

QIcon PixelFrameStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option lives for this call only, and the widget may be gone by the
    // first paint.
    return DeferredIcon::Make(
        [style = QPointer<const QStyle>(baseStyle()), icon, widget = QPointer<const QWidget>(widget)] {
            return style ? style->standardIcon(icon, nullptr, widget.data()) : QIcon();
        });
}
