#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace vp::bench {

// The shortest of `repeats` runs of `run`, in nanoseconds: the run least disturbed by the rest
// of the machine.
inline double bestOfNs(int repeats, const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()));
    }
    return best;
}

} // namespace vp::bench
