#pragma once
// The colour most of a widget is painted in: for a button, its face.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <algorithm>

inline QColor PaintedFace(QWidget* w)
{
    const QImage image = w->grab().toImage();
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    }
    const auto most = std::max_element(count.keyValueBegin(), count.keyValueEnd(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor(most->first);
}
