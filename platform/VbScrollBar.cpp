#include "VbScrollBar.h"

VbScrollBar::VbScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setRange(0, kMaxValue);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (m_scrollEvents && isSliderDown())
            emit Scroll();
        else
            emit Change();
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (m_scrollEvents)
            emit Change();
    });
}
