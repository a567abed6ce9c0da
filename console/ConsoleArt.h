#pragma once
// The console's own pictures: the banner across the main window (drawn once,
// shown in two halves), the About box's side banner and the program icon.

#include <QCursor>
#include <QPixmap>

namespace ConsoleArt {

// The whole banner, widthPixels x heightPixels; the window shows its left part
// in PicBox and the rest in PicBox1.
QPixmap banner(int widthPixels, int heightPixels);
QPixmap sideBanner(int widthPixels, int heightPixels);
QPixmap programIcon(int sizePixels = 48);
// The pointer over the console's links.
QCursor linkPointer();

}  // namespace ConsoleArt
