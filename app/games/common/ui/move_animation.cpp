// The clock of a board game's move animations.
#include "games/common/ui/move_animation.h"

#include "core/session/game_session_controller.h"

#include <QtWidgets/QWidget>

#include <algorithm>

namespace tavlorin {

MoveAnimation::MoveAnimation(QWidget& view, GameSessionController& session, std::function<void()> onEnd, const FrameClock* clock)
    : view_(view)
    , session_(session)
    , onEnd_(std::move(onEnd))
    , clock_(clock ? *clock : steadyFrameClock())
{
    // The listener lets the timer stop on pause or disposal and restart on resume.
    listener_ = session_.addListener([this] { follow(); });
}

MoveAnimation::~MoveAnimation()
{
    // The timer is dropped before the listener, so no frame fires while the listener is being
    // removed.
    timer_.reset();
    session_.removeListener(listener_);
}

void MoveAnimation::start(int durationMs)
{
    // Even a zero duration becomes 1 ms, so isRunning holds until a frame ends it.
    durationMs_ = std::max(1, durationMs);
    elapsedMs_ = 0;
    // A timer left from the animation this one replaces keeps its rhythm; only the time restarts.
    lastUs_.reset();
    follow();
    repaintChanged();
}

void MoveAnimation::cancel()
{
    durationMs_ = elapsedMs_ = 0;
    timer_.reset();
    repaintChanged();
}

void MoveAnimation::repaintChanged()
{
    if (onlyArea_)
        view_.update(area_());
    else
        view_.update();
}

void MoveAnimation::follow()
{
    // The timer runs only while an animation is running, the session is alive and not paused.
    const bool runs = isRunning() && !session_.isDisposed() && session_.status() != GameSessionStatus::paused;
    if (runs && !timer_) {
        lastUs_.reset();
        timer_ = session_.scheduler()->startPeriodic(std::chrono::milliseconds(frameMs), [this] { frame(); });
    } else if (!runs && timer_) {
        timer_.reset();
    }
}

void MoveAnimation::frame()
{
    if (!isRunning() || session_.status() == GameSessionStatus::paused)
        return;
    const qint64 now = clock_.nowUs();
    // With no earlier timestamp, as after a start or a resume, a frame counts as one frameMs, so
    // paused time never counts.
    const qint64 stepMs = lastUs_ ? (now - *lastUs_) / 1000 : frameMs;
    lastUs_ = now;
    // Each step counts at least frameMs and at most maxStepMs: after a 200 ms stall the animation
    // moves on only 50 ms. The total never passes the duration.
    elapsedMs_ = int(std::min<qint64>(durationMs_, elapsedMs_ + std::clamp<qint64>(stepMs, frameMs, maxStepMs)));
    if (area_)
        view_.update(area_());
    else
        view_.update();
    if (elapsedMs_ < durationMs_)
        return;
    // The state is cleared and the timer dropped before onEnd, so onEnd can start the next
    // animation cleanly.
    durationMs_ = elapsedMs_ = 0;
    timer_.reset();
    if (onEnd_)
        onEnd_();
}

} // namespace tavlorin
