#pragma once
// Where the main window stood when it was closed, kept in the user's settings
// as text values (application Tolv, section FrmTolv): the outer Left, Top,
// Width and Height in twips and Max ("0" normal, "2" maximised).

#include <QMargins>
#include <QRect>
#include <QList>
#include <QString>
#include <optional>

class QSettings;

namespace WindowPlacement {

inline constexpr const char* kSection = "FrmTolv";
inline constexpr const char* kMaximised = "2";
inline constexpr const char* kNormal = "0";

// The user's settings store of the console.
QSettings* openStore();

// Writes what a close in `state` (VbForm's window-state values) keeps: the four
// values and Max "0" in the normal state, Max "2" alone when maximised, nothing
// when minimised.
void save(QSettings& store, int state, const QRect& outerTwips);

struct Restore {
    enum Kind { KeepLaidOut, Maximise, Place } kind = KeepLaidOut;
    QRect outerTwips;
};

// What the start does with the stored values. A value that is not a whole
// number, or a rectangle that touches no screen, keeps the laid-out place.
Restore read(const QSettings& store);

// True when some screen shows part of the rectangle (twips).
bool onSomeScreen(const QRect& outerTwips);

// The store keeps the outer frame, title bar and borders included; the window
// system places a window by its inner rectangle. The two differ by the frame's
// margins (pixels), which are known only once the window is shown in its frame.
// The inner rectangle (pixels) that puts the outer frame at outerTwips.
QRect innerFor(const QRect& outerTwips, const QMargins& frame);
// The outer frame (twips) of a window whose inner rectangle is innerPixels.
QRect outerOf(const QRect& innerPixels, const QMargins& frame);
// A normal window is never smaller than the minimum outer size; it grows to
// the right and down.
QRect grownToMinimum(const QRect& outerTwips, int minWidth, int minHeight);

// The available areas (twips) of the screens: without the desktop's panels.
QList<QRect> availableAreas();
// The available area (twips) of the screen the frame shares most with; the
// first area when it meets none, an empty rectangle when there are none.
QRect areaOf(const QRect& outerTwips, const QList<QRect>& areasTwips);
// The smallest outer size (twips) of a normal window on an available area:
// the design's minimum, or as much of it as the area holds. A window is never
// made larger than the screen's free area; what does not fit scrolls.
QSize minimumWithin(int minWidth, int minHeight, const QRect& areaTwips);
// Where a frame (twips) opens: where it was when the whole of it lies on the
// available areas, else on the available area of the screen it shares most
// with: as large as stored where that area has room (never below the minimum,
// nor larger than the area), and moved in as little as it takes, the title bar
// first. Whole pixels, as the window system places a window.
QRect fittedToScreens(const QRect& outerTwips, const QList<QRect>& areasTwips, int minWidth, int minHeight);

}  // namespace WindowPlacement
