/*
 * Works out rows, bar values and focus stops from plain numbers, touching no widget and keeping no
 * state. What may be chosen or focused is asked through the caller's predicate, and an empty
 * result means there is nowhere to go.
 */
#include "ListRows.h"

#include <algorithm>
#include <cmath>

namespace ListRows {

std::pair<int, int> InView(int count, const Band& band, int height)
{
    if (count <= 0 || band.pitch <= 0 || height <= 0)
        return {0, 0};
    // Row i meets the view when firstTop + pitch i + below > 0 and
    // firstTop + pitch i + above < height.
    const double fromRow = std::floor((-band.below - band.firstTop) / band.pitch);
    const double toRow = std::ceil((height - band.above - band.firstTop) / band.pitch);
    // With firstTop -300, pitch 100, above 0, below 80 and height 250, fromRow is 2 and toRow 6,
    // giving [2, 7): rows 3 to 5 meet the view, 2 and 6 are the spares. Clamping comes before the
    // conversion to int, which is undefined for a double out of range.
    const double first = std::clamp(fromRow, 0.0, double(count));
    const double end = std::clamp(toRow + 1, 0.0, double(count));
    if (end <= first)
        return {0, 0};
    return {int(first), int(end)};
}

int ValueShowing(int value, int rowTop, int above, int below, int height, int minimum, int maximum)
{
    const int top = rowTop + above;
    const int bottom = rowTop + below;
    int v = value;
    if (bottom - v > height)
        v = bottom - height;
    // Tested after the bottom so that the top wins when both cannot fit.
    if (top - v < 0)
        v = top;
    // std::clamp needs its upper bound at or above the lower one, hence the max.
    return std::clamp(v, minimum, std::max(minimum, maximum));
}

std::optional<int> Step(int from, int count, Move move, const std::function<bool(int)>& choosable)
{
    if (count <= 0)
        return std::nullopt;
    int at = 0;
    int step = 1;
    switch (move) {
    case Move::Up:
        at = from - 1;
        step = -1;
        break;
    case Move::Down:
        at = from + 1;
        break;
    case Move::First:
        at = 0;
        break;
    case Move::Last:
        at = count - 1;
        step = -1;
        break;
    }
    // The search does not wrap round: running off either end yields nothing.
    for (; at >= 0 && at < count; at += step) {
        if (choosable(at))
            return at;
    }
    return std::nullopt;
}

std::optional<Stop> NextStop(std::optional<Stop> from, bool forward, int rows, int columns,
                             const std::function<bool(const Stop&)>& isStop)
{
    if (rows <= 0 || columns <= 0)
        return std::nullopt;
    const long long cells = static_cast<long long>(rows) * columns;
    // Cells are numbered row by row. With 3 columns, row 2 column 1 is cell 7, so going forward
    // starts at 8, row 2 column 2.
    long long at = from ? static_cast<long long>(from->row) * columns + from->column + (forward ? 1 : -1)
                        : (forward ? 0 : cells - 1);
    for (; at >= 0 && at < cells; at += forward ? 1 : -1) {
        const Stop stop{int(at / columns), int(at % columns)};
        if (isStop(stop))
            return stop;
    }
    return std::nullopt;
}

}  // namespace ListRows
