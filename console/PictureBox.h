#pragma once
// A picture box: a plain container that draws its picture unscaled at its top
// left corner over its back colour, and holds other controls.

#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return m_picture; }
    // A single-pixel border, as a bordered design box shows.
    void setBorder(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_border = false;
};
