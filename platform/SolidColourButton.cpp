#include "SolidColourButton.h"

#include "FocusMark.h"
#include "PixelBorder.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// Pixels between the border and the focus outline.
constexpr int kFocusInset = 3;
}  // namespace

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

    // The focus is a dotted outline inside the border: the style's focus
    // frame tints the whole face and hides the state its colour shows.
    if (hasFocus()) {
        FocusMark::Draw(p, rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
                        palette().color(QPalette::ButtonText));
    }
}
