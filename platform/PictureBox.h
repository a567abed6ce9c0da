#pragma once
// A picture box as the window designs use it: a container of a size given in
// twips that draws its picture at the picture's own size (one pixel is 15
// twips) from its top-left corner over its back colour, clipped to the box,
// never stretched and never greyed (a disabled box still shows its picture as
// it is). Controls placed on it move with it. With AutoSize on it takes the
// size of its picture; without a picture it keeps the size it has.

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Faults of LoadPicture, numbered as the exam format reports them.
    static constexpr int kOutOfMemory = 7;
    static constexpr int kFileNotFound = 53;
    static constexpr int kInvalidPicture = 481;

    struct LoadError {
        int number;
        QString description;
        // For kOutOfMemory: the picture's size and the most pixels a picture
        // of its kind may have.
        QSize size = {};
        qint64 maxPixels = 0;
    };

    // Loads the file into the box. A missing or unreadable file leaves the
    // box as it was and throws LoadError (53 "File not found", 481 "Invalid
    // picture"); so does a picture larger than the image reader's memory
    // bound (7 "Out of memory"), which is refused before it is read.
    void LoadPicture(const QString& path);
    // Shows `picture`; a null pixmap empties the box without resizing it.
    void setPicture(const QPixmap& picture);
    void ClearPicture() { setPicture(QPixmap()); }
    const QPixmap& Picture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.isNull(); }

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // Takes the picture's size again (after something else resized the box).
    void fit();

    // A single-pixel border, as a bordered design box shows.
    void setBorder(bool on);

signals:
    // Any mouse button pressed on the box itself, at the point in twips of
    // the box's logical pixel drawn on the device pixel pressed (DevicePixel):
    // the picture's pixel the person pressed on, at any scale factor, on the
    // box's outermost device pixels too.
    void MouseDown(Qt::MouseButton button, int xTwips, int yTwips);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void watchParent();
    bool listened() const;

    QPointer<QWidget> m_watched;  // the parent, whose presses may be the box's
    QPixmap m_picture;
    bool m_autoSize = false;
    bool m_border = false;
};
