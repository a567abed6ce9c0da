#pragma once
// A picture box as the question designs use it: a white area of a size given in
// twips that draws its picture at the picture's own size (one pixel is 15
// twips) from its top-left corner, clipped to the area and never stretched.
// Controls placed on it move with it.

#include <QPixmap>
#include <QString>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Faults of LoadPicture, numbered as the exam format reports them.
    static constexpr int kFileNotFound = 53;
    static constexpr int kInvalidPicture = 481;

    struct LoadError {
        int number;
        QString description;
    };

    // Loads the file into the box. A missing or unreadable file leaves the
    // box as it was and throws LoadError (53 "File not found", 481 "Invalid
    // picture").
    void LoadPicture(const QString& path);
    void ClearPicture();
    const QPixmap& Picture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.isNull(); }

signals:
    // Any mouse button pressed on the box itself, at a point in twips.
    void MouseDown(Qt::MouseButton button, int xTwips, int yTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
};
