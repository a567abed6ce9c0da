#pragma once
// Colours as the exam data and layouts write them: &H00BBGGRR& values, plus the
// few system colours (high bit set) that the windows use.

#include <QColor>
#include <cstdint>

class QWidget;

namespace VbColor {

using Value = std::uint32_t;

inline constexpr Value vbButtonFace = 0x8000000F;
inline constexpr Value vbWindowBackground = 0x80000005;
inline constexpr Value vbWindowText = 0x80000008;
inline constexpr Value vbInfoBackground = 0x80000018;
inline constexpr Value vbActiveBorder = 0x8000000A;
inline constexpr Value vbWhite = 0x00FFFFFF;
inline constexpr Value vbBlack = 0x00000000;
inline constexpr Value vbGreen = 0x0000FF00;

inline constexpr Value kLightGreen = 0x00C0FFC0;  // a correct answer
inline constexpr Value kLightRed = 0x00C0C0FF;    // a wrong chosen answer
inline constexpr Value kGrey = 0x00808080;

bool isSystemColor(Value v);
QColor toQColor(Value v);

// Back colour of a widget. The value last set is kept, so a handler that keeps
// state in a colour (the Show Ans toggle) reads back exactly what it wrote.
Value backColor(const QWidget* w);
// Also gives the widget's greyed (disabled) text a grey that can be read on
// the new colour.
void setBackColor(QWidget* w, Value v);
void setForeColor(QWidget* w, Value v);
// Greyed text of `w` in a grey readable on the backgrounds it paints it on
// (its window, base and button colours when disabled).
void keepGreyedReadable(QWidget* w);

}  // namespace VbColor
