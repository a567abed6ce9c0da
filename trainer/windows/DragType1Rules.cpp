#include "DragType1Rules.h"

#include "OptionShuffle.h"

#include <algorithm>

namespace DragType1Rules {

QList<int> DrawOrder(const QList<int>& offered)
{
    QList<int> order;
    for (int place : OptionShuffle::Permutation(static_cast<int>(offered.size())))
        order << offered[place - 1];
    return order;
}

bool IsOrderOf(const QList<int>& stored, const QList<int>& offered)
{
    if (stored.size() != offered.size())
        return false;
    QList<int> a = stored;
    QList<int> b = offered;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

SlotWrite SaveSlot(bool isSlot, const QString& caption, const QString& tag, const QVariant& ownAnswer,
                   int belongs, const QVariant& belongsAnswer)
{
    if (!isSlot || caption == QLatin1String(kPlaceHolder))
        return {true, 0, false};
    // The text of the option that belongs here is stored under that option's
    // number, so a shown correct answer (whose Tag is whatever the slot held
    // before) is saved as right.
    if (!belongsAnswer.isNull() && caption == belongsAnswer.toString())
        return {true, belongs, true};
    if (ownAnswer.isNull())
        return {};
    // VB's Val: the leading digits, 0 for none.
    int value = 0;
    const QString t = tag.trimmed();
    for (QChar c : t) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        if (value > 32767)
            break;
    }
    return {true, value, true};
}

}  // namespace DragType1Rules
