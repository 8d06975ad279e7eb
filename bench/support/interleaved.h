#pragma once
// Ours and SQLite's floor timed in turns: each goes first every other
// iteration, so neither always meets the caches the other warmed. Each side's
// peak memory is the most it held above what the process held before it.
#include "peakmemory.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>

namespace bench {

// Milliseconds the work took; peakKb rises to the most it held.
template <typename Work>
double timedMs(long long& peakKb, Work&& work) {
    PeakMemory peak;
    QElapsedTimer t;
    t.start();
    work();
    const double ms = t.nsecsElapsed() / 1e6;
    peakKb = std::max(peakKb, peak.riseKb());
    return ms;
}

struct Interleaved {
    double oursMs = 0, floorMs = 0;
    long long oursPeak = 0, floorPeak = 0;
    int n = 0;

    // One turn of both; ours is the iteration's (manual) time.
    template <typename Ours, typename Floor>
    void turn(benchmark::State& state, Ours&& ours, Floor&& floor) {
        double a = 0;
        if (n++ % 2 == 0) {
            a = timedMs(oursPeak, ours);
            floorMs += timedMs(floorPeak, floor);
        } else {
            floorMs += timedMs(floorPeak, floor);
            a = timedMs(oursPeak, ours);
        }
        oursMs += a;
        state.SetIterationTime(a / 1000.0);
    }

    // Every iteration of the benchmark as one turn.
    template <typename Ours, typename Floor>
    void run(benchmark::State& state, Ours&& ours, Floor&& floor) {
        for (auto _ : state)
            turn(state, ours, floor);
    }

    // ms, floor_ms, ratio, peak_kb and floor_peak_kb.
    void report(benchmark::State& state) const {
        state.counters["ms"] = oursMs / std::max(1, n);
        state.counters["floor_ms"] = floorMs / std::max(1, n);
        state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
        state.counters["peak_kb"] = double(oursPeak);
        state.counters["floor_peak_kb"] = double(floorPeak);
    }
};

}  // namespace bench
