#pragma once
// The current line of a results grid as a person works it by keyboard: the
// line the arrows reach is the one marked, whole, and Enter, the keypad's
// Enter and Space act on it as a double click does. Delete and reopen take
// the current line, so it must be the one the person sees marked.

#include <functional>

class QAbstractItemView;

namespace CurrentLine {

// Marks the whole current line of `view` as selected wherever the current
// index goes (by key, click or code); the keys above on the view call `open`
// with the current row.
void Attach(QAbstractItemView* view, std::function<void(int row)> open);

}  // namespace CurrentLine
