#ifndef BENCH_MEASURE_H
#define BENCH_MEASURE_H

#include <cstdint>

// Clock and memory readings shared by the bench programs and the runner.
namespace Measure {

// CLOCK_MONOTONIC in nanoseconds: one clock for every process of the
// machine, so a parent's reading before it spawns a child and the child's
// own readings can be subtracted.
std::int64_t nowNs();

// CPU time this process has spent, user and system, all its threads
// (getrusage(RUSAGE_SELF)), in nanoseconds.
std::int64_t cpuNs();

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when missing.
long statusKb(const char *field);

} // namespace Measure

#endif
