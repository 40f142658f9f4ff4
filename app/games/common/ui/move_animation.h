// The clock of a board game's move animations: play time that stands still while the session is paused and
// runs otherwise (an ending move still plays out), ticked by the session's scheduler while something moves.
#pragma once

#include "core/notify/listener_list.h"
#include "games/common/ui/frame_loop.h"

#include <QtGui/QRegion>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavlorin {

class GameSessionController;
class SessionTimer;

class MoveAnimation {
public:
    static constexpr int frameMs = FrameLoop::intervalMs;
    // The most one frame moves on: a stalled machine slows an animation down instead of skipping it.
    static constexpr int maxStepMs = 50;

    // `onEnd` runs when an animation has played its whole length, never when it is cancelled; it may start
    // the next one. `clock` measures the frames (none: the monotonic clock); a frame never counts less than
    // `frameMs`, so a test that fires the scheduler's ticks by hand moves 16 ms of play per tick.
    MoveAnimation(QWidget& view, GameSessionController& session, std::function<void()> onEnd = {},
        const FrameClock* clock = nullptr);
    ~MoveAnimation();
    MoveAnimation(const MoveAnimation&) = delete;
    MoveAnimation& operator=(const MoveAnimation&) = delete;

    // Plays `durationMs` from the start, replacing whatever ran (without its end).
    void start(int durationMs);
    // Drops the running animation at once, as a new board does.
    void cancel();
    // Each frame then repaints only what `area` gives (in the view's coordinates, made of the reaches of what
    // moves: shown_parts.h), not the whole view; the start and a cancel still repaint it whole, as the move
    // they show changed the board.
    void setArea(std::function<QRegion()> area) { area_ = std::move(area); }
    // The same for a view whose move shows nothing but what `area` gives until it ends (a piece drawn only
    // where it moves, not yet in its place): the start and a cancel repaint only there too.
    void setOnlyArea(std::function<QRegion()> area)
    {
        area_ = std::move(area);
        onlyArea_ = true;
    }
    bool isRunning() const { return durationMs_ > 0; }
    // Play time since the start, at most the duration.
    int elapsedMs() const { return elapsedMs_; }
    int durationMs() const { return durationMs_; }

private:
    void follow();
    void frame();
    // What a start or a cancel repaints: the whole view, or only the area.
    void repaintChanged();

    QWidget& view_;
    GameSessionController& session_;
    std::function<void()> onEnd_;
    std::function<QRegion()> area_;
    bool onlyArea_ = false;
    const FrameClock& clock_;
    std::unique_ptr<SessionTimer> timer_;
    std::optional<qint64> lastUs_;
    int durationMs_ = 0;
    int elapsedMs_ = 0;
    ListenerList::ListenerId listener_ = 0;
};

} // namespace tavlorin
