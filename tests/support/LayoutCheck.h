#pragma once
// What a person sees of a window: every visible control whole inside what is
// visible of its parent, and every caption, header, label and cell text within
// its control in the control's own font; a line edit holds a line of text
// whole, in its height, inside its frame.
//
//   const QStringList faults = LayoutCheck::Faults(&window, allowed);
//   QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace LayoutCheck {

enum class Kind {
    Outside,  // the control lies partly outside its parent
    Text,     // a text of the control is wider or taller than the room it has
};

// A control that clips on purpose, and why. `control` is a name as Name()
// gives it; a trailing '*' matches any rest ("frmExam/lblAnswers*" covers
// every element of the array). A pattern holding ": " is matched, with '*'
// for any text, against the start of the whole fault line instead, to allow
// one part of a control ("frmReview/msgReview: cell *,2 *").
struct Allowance {
    QString control;
    Kind kind;
    QString reason;
};

// "window/control", "window/control(index)" for an element of a control array;
// a widget without a name is named by its class after its nearest named parent.
QString Name(const QWidget* w);

// Every fault of the visible controls of `window` (a top-level widget), one line
// each, starting with the control's name; empty when the window is whole.
// Children of a parent that scrolls (an item view's viewport, a frame holding
// its own visible scroll bar, in that bar's direction) are not held to the
// parent's edges.
QStringList Faults(const QWidget* window, const QList<Allowance>& allowed = {});

// The single checks behind Faults(), for one control; empty when it passes.
QString OutsideFault(const QWidget* w);
QStringList TextFaults(const QWidget* w);

}  // namespace LayoutCheck
