#include "HeaderText.h"

#include "Twips.h"
#include "VbLabel.h"

#include <QFontMetrics>
#include <QVariant>

namespace {

// The room kept clear between a value and the label after it.
constexpr int kGapTwips = 120;

const char* const kWholeText = "wholeText";

int rightLimit(const VbLabel* label, const QWidget* next)
{
    const int limit = next ? next->x() : label->parentWidget()->width();
    return limit - Twips::toPixels(kGapTwips);
}

}  // namespace

namespace HeaderText {

void Show(VbLabel* label, const QString& text, const QWidget* next)
{
    label->setProperty(kWholeText, text);
    Refit(label, next);
}

void Refit(VbLabel* label, const QWidget* next)
{
    const QString whole = Whole(label);
    const int limit = rightLimit(label, next);
    const QFontMetrics metrics(label->font());
    label->setCaption(whole);
    // The label sizes itself to its text with the style's margins; the
    // ellipsis is taken shorter until the label itself ends in its room.
    for (int room = limit - label->x(); label->x() + label->width() > limit && room > 0; --room)
        label->setCaption(metrics.elidedText(whole, Qt::ElideRight, room));
    label->setToolTip(label->Caption() == whole ? QString() : whole);
}

QString Whole(const VbLabel* label)
{
    const QVariant whole = label->property(kWholeText);
    return whole.isValid() ? whole.toString() : label->Caption();
}

}  // namespace HeaderText
