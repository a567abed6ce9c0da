#pragma once
// The rules of a picture drag-and-drop question that need no window: the
// order its options are offered in, and what saving one slot stores.

#include <QList>
#include <QString>
#include <QVariant>

namespace DragType1Rules {

// The caption of a slot that holds no option.
inline constexpr const char* kPlaceHolder = "PlaceHolder";

// A uniformly random order of the offered option numbers (whatever they are:
// they need not run 1..n). Place i of the result is shown in place i.
QList<int> DrawOrder(const QList<int>& offered);

// True when `stored` holds each offered number exactly as often as `offered`
// does: a stored order that can be shown again as it is.
bool IsOrderOf(const QList<int>& stored, const QList<int>& offered);

// What saving slot k writes to row k's AnsSel.
struct SlotWrite {
    bool write = false;      // false: the row is left as it is
    int ansSel = 0;
    bool attempted = false;  // the slot holds an option
};

// `isSlot`: label k is one of the question's slots. `ownAnswer`: row k's
// Answer (Null allowed). `belongs` / `belongsAnswer`: the number and text of
// the option that belongs on slot k (row k's Dispcoranssrno, or row k itself
// when that is 0); `belongsAnswer` is Null when no row has that number.
SlotWrite SaveSlot(bool isSlot, const QString& caption, const QString& tag, const QVariant& ownAnswer,
                   int belongs, const QVariant& belongsAnswer);

}  // namespace DragType1Rules
