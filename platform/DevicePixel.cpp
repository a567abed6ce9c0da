#include "DevicePixel.h"

#include <QSinglePointEvent>
#include <QWidget>
#include <cmath>

namespace DevicePixel {
namespace {

// The device pixel where the window begins to draw logical coordinate `x`:
// the painter rounds a filled edge to the nearest device pixel, halves up.
int edge(int x, double ratio)
{
    return qRound(x * ratio);
}

// A place that came from a whole device pixel divided by the ratio can fall
// a rounding error short of it.
constexpr double kSlack = 1.0 / 1024;

// The pointer's exact place in the window, on one axis. The window system
// gives it as the event's place in its window, the receiver's own position
// being that place less the receiver's offset, rounded. An event that a
// program makes up may carry its position alone (its place in the window is
// then the same figure): that position is taken as it stands.
double exactPlace(double scene, double position, int offset)
{
    return std::abs(scene - offset - position) <= 0.5 + kSlack ? scene : position + offset;
}

}  // namespace

int logicalAt(int device, double ratio)
{
    int x = int(std::floor(device / ratio));
    while (edge(x + 1, ratio) <= device)
        ++x;
    while (edge(x, ratio) > device)
        --x;
    return x;
}

QPoint windowPixel(const QWidget* receiver, const QSinglePointEvent& event)
{
    const double ratio = receiver->devicePixelRatioF();
    const QPoint offset = receiver->mapTo(receiver->window(), QPoint(0, 0));
    const QPointF scene = event.scenePosition();
    const QPointF position = event.position();
    const double x = exactPlace(scene.x(), position.x(), offset.x()) * ratio;
    const double y = exactPlace(scene.y(), position.y(), offset.y()) * ratio;
    return QPoint(logicalAt(int(std::floor(x + kSlack)), ratio), logicalAt(int(std::floor(y + kSlack)), ratio));
}

QPoint pointerPixel(const QWidget* receiver, const QSinglePointEvent& event)
{
    return windowPixel(receiver, event) - receiver->mapTo(receiver->window(), QPoint(0, 0));
}

}  // namespace DevicePixel
