#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <vector>

namespace bench {

// The process's peak resident memory so far, in KiB (VmHWM); 0 where it cannot be read.
inline long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

inline double timeMs(const std::function<void()>& work) {
    const auto a = std::chrono::steady_clock::now();
    work();
    const auto b = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Fastest of several runs, in milliseconds; setup runs before each, untimed. The fastest
// run is the one least disturbed by whatever else the machine does.
inline double bestMs(int runs, const std::function<void()>& setup, const std::function<void()>& work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        if (setup) setup();
        best = std::min(best, timeMs(work));
    }
    return best;
}

struct Pair {
    double a, b;
    double ratio() const { return a / b; }
};

// Two ways of doing the same work, run in turns so that both meet the same machine.
inline Pair compareMs(int runs, const std::function<void()>& setupA, const std::function<void()>& a,
                      const std::function<void()>& setupB, const std::function<void()>& b) {
    Pair p{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int i = 0; i < runs; ++i) {
        if (setupA) setupA();
        p.a = std::min(p.a, timeMs(a));
        if (setupB) setupB();
        p.b = std::min(p.b, timeMs(b));
    }
    return p;
}

}  // namespace bench
