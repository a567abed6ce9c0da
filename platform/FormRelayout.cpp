/*
 * Records the geometry of windows and their controls once, and on each later resize has a rule
 * place the controls in proportion. ResizeForm drives this: it finds or makes the window's record,
 * picks the installed rule or the caller's default, and calls it for each control not left to a
 * layout. A rule can combine the look-up, percentage and scaling functions here to work out a
 * control's new place. The records, the rule and the relayout flag are shared by all windows of
 * the process.
 */
#include "FormRelayout.h"

#include "Controls.h"
#include "Twips.h"
#include "VbForm.h"
#include "VbLabel.h"
#include "VbLine.h"

#include <QRect>
#include <QSet>

#include <cstdint>
#include <limits>
#include <vector>

namespace FormRelayout {
namespace {

std::vector<GeomRecord> mudtFormGeom;
std::vector<GeomRecord> mudtCtlGeom;
bool mblnResizing = false;
ControlRule mRule;
QSet<QString> mRunTimeForms;

// Recording and relayout both use this test, so they skip the same controls. A form name added
// between the two could give the rule controls that have no record.
bool leftToLayouts(const QWidget* control, const QString& formName)
{
    return Controls::isRunTime(control) && !mRunTimeForms.contains(formName);
}

// Clears the flag on every way out of ResizeForm, an exception included; a flag left set would
// stop all later relayouts.
class ResizingFlag {
public:
    ResizingFlag() { mblnResizing = true; }
    ~ResizingFlag() { mblnResizing = false; }
    ResizingFlag(const ResizingFlag&) = delete;
    ResizingFlag& operator=(const ResizingFlag&) = delete;
};

// Callers compute in 64 bits and pass the result here, so a value too large for an int shows up as
// nothing instead of overflowing.
std::optional<int> fitInt(std::int64_t v)
{
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

bool hasInnerSize(const VbForm& form)
{
    return form.ScaleWidth() > 0 && form.ScaleHeight() > 0;
}

// present × 100 \ recorded; 0 when the step cannot be computed.
int percentOf(int present, int recorded)
{
    const std::optional<int> times100 = fitInt(std::int64_t(present) * 100);
    // A record made directly through AddFormRecord may hold a size of 0, so the divisor is checked
    // here too. For example, 12000 now against 9000 recorded gives 1200000 / 9000 = 133.
    if (!times100 || recorded == 0)
        return 0;
    return *times100 / recorded;
}

int formIndexRecordingIfNeeded(const VbForm& form)
{
    // A window that already has a record gets its index even while minimised; only a new record
    // needs an inner size.
    const int i = FindFormIndex(form);
    if (i >= 0 || !hasInnerSize(form))
        return i;
    return AddFormRecord(form);
}

}  // namespace

void installControlRule(ControlRule rule)
{
    mRule = std::move(rule);
}

void IncludeRunTimeElements(const QString& formName)
{
    mRunTimeForms.insert(formName);
}

void ResizeForm(VbForm& form, const ControlRule& defaultRule)
{
    // This test has to come before the flag object is made: a nested call that made its own would
    // clear the outer call's flag on leaving. The flag covers all windows, so a relayout of
    // another window started by a rule is dropped as well.
    if (mblnResizing)
        return;
    const ResizingFlag flag;
    // The window is recorded even when there is no rule to apply, so its first size is kept for a
    // rule installed later.
    if (formIndexRecordingIfNeeded(form) < 0)
        return;
    const ControlRule& rule = mRule ? mRule : defaultRule;
    if (!rule)
        return;
    for (QWidget* control : Controls::of(&form)) {
        if (leftToLayouts(control, form.Name()))
            continue;
        rule(*control, form);
        // A label that sizes itself to its text takes its place from the
        // record but its size from the text it holds now: the record keeps
        // the size of whatever the window showed when it was taken (another
        // candidate's name, an empty caption).
        if (auto* label = qobject_cast<VbLabel*>(control); label && label->AutoSize())
            label->setAutoSize(true);
    }
}

// A failed step leaves 0, as every computed value starts at 0.
int ScaledOr0(int value, int percent)
{
    return Scaled(value, percent).value_or(0);
}

// A parked control stays parked at its scaled place.
int ScaledLeftOr0(int recordedLeft, int percent, bool parked)
{
    const std::optional<int> v = Scaled(recordedLeft, percent);
    if (!v)
        return 0;
    if (!parked)
        return *v;
    // The offset is taken off after scaling, so it is never scaled itself: a recorded left of 1500
    // at 133 percent gives 1995, and parked 1995 - 75000 = -73005. UnshiftLeft turns that back
    // into 1995.
    return fitInt(std::int64_t(*v) - kParkOffset).value_or(0);
}

int FindFormIndex(const VbForm& form)
{
    const QString name = form.Name();
    for (std::size_t i = 0; i < mudtFormGeom.size(); ++i) {
        if (mudtFormGeom[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Appends without looking for an earlier record of the same name. FindFormIndex returns the first
// match, so a second record would never be found; callers look first.
int AddFormRecord(const VbForm& form)
{
    GeomRecord rec;
    rec.name = form.Name();
    rec.top = form.Top();
    rec.left = form.Left();
    rec.height = form.Height();
    rec.width = form.Width();
    rec.scaleHeight = form.ScaleHeight();
    rec.scaleWidth = form.ScaleWidth();
    mudtFormGeom.push_back(rec);
    const int index = static_cast<int>(mudtFormGeom.size()) - 1;

    for (const QWidget* control : Controls::of(&form)) {
        if (leftToLayouts(control, rec.name))
            continue;
        if (FindControlIndex(*control, rec.name) == -1)
            AddControlRecord(*control, rec.name);
    }
    return index;
}

int FindControlIndex(const QWidget& control, const QString& formName)
{
    const QString name = control.objectName();
    const int index = Controls::indexOf(&control);
    // The window's name is part of the match, so controls of the same name in two windows keep
    // separate records.
    for (std::size_t i = 0; i < mudtCtlGeom.size(); ++i) {
        const GeomRecord& rec = mudtCtlGeom[i];
        if (rec.formName == formName && rec.name == name && (index < 0 || rec.index == index))
            return static_cast<int>(i);
    }
    return -1;
}

int AddControlRecord(const QWidget& control, const QString& formName)
{
    GeomRecord rec;
    rec.name = control.objectName();
    // A negative index means the control is outside an array. It is stored as 0, and the look-up
    // ignores the stored index for such a control.
    rec.index = qMax(0, Controls::indexOf(&control));
    rec.formName = formName;
    // For a line, height and width hold the end point and not a size. Both X values are unshifted,
    // as each is negative while the line is parked.
    if (const auto* line = qobject_cast<const VbLine*>(&control)) {
        rec.top = line->Y1();
        rec.left = UnshiftLeft(line->X1());
        rec.height = line->Y2();
        rec.width = UnshiftLeft(line->X2());
    } else {
        const QRect g = Twips::geometry(&control);
        rec.top = g.y();
        rec.left = UnshiftLeft(g.x());
        rec.height = g.height();
        rec.width = g.width();
        // A font set in pixels has no point size (-1): the field stays 0.
        const double points = control.font().pointSizeF();
        if (points > 0)
            rec.fontSize = Twips::roundHalfEven(points);
    }
    // Qt list views take any height they are given, so there is no
    // integral-height setting to turn off here.
    mudtCtlGeom.push_back(rec);
    return static_cast<int>(mudtCtlGeom.size()) - 1;
}

int GetScaleWidthPercent(const VbForm& form)
{
    const int i = formIndexRecordingIfNeeded(form);
    return i < 0 ? 0 : percentOf(form.ScaleWidth(), mudtFormGeom[i].scaleWidth);
}

int GetScaleHeightPercent(const VbForm& form)
{
    const int i = formIndexRecordingIfNeeded(form);
    return i < 0 ? 0 : percentOf(form.ScaleHeight(), mudtFormGeom[i].scaleHeight);
}

int UnshiftLeft(int value)
{
    // The sign alone marks a value as parked, so the recorded left is the same whether or not the
    // control's tab was hidden at the time.
    return value < 0 ? value + kParkOffset : value;
}

std::optional<GeomRecord> FormRecord(int index)
{
    if (index < 0 || index >= static_cast<int>(mudtFormGeom.size()))
        return std::nullopt;
    // Returned as a copy, which stays valid when a later recording makes the vector grow.
    return mudtFormGeom[index];
}

std::optional<GeomRecord> ControlRecord(int index)
{
    if (index < 0 || index >= static_cast<int>(mudtCtlGeom.size()))
        return std::nullopt;
    return mudtCtlGeom[index];
}

std::optional<int> Scaled(int value, int percent)
{
    // The limit applies to the product before the division: 21474837 at 100 percent gives nothing,
    // although the result itself would fit. 1500 at 133 percent gives 199500 / 100 = 1995.
    const std::optional<int> product = fitInt(std::int64_t(value) * percent);
    if (!product)
        return std::nullopt;
    return *product / 100;
}

void resetForTests()
{
    // Records are removed nowhere else, so an index handed out earlier stays valid until this
    // runs.
    mudtFormGeom.clear();
    mudtCtlGeom.clear();
    mblnResizing = false;
    mRule = nullptr;
    mRunTimeForms.clear();
}

}  // namespace FormRelayout
