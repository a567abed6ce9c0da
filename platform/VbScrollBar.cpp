#include "VbScrollBar.h"

VbScrollBar::VbScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setRange(0, kMaxValue);
    connect(this, &QScrollBar::valueChanged, this, [this](int) { emit Change(); });
}
