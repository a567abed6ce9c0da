#pragma once
// Window geometry is kept in twips, the unit every layout figure of the trainer
// is written in, and turns into pixels only at the widget edge.

#include <QRect>

class QWidget;

namespace Twips {

inline constexpr int kPerPixel = 15;

// VB's CInt: round to the nearest whole number, halves to the even one.
int roundHalfEven(double value);

int toPixels(int twips);
inline constexpr int fromPixels(int pixels) { return pixels * kPerPixel; }

// A widget's geometry in twips relative to its parent. The twips last set are
// kept on the widget, so reading back gives exactly what was written as long as
// nothing moved the widget in pixels meanwhile.
QRect geometry(const QWidget* w);
void setGeometry(QWidget* w, const QRect& twips);
void setGeometry(QWidget* w, int left, int top, int width, int height);

int left(const QWidget* w);
int top(const QWidget* w);
int width(const QWidget* w);
int height(const QWidget* w);
inline int bottom(const QWidget* w) { return top(w) + height(w); }
inline int right(const QWidget* w) { return left(w) + width(w); }

void setLeft(QWidget* w, int twips);
void setTop(QWidget* w, int twips);
void setWidth(QWidget* w, int twips);
void setHeight(QWidget* w, int twips);
void move(QWidget* w, int left, int top);

}  // namespace Twips
