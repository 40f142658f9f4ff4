// The clocks the benchmarks read.
#pragma once

#include <QtCore/QtGlobal>

#include <ctime>

namespace tavlorin::bench {

inline qint64 clockNs(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The time this thread has run, which a busy machine's other work does not inflate.
inline qint64 threadCpuNs() { return clockNs(CLOCK_THREAD_CPUTIME_ID); }

// The monotonic clock, which `perf record -k CLOCK_MONOTONIC` stamps its samples with.
inline qint64 monotonicNs() { return clockNs(CLOCK_MONOTONIC); }

} // namespace tavlorin::bench
