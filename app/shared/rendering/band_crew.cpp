// The row crew's threads.
#include "shared/rendering/band_crew.h"

#include <QtCore/QThread>

#include <thread>
#if defined(__linux__)
#include <pthread.h>
#endif

namespace tavlorin {

void takeChunks(BandWork& work)
{
    for (int c = work.next.fetch_add(1); c < work.chunks; c = work.next.fetch_add(1)) {
        work.drawChunk(c);
        work.drawn.count_down();
    }
}

BandCrew& BandCrew::instance()
{
    static BandCrew* const crew = new BandCrew(std::clamp(QThread::idealThreadCount() - 1, 0, 7));
    return *crew;
}

void BandCrew::start(const std::shared_ptr<BandWork>& work, int helpers)
{
    work->helpers = helpers;
    {
        std::lock_guard lock(mutex_);
        work_ = work;
    }
    calls_.fetch_add(1, std::memory_order_release);
    calls_.notify_all();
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
        calls_.wait(seen, std::memory_order_acquire);
        seen = calls_.load(std::memory_order_acquire);
        std::shared_ptr<BandWork> work;
        {
            std::lock_guard lock(mutex_);
            work = work_;
        }
        if (work && work->helpers.fetch_sub(1) > 0)
            takeChunks(*work);
    }
}

} // namespace tavlorin
