#pragma once
// The random order in which a drag-and-drop question offers its options, drawn
// once per test. One generator serves every draw; it is seeded from the clock
// at its first use (tests fix the clock).

#include <QList>
#include <cstdint>
#include <functional>

namespace OptionShuffle {

// A uniformly random order of 1..n.
QList<int> Permutation(int n);

// True when `values` holds each of 1..values.size() once.
bool IsPermutation(const QList<int>& values);

// The clock the generator is seeded from; setting it seeds the generator
// again at its next use.
void SetSeedClock(std::function<std::uint64_t()> clock);

}  // namespace OptionShuffle
