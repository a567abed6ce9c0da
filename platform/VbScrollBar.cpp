/*
 * Turns the value changes of a QScrollBar into Change and Scroll, and outlines the thumb while the
 * bar has the focus.
 */
#include "VbScrollBar.h"

#include "FocusMark.h"

#include <QPainter>
#include <QStyleOptionSlider>

VbScrollBar::VbScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setRange(0, kMaxValue);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (m_scrollEvents && isSliderDown())
            emit Scroll();
        else
            emit Change();
    });
    // The steps of the drag went out as Scroll, so the release has to send the Change they left
    // out.
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (m_scrollEvents)
            emit Change();
    });
}

void VbScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // The inset takes 4 pixels off each dimension; below 6 too little is left to outline.
    if (thumb.width() < 6 || thumb.height() < 6)
        return;
    QPainter p(this);
    FocusMark::Draw(p, thumb.adjusted(2, 2, -2, -2), palette().color(QPalette::ButtonText));
}
