// The row crew's threads, woken by one futex call on Linux.
#include "shared/rendering/band_crew.h"

#include <QtCore/QThread>

#include <thread>
#if defined(__linux__)
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tavlorin {

// Each thread, the caller included, claims chunk numbers from `next` until they run out; whoever
// finishes the last chunk wakes the caller waiting on `drawn`.
void takeChunks(BandWork& work)
{
    for (int c = work.next.fetch_add(1); c < work.chunks; c = work.next.fetch_add(1)) {
        work.drawChunk(c);
        if (work.drawn.fetch_add(1) + 1 == work.chunks)
            work.drawn.notify_one();
    }
}

BandCrew& BandCrew::instance()
{
    // One helper fewer than the machine's threads, since the caller draws too, and at most 7: 8
    // threads give 7 helpers, 1 gives none.
    static BandCrew* const crew = new BandCrew(std::clamp(QThread::idealThreadCount() - 1, 0, 7));
    return *crew;
}

void BandCrew::start(const std::shared_ptr<BandWork>& work, int helpers)
{
    // With 6 helpers wanted, the caller wakes 3 and the first helper to come wakes the other 3.
    const int direct = std::min(helpers, wokenByTheCaller);
    work->helpers = helpers;
    work->toWake = helpers - direct;
    {
        std::lock_guard lock(mutex_);
        work_ = work;
    }
    // Changing the word the helpers sleep on means a helper about to sleep sees the new value and
    // does not miss this call.
    calls_.fetch_add(1, std::memory_order_release);
    wake(direct);
}

BandCrew::BandCrew(int size) : size_(size)
{
    for (int k = 0; k < size; ++k)
        std::thread([this] { serve(); }).detach();
}

void BandCrew::serve()
{
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "stageProjection");
#endif
    quint32 seen = calls_.load(std::memory_order_acquire);
    for (;;) {
        sleepWhile(seen);
        const quint32 now = calls_.load(std::memory_order_acquire);
        // A wake with no new call sends the thread back to sleep.
        if (now == seen)
            continue;
        seen = now;
        std::shared_ptr<BandWork> work;
        {
            std::lock_guard lock(mutex_);
            work = work_;
        }
        // Once the wanted count is spent, helpers that arrive later skip this call.
        if (!work || work->helpers.fetch_sub(1) <= 0)
            continue;
        // The exchange lets only the first helper to come wake the rest.
        if (const int rest = work->toWake.exchange(0); rest > 0)
            wake(rest);
        takeChunks(*work);
    }
}

#if defined(__linux__)
void BandCrew::wake(int count) { syscall(SYS_futex, reinterpret_cast<quint32*>(&calls_), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0); }

void BandCrew::sleepWhile(quint32 seen)
{
    // The kernel sleeps only while calls_ still equals `seen`, so a call made after the load
    // returns at once.
    syscall(SYS_futex, reinterpret_cast<quint32*>(&calls_), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}
#else
void BandCrew::wake(int) { calls_.notify_all(); }

void BandCrew::sleepWhile(quint32 seen) { calls_.wait(seen); }
#endif

} // namespace tavlorin
