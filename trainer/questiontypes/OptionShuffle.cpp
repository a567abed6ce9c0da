/*
 * Draws and checks orders of 1..n. The clock and the generator live in function-local statics
 * shared by all callers; the clock is read only when a draw finds no generator.
 */
#include "OptionShuffle.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace OptionShuffle {

namespace {

std::function<std::uint64_t()>& seedClock()
{
    static std::function<std::uint64_t()> clock = [] {
        return static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    };
    return clock;
}

std::optional<std::mt19937_64>& generator()
{
    static std::optional<std::mt19937_64> gen;
    return gen;
}

std::mt19937_64& seeded()
{
    if (!generator()) {
        std::seed_seq seq{seedClock()()};
        generator().emplace(seq);
    }
    return *generator();
}

}  // namespace

QList<int> Permutation(int n)
{
    // A negative n would turn into a huge size, so it is clamped to 0 and gives an empty list.
    std::vector<int> v(std::max(n, 0));
    std::iota(v.begin(), v.end(), 1);
    std::shuffle(v.begin(), v.end(), seeded());
    return QList<int>(v.begin(), v.end());
}

bool IsPermutation(const QList<int>& values)
{
    const int n = static_cast<int>(values.size());
    std::vector<bool> seen(n + 1, false);
    for (int v : values) {
        // With n values, none out of range and none repeated, every number must be present: {2, 2}
        // fails at the second 2.
        if (v < 1 || v > n || seen[v])
            return false;
        seen[v] = true;
    }
    return true;
}

void SetSeedClock(std::function<std::uint64_t()> clock)
{
    seedClock() = std::move(clock);
    generator().reset();
}

}  // namespace OptionShuffle
