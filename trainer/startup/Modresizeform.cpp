/*
 * Applies the trainer's own sizing to a window's controls when the shared engine lays it out
 * again. ResizeForm hands TrainerControlRule to the engine, and the rule scales a control's
 * recorded geometry by the form's percentages, then puts back the values that must stay as they
 * are.
 */
#include "Modresizeform.h"

#include "Twips.h"
#include "VbForm.h"
#include "VbLine.h"

#include <QComboBox>
#include <QListView>
#include <QRect>

namespace Modresizeform {
namespace {

// One bit per value, so a rule can combine them with |.
enum Keep : unsigned { KeepLeft = 1, KeepTop = 2, KeepWidth = 4, KeepHeight = 8 };

struct NameRule {
    const char* name;
    unsigned keep;
};

// Values these controls keep from their present geometry instead of the scaled
// record, in whichever window and for every element of an array.
constexpr NameRule kTrainerNameRules[] = {
    {"rtfScale", KeepWidth | KeepLeft},
    {"rtfPass", KeepWidth | KeepLeft},
    {"RichTextBox1", KeepWidth | KeepLeft},
    {"rtfFail", KeepWidth | KeepLeft},
    {"frarevtooltip", KeepWidth | KeepHeight},
    {"lblrevtooltip", KeepWidth | KeepHeight},
    {"PicDragType1", KeepWidth | KeepHeight},
    {"lblsetans", KeepWidth | KeepHeight | KeepLeft | KeepTop},
    {"lblrevcorans", KeepWidth | KeepHeight | KeepLeft | KeepTop},
    {"piccorans", KeepWidth | KeepHeight},
};

unsigned keptByName(const QString& name)
{
    for (const NameRule& rule : kTrainerNameRules) {
        // The whole name must match, case included; an unlisted name yields 0 and is scaled fully.
        if (name == QLatin1String(rule.name))
            return rule.keep;
    }
    return 0;
}

}  // namespace

void ResizeForm(VbForm& form)
{
    FormRelayout::ResizeForm(form, &TrainerControlRule);
}

void TrainerControlRule(QWidget& control, VbForm& form)
{
    const int px = GetScaleWidthPercent(form);
    const int py = GetScaleHeightPercent(form);
    const std::optional<GeomRecord> r = ControlRecord(FindControlIndex(control, form.Name()));
    if (!r)
        return;

    if (auto* line = qobject_cast<VbLine*>(&control)) {
        // For a line the record's left, top, width and height hold X1, Y1, X2 and Y2, so width and
        // height are end points here, not sizes.
        line->setEnds(ScaledLeftOr0(r->left, px, line->X1() < 0), ScaledOr0(r->top, py),
                      ScaledLeftOr0(r->width, px, line->X2() < 0), ScaledOr0(r->height, py));
        return;
    }

    // Read before anything changes, since the keep rules below restore from it.
    const QRect present = Twips::geometry(&control);
    int left = ScaledLeftOr0(r->left, px, present.x() < 0);
    int top = ScaledOr0(r->top, py);
    int width = ScaledOr0(r->width, px);
    int height = ScaledOr0(r->height, py);

    if (qobject_cast<QListView*>(&control)) {
        QFont f = control.font();
        f.setFamily(QStringLiteral("Courier New"));
        f.setBold(true);
        control.setFont(f);
    }

    const unsigned keep = keptByName(control.objectName());
    if (keep & KeepLeft)
        left = present.x();
    if (keep & KeepTop)
        top = present.y();
    if (keep & KeepWidth)
        width = present.width();
    if (keep & KeepHeight)
        height = present.height();

    // Comes after the name rules, so a combo box keeps its height whatever its name.
    if (qobject_cast<QComboBox*>(&control))
        height = present.height();
    Twips::setGeometry(&control, left, top, width, height);
}

}  // namespace Modresizeform
