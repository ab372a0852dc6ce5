// Benchmarks are ordinary tests whose name holds "Benchmark": they
// run at a smoke size with the other tests, so none rots, and at their
// measured size when YORVU_BENCH=full (scripts/bench), which reads the figure
// lines they print. A benchmark asserts results, never timings.
#pragma once

#include <string>

// True when YORVU_BENCH=full.
bool BenchAtFullSize();

// The smoke size, or the measured one under YORVU_BENCH=full.
template <typename T>
T BenchSize(T smoke, T full)
{
    return BenchAtFullSize() ? full : smoke;
}

// Prints one figure as the line scripts/bench reads:
//   "bench: <name> | <size> | <value> | <unit> | <goal>"
// goal is "<= x", ">= x" or empty for a figure shown without one.
void BenchFigure(const std::string& name, const std::string& size, double value, const std::string& unit,
                 const std::string& goal = std::string());

// The clock benchmarks time with, in seconds: natively the calling thread's
// CPU time, so other programs on a busy machine do not count; under Windows
// the wall clock (thread times there advance in ticks of several ms).
double BenchClockSeconds();

// Seconds of BenchClockSeconds since construction (or the last Restart).
class BenchTimer {
public:
    BenchTimer() : m_start(BenchClockSeconds()) {}
    void Restart() { m_start = BenchClockSeconds(); }
    double Seconds() const { return BenchClockSeconds() - m_start; }

private:
    double m_start;
};
