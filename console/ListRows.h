#pragma once
// The arithmetic of the console's two exam lists, which hold controls only for
// the rows in their view: a list of 50,000 rows with a widget per row takes
// minutes to draw. Which rows stand in the view, where the list's bar must
// stand to show a row whole, and where a key press moves the choice or the
// focus. All figures are twips in the list's own coordinates.

#include <functional>
#include <optional>
#include <utility>

namespace ListRows {

// Where the rows stand: row i's reference (its option button's top) lies at
// firstTop + pitch x i, and its controls reach from `above` to `below`
// relative to that reference.
struct Band {
    double firstTop = 0;
    double pitch = 0;
    int above = 0;
    int below = 0;
};

// The rows [first, end) of `count` whose controls meet the view [0, height),
// with one row more on either side so that a row coming in by a pixel's
// rounding is never missing.
std::pair<int, int> InView(int count, const Band& band, int height);

// The bar value that shows whole the row whose reference stands at rowTop
// when the bar is at 0, its controls reaching from `above` to `below`, in a
// view `height` high: `value` when it shows already, else moved as little as
// it takes, within [minimum, maximum]. The top wins in a view too low for the row.
int ValueShowing(int value, int rowTop, int above, int below, int height, int minimum, int maximum);

// The keys that move the choice among the option buttons of a list.
enum class Move { Up, Down, First, Last };

// The row a key moves the choice to from `from`: one row up or down, or the
// first or last row, passing over rows that cannot be chosen; nothing when
// there is no such row.
std::optional<int> Step(int from, int count, Move move, const std::function<bool(int)>& choosable);

// One stop of the Tab key in a list: a row and one of its controls.
struct Stop {
    int row = 0;
    int column = 0;
    bool operator==(const Stop& o) const { return row == o.row && column == o.column; }
};

// The next stop (or the previous one when !forward) after `from`, row by row
// and in each row column by column, among those for which isStop holds;
// without `from`, the first (last) stop of the list, as the focus comes into
// it. Nothing when the list has no further stop: the focus leaves it.
std::optional<Stop> NextStop(std::optional<Stop> from, bool forward, int rows, int columns,
                             const std::function<bool(const Stop&)>& isStop);

}  // namespace ListRows
