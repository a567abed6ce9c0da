#pragma once
// A value shown in a window's header line (a candidate's name, an exam's
// title, a date) keeps to the room it has before the next label: a longer text
// is cut with an ellipsis and its tooltip gives it whole. A name may run to the
// 40 characters of the sign-up and a title has no bound, while the labels
// stand at the design's fixed places.

#include <QString>

class QWidget;
class VbLabel;

namespace HeaderText {

// Shows `text` in `label` (an AutoSize label), ending short of `next`, the
// label that follows it on its line; with no `next`, short of the right edge
// of the label's container.
void Show(VbLabel* label, const QString& text, const QWidget* next);

// Cuts the whole text last shown again, after a relayout has moved the labels
// or changed their font.
void Refit(VbLabel* label, const QWidget* next);

// The text last shown, before any cut.
QString Whole(const VbLabel* label);

}  // namespace HeaderText
