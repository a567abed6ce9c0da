#pragma once
// The exam window's text size: one size in points for every user, stored in
// user_font, stepped one point at a time between 11 and 15 by the Increase Font
// and Decrease Font commands.

#include <optional>

namespace TextSize {

inline constexpr int kSmallest = 11;
inline constexpr int kLargest = 15;

// A command's outcome: the new size and whether each item stays enabled. A
// disabled item cannot be chosen, which keeps the size in range.
struct Step {
    int size;
    bool increaseEnabled;
    bool decreaseEnabled;
};
Step Increase(int size);
Step Decrease(int size);

// The stored size, or none while user_font holds no size.
std::optional<int> Stored();
// Writes `size` for every user; an empty user_font gets its row.
void Store(int size);

}  // namespace TextSize
