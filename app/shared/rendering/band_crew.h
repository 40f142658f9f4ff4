// The threads that share a frame's rows with the UI thread.
#pragma once

#include <QtCore/QtGlobal>

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>

namespace tavlorin {

// What the bands of one call share. Every helper holds it: one woken late may find every chunk taken and
// the call returned, and then touches nothing else.
struct BandWork {
    explicit BandWork(int chunks) : chunks(chunks), drawn(chunks) { }
    std::atomic<int> next { 0 }; // the next chunk to take
    std::atomic<int> helpers { 0 }; // helpers still wanted
    const int chunks;
    std::latch drawn; // counted down as each chunk is drawn
    std::function<void(int)> drawChunk;
};

void takeChunks(BandWork& work);

// The stage's projection threads. They sleep on one word, and a call wakes them all with one notification:
// as many as the call wants take part, the first to come, and the rest sleep again. Woken one by one, or in
// a chain, the helpers would cost the caller a system call each, or be held back by one that comes late.
class BandCrew {
public:
    // Never destroyed: its threads are never waited for, and sleep on through the program's exit.
    static BandCrew& instance();

    int size() const { return size_; }

    void start(const std::shared_ptr<BandWork>& work, int helpers);

private:
    explicit BandCrew(int size);
    void serve();

    const int size_;
    std::atomic<quint32> calls_ { 0 }; // one more for each call; the word the helpers sleep on
    std::mutex mutex_;
    std::shared_ptr<BandWork> work_; // the latest call's
};
// A projection writes each target row from the source alone, so rows can be drawn on several threads at
// once. A whole stage at pixel ratio 2 is some three million pixels a frame, which would take most of a
// frame's time on the UI thread alone. The rows go out in chunks of a few, each thread taking the next
// chunk as it is done with one, so that rows of flat colour (cheap) and of detail (dear) are shared alike,
// and a worker that starts late, or that the machine stops for a while, leaves its share to the others.
// The UI thread takes chunks too.
template <typename Row>
void forRowsInBands(int first, int last, qint64 pixels, const Row& row)
{
    // A band for each so many pixels: waking the crew costs system calls (dearer still on a virtual machine)
    // and every thread woken counts towards the process's time, so a dirty part of a view stays on the UI
    // thread, a whole view at pixel ratio 1 (some 600,000 pixels) takes two bands and one at ratio 2 them all.
    constexpr qint64 pixelsPerBand = 400'000;
    constexpr int chunk = 8;
    const int chunks = (last - first + chunk) / chunk;
    const int bands = int(std::clamp<qint64>((pixels + pixelsPerBand - 1) / pixelsPerBand, 1,
        std::min(BandCrew::instance().size() + 1, chunks)));
    const auto drawChunk = [&](int c) {
        for (int y = first + c * chunk; y < first + (c + 1) * chunk && y <= last; ++y)
            row(y);
    };
    if (bands <= 1) {
        for (int c = 0; c < chunks; ++c)
            drawChunk(c);
        return;
    }
    auto work = std::make_shared<BandWork>(chunks);
    // Only called for a chunk not yet taken, so never after this call returns.
    work->drawChunk = drawChunk;
    BandCrew::instance().start(work, bands - 1);
    takeChunks(*work);
    work->drawn.wait();
}

} // namespace tavlorin
