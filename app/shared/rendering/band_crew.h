// The threads that share a frame's rows with the UI thread.
#pragma once

#include <QtCore/QtGlobal>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace tavlorin {

// What the bands of one call share. Every helper holds it: one woken late may find every chunk taken and
// the call returned, and then touches nothing else.
struct BandWork {
    std::atomic<int> next { 0 }; // the next chunk to take
    std::atomic<int> drawn { 0 }; // chunks drawn
    std::atomic<int> helpers { 0 }; // helpers still wanted
    std::atomic<int> toWake { 0 }; // helpers the first one to come wakes
    int chunks = 0;
    std::function<void(int)> drawChunk;
};

void takeChunks(BandWork& work);

// The stage's projection threads. They sleep on one word, and one system call wakes as many of them as a
// call wants: a pool's threads would each cost the waker a system call of their own, and helpers woken in
// a chain (each waking the next few) hold back every one after a helper that comes late, leaving the UI
// thread to draw a whole frame alone.
class BandCrew {
public:
    // Never destroyed: its threads are never waited for, and sleep on through the program's exit.
    static BandCrew& instance();

    int size() const { return size_; }

    void start(const std::shared_ptr<BandWork>& work, int helpers);

private:
    explicit BandCrew(int size);
    void serve();
    void wake(int count);
    void sleepWhile(quint32 seen);

    // The caller wakes a few and the first of them to come wakes the rest: each thread woken costs the waker
    // a share of its frame, and with three the rest are held back only when all three come late.
    static constexpr int wokenByTheCaller = 3;
    const int size_;
    std::atomic<quint32> calls_ { 0 }; // one more for each call; the word the helpers sleep on
    std::mutex mutex_;
    std::shared_ptr<BandWork> work_; // the latest call's
    static_assert(sizeof(std::atomic<quint32>) == sizeof(quint32) && std::atomic<quint32>::is_always_lock_free);
};

// A projection writes each target row from the source alone, so rows can be drawn on several threads at
// once. A whole stage at pixel ratio 2 is some three million pixels a frame, which would take most of a
// frame's time on the UI thread alone. The rows go out in chunks of a few, each thread taking the next
// chunk as it is done with one, so that rows of flat colour (cheap) and of detail (dear) are shared alike,
// and a worker that starts late, or that the machine stops for a while, leaves its share to the others.
// The UI thread takes chunks too. `row` is called once for each row, on the thread that draws it.
template <typename Row>
void forRowsInBands(int first, int last, qint64 pixels, const Row& row)
{
    // A band for each so many pixels: a worker woken costs a system call on each side (dearer still on a
    // virtual machine) and counts towards the process's time, so a dirty part of a view stays on the UI
    // thread, a whole view at pixel ratio 1 (some 600,000 pixels) takes two bands and one at ratio 2 them all.
    constexpr qint64 pixelsPerBand = 400'000;
    constexpr int chunk = 8;
    const int chunks = (last - first + chunk) / chunk;
    const int bands = int(std::clamp<qint64>((pixels + pixelsPerBand - 1) / pixelsPerBand, 1,
        std::min(BandCrew::instance().size() + 1, chunks)));
    const auto drawChunk = [&](int c) {
        const int from = first + c * chunk, to = std::min(last, from + chunk - 1);
        for (int y = from; y <= to; ++y)
            row(y);
    };
    if (bands <= 1) {
        for (int c = 0; c < chunks; ++c)
            drawChunk(c);
        return;
    }
    auto work = std::make_shared<BandWork>();
    work->chunks = chunks;
    // Only called for a chunk not yet taken, so never after this call returns.
    work->drawChunk = drawChunk;
    BandCrew::instance().start(work, bands - 1);
    takeChunks(*work);
    for (int drawn = work->drawn.load(); drawn < chunks; drawn = work->drawn.load())
        work->drawn.wait(drawn);
}

} // namespace tavlorin
