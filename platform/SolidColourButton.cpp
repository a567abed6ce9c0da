#include "SolidColourButton.h"

#include "PixelBorder.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

void SolidColourButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    const QColor face = palette().color(QPalette::Button);
    p.fillRect(rect(), isDown() ? face.darker(115) : face);
    PixelBorder::draw(p, rect(), palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Shadow));
    if (isDown())
        option.rect.translate(1, 1);
    p.drawControl(QStyle::CE_PushButtonLabel, option);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
