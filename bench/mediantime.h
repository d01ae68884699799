#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace quorvo::bench {

// The median of repetitions runs, in seconds: one slow run (a page fault, another process)
// does not move it. prepare, when given, runs before each run, outside the time.
inline double medianSeconds(int repetitions, const std::function<void()> &run,
                            const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace quorvo::bench
