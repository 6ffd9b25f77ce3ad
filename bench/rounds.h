#pragma once

// Figures timed in turns over many rounds and reported as min, median and max. A figure and
// its baseline run one after the other in every round, so that both meet the machine as it
// is at that moment; their ratio is taken round by round, never from two separate bests.
#include "bench_util.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

// One figure: what runs untimed before it in each round, and the timed work.
struct Step {
    std::function<void()> setup;
    std::function<void()> work;
};

// The steps in turns, A B C A B C ..., after `warmup` untimed rounds: the milliseconds of
// each step, one per round.
inline std::vector<std::vector<double>> inTurns(int rounds, const std::vector<Step>& steps, int warmup = 1) {
    std::vector<std::vector<double>> ms(steps.size());
    for (int r = -warmup; r < rounds; ++r) {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].setup) steps[i].setup();
            const double t = timeMs(steps[i].work);
            if (r >= 0) ms[i].push_back(t);
        }
    }
    return ms;
}

inline std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(a[i] / b[i]);
    return out;
}

inline std::vector<double> scaled(std::vector<double> v, double by) {
    for (double& x : v) x *= by;
    return v;
}

// "what: min / median / max unit (n rounds)"
inline void print(const char* what, const std::vector<double>& values, const char* unit = "ms",
                  const char* format = "%.2f") {
    const Spread s = spreadOf(values);
    char f[128];
    std::snprintf(f, sizeof f, "  %%-52s %s / %s / %s %%s  (min / median / max of %%zu rounds)\n", format, format, format);
    std::printf(f, what, s.min, s.median, s.max, unit, values.size());
}

}  // namespace bench
