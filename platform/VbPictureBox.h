#pragma once
// A picture box as the window designs use it: with AutoSize on it takes the
// size of the picture it shows; without a picture it keeps the size it has
// (its design size, or that of its last picture).

#include <QLabel>
#include <QPixmap>

class VbPictureBox : public QLabel {
    Q_OBJECT
public:
    explicit VbPictureBox(QWidget* parent = nullptr);

    // Shows `picture`; a null pixmap empties the box without resizing it.
    void setPicture(const QPixmap& picture);
    bool hasPicture() const { return !m_picture.isNull(); }

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Takes the picture's size again (after something else resized the box).
    void fit();

private:
    QPixmap m_picture;
    bool m_autoSize = false;
};
