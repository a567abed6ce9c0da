#pragma once
// Controls of a window as its design names them. Every control carries its
// design name as objectName, and an element of a control array its index in the
// property "index", so the window's handlers and tests find it by name.

#include "Twips.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAbstractItemView;
class QPushButton;
class VbForm;
class VbLabel;

namespace Controls {

inline constexpr const char* kIndexProperty = "index";
inline constexpr const char* kControlProperty = "vbControl";

// Marks `w` as a control named `name` (with `index` when it belongs to a
// control array) and places it in twips.
void declare(QWidget* w, const QString& name, int index = -1);

template <class W, class... Args>
W* make(QWidget* parent, const QString& name, int left, int top, int width, int height, Args&&... args)
{
    W* w = new W(std::forward<Args>(args)..., parent);
    declare(w, name);
    Twips::setGeometry(w, left, top, width, height);
    return w;
}

// A command button with its caption; 375 twips is the designs' usual height.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height = 375);
// A label with its caption; `index` >= 0 makes it an element of the control array `name`.
VbLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                   int height = 300, int index = -1);

// Grows a label, option button or check box just enough to hold its caption
// on one line in its own font: the stand-in faces are wider and taller than
// the faces the designs were measured in. The left and top edges stay.
void growToCaption(QWidget* w);

// The width a cell of `view` needs to show `text` whole on one line: the text
// as the style lays it out in the view's font, with the style's margin either side.
int cellTextWidth(const QAbstractItemView* view, const QString& text);

// Index of a control-array element, or -1 for a control outside an array.
int indexOf(const QWidget* w);

// An element that a window loaded into a control array while it runs (not one
// placed at design time). Window layouts place such elements themselves.
void markRunTime(QWidget* w);
bool isRunTime(const QWidget* w);

// The window's controls in collection order (the order they were created in,
// containers before what they hold).
QList<QWidget*> of(const VbForm* form);

// The container a control is placed in (its frame or the window's client area).
QWidget* container(const QWidget* w);

}  // namespace Controls
