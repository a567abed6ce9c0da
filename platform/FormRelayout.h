#pragma once
// Keeps the controls of a window in proportion when the window changes size.
//
// The first relayout of a window name records the window's inner size and every
// design-time control's position, size and font size. Each relayout then hands
// every design-time control to the program's control rule, which places it at
// its recorded geometry scaled by the window's present inner size as a
// percentage of the recorded one. Records are keyed by window name and control
// name + index, so a window that is unloaded and created again reuses them; they
// live until the program ends.
//
// The recording, look-up, percentage and driver operations are shared by both
// programs; the rule that places a control is each program's own, installed
// with installControlRule() or handed to ResizeForm() as its default.
//
// Elements that a window loads into a control array while it runs
// (Controls::isRunTime) are neither recorded nor handed to the rule: the
// window's own layout places them.

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class VbForm;

namespace FormRelayout {

// One record type for windows and controls; all figures in twips.
struct GeomRecord {
    QString name;          // window or control Name
    int index = 0;         // control: index in its control array, 0 outside one
    QString formName;      // control: Name of the window holding it
    int top = 0;           // window: Top; control: Top, for a line Y1
    int left = 0;          // window: Left; control: UnshiftLeft(Left), for a line UnshiftLeft(X1)
    int height = 0;        // window: Height; control: Height, for a line Y2
    int width = 0;         // window: Width; control: Width, for a line UnshiftLeft(X2)
    int scaleHeight = 0;   // window: ScaleHeight
    int scaleWidth = 0;    // window: ScaleWidth
    int fontSize = 0;      // control: font size in whole points (not for lines)
};

// A tab container parks the controls of its hidden tabs this far to the left.
inline constexpr int kParkOffset = 75000;

// Places one control of a window; the driver calls it once per control.
using ControlRule = std::function<void(QWidget& control, VbForm& form)>;

// Replaces the control rule; an empty rule restores each relayout's default.
void installControlRule(ControlRule rule);

// Lets the window named formName record and move the control-array elements
// it loaded before its first relayout (a window that builds its rows before it
// is first laid out, rather than placing them in a layout of its own).
void IncludeRunTimeElements(const QString& formName);

// Lays out every design-time control of the window with the installed rule,
// or with defaultRule while none is installed; a label with AutoSize then
// takes the size of its present text again. Does nothing while another
// relayout runs, and nothing for a window that has no records yet while its
// inner size is 0 (minimised): recording then would keep a scale of 0.
void ResizeForm(VbForm& form, const ControlRule& defaultRule = {});

// value scaled by percent (Scaled), or 0 when it does not fit; for a parked
// control (left < 0 now) the scaled left moved back to the parking place.
int ScaledOr0(int value, int percent);
int ScaledLeftOr0(int recordedLeft, int percent, bool parked);

// Index of the record of the window's Name (case counts), or -1.
int FindFormIndex(const VbForm& form);
// Records the window and those of its design-time controls that have no
// record; returns the index of the new window record.
int AddFormRecord(const VbForm& form);
// Index of the control's record in the window named formName, or -1. A control
// outside a control array matches on its name alone.
int FindControlIndex(const QWidget& control, const QString& formName);
// Records the control; returns the index of the new record.
int AddControlRecord(const QWidget& control, const QString& formName);

// Present inner width (height) × 100 \ recorded inner width (height), recording
// the window first when it has no record. 100 at the first call, 0 while the
// window is minimised.
int GetScaleWidthPercent(const VbForm& form);
int GetScaleHeightPercent(const VbForm& form);

// value + kParkOffset for a parked (negative) value, else value.
int UnshiftLeft(int value);

// The record at an index from FindFormIndex / FindControlIndex; nullopt for -1
// or any index out of range.
std::optional<GeomRecord> FormRecord(int index);
std::optional<GeomRecord> ControlRecord(int index);

// value × percent \ 100 in 32-bit arithmetic (truncated toward zero); nullopt
// when the product does not fit.
std::optional<int> Scaled(int value, int percent);

// Forgets every record, clears the relayout flag and the installed rule. For
// tests only: a program keeps its records until it ends.
void resetForTests();

}  // namespace FormRelayout
