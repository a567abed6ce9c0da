#pragma once
// A scroll bar whose Change handler runs at once whenever its value changes,
// also when code sets it, as the question layouts rely on. Values are twips
// in the 16-bit range the layouts were written for.

#include <QScrollBar>

class VbScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int kMaxValue = 32767;

    explicit VbScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    int Value() const { return value(); }
    void setValue(int v) { QScrollBar::setValue(v); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    // Content beyond the 16-bit range is clamped to it.
    void setMax(int max) { setMaximum(qBound(minimum(), max, kMaxValue)); }
    void setSmallChange(int twips) { setSingleStep(twips); }
    void setLargeChange(int twips) { setPageStep(twips); }
    int LargeChange() const { return pageStep(); }

    // Thumb drags send Scroll while the thumb moves and one Change when it is
    // let go, instead of a Change for every step of the drag.
    void setScrollEvents(bool on) { m_scrollEvents = on; }

signals:
    void Change();
    void Scroll();

protected:
    // A bar that has the focus (Tab reaches it) carries a dotted outline round
    // its thumb: the style paints the same bar with the focus and without.
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_scrollEvents = false;
};
