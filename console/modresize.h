#pragma once
// The console's rule for placing one control when its window is relaid out:
// the recorded geometry scaled by the window's size, with fixed heights by kind
// of control, a few rules by name, lines kept level and fonts never scaled.

#include "FormRelayout.h"

class QWidget;
class VbForm;

namespace modresize {

// Heights (twips) that do not scale.
inline constexpr int kButtonHeight = 400;        // command buttons and text boxes
inline constexpr int kLabelHeight = 360;
inline constexpr int kOptionHeight = 495;
inline constexpr int kExitDivisor = 110;         // cmdExit grows a little slower than the window
inline constexpr int kDownloadButtonHeight = 375;
inline constexpr int kBannerHeight = 1200;       // PicBox, PicBox1
inline constexpr int kLine1Y = 1600;
inline constexpr int kOtherLineY = 120;

void ResizeControl(QWidget& control, VbForm& form);
// The rule for a control whose geometry was recorded as `record`, at w and h
// percent of the recorded window size.
void PlaceControl(QWidget& control, const FormRelayout::GeomRecord& record, int w, int h);

// Makes ResizeControl the rule of every relayout of this program.
void install();

}  // namespace modresize
