// The frame loop of the games that move on their own.
#include "games/common/ui/frame_loop.h"

#include "core/session/game_session_controller.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace tavlorin {
namespace {

    // Counts from its own construction; QElapsedTimer uses a monotonic clock where one exists, and
    // nowUs turns its nanoseconds into microseconds by integer division.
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
    // A function-local static, built on the first call and shared by every loop that passes no
    // clock of its own.
    static const SteadyFrameClock clock;
    return clock;
}

// The nonce and status are recorded here, so the first call to follow sees no change and does not
// clear resting_ or ask for first input a second time.
FrameLoop::FrameLoop(QWidget& view, GameSessionController& session, std::function<void(double)> step,
    std::optional<StepRange> range, FrameTiming timing, Start start)
    : view_(view)
    , session_(session)
    , step_(std::move(step))
    , range_(range)
    , scheduler_(timing.scheduler ? std::move(timing.scheduler) : SessionScheduler::qtTimers())
    , clock_(timing.clock ? *timing.clock : steadyFrameClock())
    , start_(start)
    , seenRestartNonce_(session.restartNonce())
    , seenStatus_(session.status())
{
    if (start_ == Start::onFirstInput && session_.status() == GameSessionStatus::playing)
        session_.awaitFirstInput();
    listener_ = session_.addListener([this] { follow(); });
    // Called once directly, so a session that is already playing arms the timer without waiting
    // for a notification.
    follow();
}

FrameLoop::~FrameLoop()
{
    // The timer's callback captures this, so the timer is released before the loop stops listening
    // and goes away.
    timer_.reset();
    session_.removeListener(listener_);
}

bool FrameLoop::shouldRun() const
{
    return session_.status() == GameSessionStatus::playing && !session_.awaitsFirstInput() && !resting_;
}

void FrameLoop::follow()
{
    if (session_.restartNonce() != seenRestartNonce_) {
        // A new round stands still again until the player starts it.
        seenRestartNonce_ = session_.restartNonce();
        resting_ = false;
        if (start_ == Start::onFirstInput && session_.status() == GameSessionStatus::playing)
            session_.awaitFirstInput();
    }
    if (session_.status() != seenStatus_) {
        // A resumed or restarted game looks again whether anything moves.
        seenStatus_ = session_.status();
        resting_ = false;
    }
    const bool run = shouldRun();
    if (run && !timer_) {
        // With no previous time, the next frame steps by firstFrameSeconds, so paused or resting
        // time never counts.
        lastUs_.reset();
        timer_ = scheduler_->startPeriodic(std::chrono::milliseconds(intervalMs), [this] { frame(); });
    } else if (!run && timer_) {
        timer_.reset();
    }
}

void FrameLoop::wake()
{
    if (!resting_)
        return;
    resting_ = false;
    follow();
}

void FrameLoop::frame()
{
    // A frame already queued when the game was paused, ended or came to rest moves nothing.
    if (!shouldRun())
        return;
    const qint64 now = clock_.nowUs();
    // For example, the first two frames step 0.016 s; a third frame at 1,050,000 µs after one at
    // 1,033,000 µs steps 0.017 s.
    double seconds = lastUs_ && framesRun_ >= 2 ? double(now - *lastUs_) / 1'000'000.0 : firstFrameSeconds;
    lastUs_ = now;
    // Saturates at 2, so the counter cannot overflow however long the game runs.
    framesRun_ = std::min(framesRun_ + 1, 2);
    if (range_)
        seconds = std::clamp(seconds, range_->min, range_->max);
    step_(seconds);
    if (repaint_)
        repaint_();
    else
        view_.update();
    // The status is read again because the step may have ended the game; the game comes to rest
    // only while it is still playing, and stays at rest until wake, a restart or a change of
    // status.
    if (moving_ && session_.status() == GameSessionStatus::playing && !moving_()) {
        resting_ = true;
        timer_.reset();
    }
}

} // namespace tavlorin
