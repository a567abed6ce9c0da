#pragma once
// The trainer's proportional relayout: the shared engine (FormRelayout) with
// the trainer's own control rule as its default. Every name of the engine is
// reachable as Modresizeform::<name>.

#include "FormRelayout.h"

class QWidget;
class VbForm;

namespace Modresizeform {

using namespace FormRelayout;

// Lays out every design-time control of the window with the installed rule,
// or the trainer's rule while none is installed.
void ResizeForm(VbForm& form);

// The trainer's control rule: scales the recorded geometry, keeps parked
// controls parked, gives list boxes a bold "Courier New" at their present size,
// leaves a combo box's height alone and applies the trainer's name rules.
// A control without a record is left where it is.
void TrainerControlRule(QWidget& control, VbForm& form);

}  // namespace Modresizeform
