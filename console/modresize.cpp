#include "modresize.h"

#include "Controls.h"
#include "FormRelayout.h"
#include "Twips.h"
#include "VbForm.h"
#include "VbLine.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include "VbLabel.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace modresize {
namespace {

namespace MR = FormRelayout;

int scaled(int value, int percent)
{
    return MR::ScaledOr0(value, percent);
}

// Parked controls (on a hidden tab) stay parked at their scaled place.
int scaledLeft(int recorded, int percent, bool parked)
{
    const int v = scaled(recorded, percent);
    return parked ? v - MR::kParkOffset : v;
}

bool isTextBox(const QWidget& w)
{
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QTextEdit*>(&w)
           || qobject_cast<const QPlainTextEdit*>(&w);
}

// The kinds whose font the rule puts back (picture boxes, lists and scroll bars keep theirs).
bool keepsRecordedFont(const QWidget& w)
{
    return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w)
           || qobject_cast<const QGroupBox*>(&w) || qobject_cast<const QComboBox*>(&w) || isTextBox(w);
}

}  // namespace

void ResizeControl(QWidget& control, VbForm& form)
{
    const int w = MR::GetScaleWidthPercent(form);
    const int h = MR::GetScaleHeightPercent(form);
    const std::optional<MR::GeomRecord> r = MR::ControlRecord(MR::FindControlIndex(control, form.Name()));
    if (!r)
        return;
    PlaceControl(control, *r, w, h);
}

void PlaceControl(QWidget& control, const FormRelayout::GeomRecord& record, int w, int h)
{
    const MR::GeomRecord* r = &record;
    const QString name = control.objectName();

    if (auto* line = qobject_cast<VbLine*>(&control)) {
        const int y = name == QLatin1String("Line1") ? kLine1Y : kOtherLineY;
        line->setEnds(scaledLeft(r->left, w, line->X1() < 0), y, scaledLeft(r->width, w, line->X2() < 0), y);
        return;
    }

    const QRect present = Twips::geometry(&control);
    const int left = scaledLeft(r->left, w, present.x() < 0);
    const int top = scaled(r->top, h);
    int width = scaled(r->width, w);
    int height;
    if (qobject_cast<QPushButton*>(&control) || isTextBox(control))
        height = kButtonHeight;
    else if (qobject_cast<QLabel*>(&control))
        height = kLabelHeight;
    else if (qobject_cast<QRadioButton*>(&control))
        height = kOptionHeight;
    else
        height = scaled(r->height, h);

    if (name == QLatin1String("cmdExit")) {
        height = MR::Scaled(r->height, h).has_value() ? int(qint64(r->height) * h / kExitDivisor) : 0;
    } else if (name == QLatin1String("cmdDownld1")) {
        width = r->width;
        height = kDownloadButtonHeight;
    } else if (name == QLatin1String("PicBox") || name == QLatin1String("PicBox1")) {
        height = kBannerHeight;
    }

    if (keepsRecordedFont(control) && r->fontSize > 0
        && Twips::roundHalfEven(control.font().pointSizeF()) != r->fontSize) {
        QFont f = control.font();
        f.setPointSize(r->fontSize);
        control.setFont(f);
    }

    if (qobject_cast<QComboBox*>(&control))
        height = present.height();
    // A control never reaches past the bottom of the box that holds it, which
    // would cut it off: a label's fixed height in a window shorter than
    // designed (maximised on a small screen), a list under a tab bar taller
    // than the design's. The rows of the lists (the elements of the control
    // arrays), which scroll past the lists' edges on purpose, keep theirs.
    if (const QWidget* holder = control.parentWidget();
        holder && !qobject_cast<QComboBox*>(&control) && Controls::indexOf(&control) < 0) {
        const int room = Twips::fromPixels(holder->height()) - top;
        if (room > 0 && height > room)
            height = room;
    }
    // A self-sizing label keeps the width of its text: the stand-in faces do
    // not shrink with the window as the design's scaled boxes do.
    if (const auto* label = qobject_cast<const VbLabel*>(&control); label && label->AutoSize())
        width = std::max(width, Twips::fromPixels(label->sizeHint().width()));
    // The list pictures fill their tab's page: the tab's frame leaves the page
    // a little smaller than the tab itself.
    if ((name == QLatin1String("Picture1") || name == QLatin1String("Picture3")) && control.parentWidget()) {
        width = Twips::fromPixels(control.parentWidget()->width());
        height = Twips::fromPixels(control.parentWidget()->height());
    }
    Twips::setGeometry(&control, left, top, width, height);
}

void install()
{
    FormRelayout::installControlRule(&ResizeControl);
}

}  // namespace modresize
