#pragma once
// The benchmarks' timing: the median of several runs, which one slow run (a
// cache filling, the machine busy elsewhere) does not move.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace Median {

// Milliseconds of `work`, the median of `runs` runs; `after` runs after each
// run, outside the timing.
inline double Ms(int runs, const std::function<void()>& work, const std::function<void()>& after = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
        if (after)
            after();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace Median
