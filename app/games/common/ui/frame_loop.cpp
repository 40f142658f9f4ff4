// The frame loop of the games that move on their own.
#include "games/common/ui/frame_loop.h"

#include "core/session/game_session_controller.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace tavlorin {
namespace {

    class SteadyFrameClock final : public FrameClock {
    public:
        SteadyFrameClock() { timer_.start(); }
        qint64 nowUs() const override { return timer_.nsecsElapsed() / 1000; }

    private:
        QElapsedTimer timer_;
    };

} // namespace

const FrameClock& steadyFrameClock()
{
    static const SteadyFrameClock clock;
    return clock;
}

FrameLoop::FrameLoop(QWidget& view, GameSessionController& session, std::function<void(double)> step,
    std::optional<StepRange> range, FrameTiming timing)
    : view_(view)
    , session_(session)
    , step_(std::move(step))
    , range_(range)
    , scheduler_(timing.scheduler ? std::move(timing.scheduler) : SessionScheduler::qtTimers())
    , clock_(timing.clock ? *timing.clock : steadyFrameClock())
{
    listener_ = session_.addListener([this] { follow(); });
    follow();
}

FrameLoop::~FrameLoop()
{
    timer_.reset();
    session_.removeListener(listener_);
}

void FrameLoop::follow()
{
    const bool playing = session_.status() == GameSessionStatus::playing;
    if (playing && !timer_) {
        lastUs_.reset();
        timer_ = scheduler_->startPeriodic(std::chrono::milliseconds(intervalMs), [this] { frame(); });
    } else if (!playing && timer_) {
        timer_.reset();
    }
}

void FrameLoop::frame()
{
    // A frame already queued when the game was paused or ended moves nothing.
    if (session_.status() != GameSessionStatus::playing)
        return;
    const qint64 now = clock_.nowUs();
    double seconds = lastUs_ ? double(now - *lastUs_) / 1'000'000.0 : firstFrameSeconds;
    lastUs_ = now;
    if (range_)
        seconds = std::clamp(seconds, range_->min, range_->max);
    step_(seconds);
    view_.update();
}

} // namespace tavlorin
