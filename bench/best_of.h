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

// The best and the worst of several rounds of one measure. A goal such as "no pause over 100 ms"
// is judged by the worst: the best only says what the code costs on a quiet machine.
struct Rounds
{
    double best = 1e300;
    double worst = 0;

    void add(double figure)
    {
        best = std::min(best, figure);
        worst = std::max(worst, figure);
    }
};

// `repeats` rounds of `measure`, which runs the work once and returns its figure (a pause in
// milliseconds, a peak in bytes...).
inline Rounds roundsOf(int repeats, const std::function<double()> &measure)
{
    Rounds rounds;
    for (int i = 0; i < repeats; ++i)
        rounds.add(measure());
    return rounds;
}

// `repeats` timed runs of `run`, in nanoseconds.
inline Rounds timedRoundsNs(int repeats, const std::function<void()> &run)
{
    return roundsOf(repeats, [&run] {
        QElapsedTimer timer;
        timer.start();
        run();
        return double(timer.nsecsElapsed());
    });
}

} // namespace vp::bench
