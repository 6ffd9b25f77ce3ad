#pragma once

// One run of a step counted alone, after a first run of it outside the count, so that what a
// process does once (fonts, the first statements) stays out. Under callgrind:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=steadyRun BENCH --steady ...
#include <functional>

extern "C" __attribute__((noinline)) inline void steadyRun(const std::function<void()>& work) { work(); }

namespace bench {

inline void countedAfterOne(const std::function<void()>& work) {
    work();
    steadyRun(work);
}

}  // namespace bench
