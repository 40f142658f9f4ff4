// The times a processor stood still. A virtual machine's host may take a processor away for several
// milliseconds, and a machine that reports no stolen time counts that as CPU time of whatever thread was
// running on it: a frame it falls into looks that much dearer than the work it did (perf's own samples of
// that thread go missing for the time).
//
// A watcher on each processor sleeps a millisecond at a time and notes every wake-up that came late by more
// than `lateNs` beyond what it spent waiting for the processor (its run queue delay from schedstat): work on
// the processor cannot make that time, only the processor's absence can. A watcher that has to wait for the
// processor would take a stop within that wait for the wait, so it runs real-time where it may.
#pragma once

#include "bench_clock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tavlorin::bench {

class MachineStops {
public:
    MachineStops()
        : stops_(std::max(1u, std::thread::hardware_concurrency()))
    {
        for (int processor = 0; processor < int(stops_.size()); ++processor)
            watchers_.emplace_back([this, processor] { watch(processor); });
    }

    ~MachineStops()
    {
        stop_ = true;
        for (std::thread& watcher : watchers_)
            watcher.join();
    }

    MachineStops(const MachineStops&) = delete;
    MachineStops& operator=(const MachineStops&) = delete;

    // How long `processor` stood still within [fromNs, toNs] on the monotonic clock.
    qint64 within(int processor, qint64 fromNs, qint64 toNs) const
    {
        if (processor < 0 || processor >= int(stops_.size()))
            return 0;
        std::lock_guard lock(mutex_);
        qint64 total = 0;
        // The stop lies somewhere in the late sleep, which is at most a sleep longer than it.
        for (const Late& stop : stops_[std::size_t(processor)])
            if (const qint64 from = std::max(stop.from, fromNs), to = std::min(stop.to, toNs); from < to)
                total += std::min(to - from, stop.lateNs);
        return total;
    }

private:
    struct Late {
        qint64 from, to, lateNs;
    };

    static constexpr qint64 sleepNs = 1'000'000;
    static constexpr qint64 lateNs = 2'000'000;

    // The second field of the thread's schedstat (`file`, opened once and read again from its start): the
    // time the thread has waited to run. A system call a wake-up is all a watcher may cost the machine.
    static qint64 runQueueDelayNs(int file)
    {
        char text[96] = {};
        unsigned long long ran = 0, waited = 0;
        if (file < 0 || pread(file, text, sizeof text - 1, 0) <= 0 || std::sscanf(text, "%llu %llu", &ran, &waited) != 2)
            return 0;
        return qint64(waited);
    }

    void watch(int processor)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(processor, &set);
        if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0)
            return;
        // Real-time, so a wake-up takes the processor from whatever runs there at once: a plain thread may wait
        // out the running thread's slice, and a stop within that wait would pass for it. Without the
        // right to (an unprivileged run), the watcher stays a plain thread.
        const sched_param realTime { sched_get_priority_min(SCHED_FIFO) };
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime);
        const int file = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        qint64 last = monotonicNs(), waited = runQueueDelayNs(file);
        while (!stop_) {
            const timespec nap { 0, sleepNs };
            clock_nanosleep(CLOCK_MONOTONIC, 0, &nap, nullptr);
            const qint64 now = monotonicNs(), nowWaited = runQueueDelayNs(file);
            if (const qint64 late = now - last - sleepNs - (nowWaited - waited); late > lateNs) {
                std::lock_guard lock(mutex_);
                stops_[std::size_t(processor)].push_back({ last, now, late });
            }
            last = now;
            waited = nowWaited;
        }
        if (file >= 0)
            close(file);
    }

    std::atomic<bool> stop_ = false;
    mutable std::mutex mutex_;
    std::vector<std::vector<Late>> stops_; // by processor
    std::vector<std::thread> watchers_;
};

} // namespace tavlorin::bench
