#pragma once
// A line control: two end points (X1, Y1)-(X2, Y2) in twips in its container.

#include <QWidget>

class VbLine : public QWidget {
    Q_OBJECT
public:
    explicit VbLine(QWidget* parent = nullptr);

    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x2; }
    int Y2() const { return m_y2; }
    void setEnds(int x1, int y1, int x2, int y2);
    void setBorderColor(const QColor& c);
    // Pen width in pixels (1 unless a design says otherwise).
    void setBorderWidth(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    QColor m_color = Qt::black;
    int m_penWidth = 1;
};
