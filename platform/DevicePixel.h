#pragma once
// Where the pointer is, to the device pixel.
//
// At a scale factor such as 1.25 a logical pixel covers one or two device
// pixels, and a control's edges fall between device pixels: the window draws
// each edge at its place times the ratio, rounded (a control at 37 logical
// pixels starts at device pixel 46 of 46.25). The window system hands a
// widget the pointer as a whole logical pixel, rounded on its own terms, so
// a press one device pixel beside an edge can land on either side of it. The
// pointer is taken here from the event's exact place in its window instead:
// the device pixel it is on, and from that the logical pixel the window draws
// there. A press is so graded where the person saw it land.

#include <QPoint>

class QSinglePointEvent;
class QWidget;

namespace DevicePixel {

// The window's logical pixel that covers device pixel `device` of the
// window, at `ratio` device pixels to the logical one.
int logicalAt(int device, double ratio);

// The logical pixel of the window of `receiver` drawn on the device pixel
// under the pointer of `event`, which `receiver` received.
QPoint windowPixel(const QWidget* receiver, const QSinglePointEvent& event);

// The same pixel in `receiver`'s own coordinates.
QPoint pointerPixel(const QWidget* receiver, const QSinglePointEvent& event);

}  // namespace DevicePixel
