// The frame loop of the games that move on their own: on each tick of a 16 ms timer it measures the time
// since the last frame, clamps it, steps the game and repaints. Its timer runs only while something can
// move: the session is playing, the player has started the game, and (for a game that can come to rest)
// the last step left something moving.
#pragma once

#include "core/notify/listener_list.h"
#include "core/registry/game_types.h"

#include <QtCore/QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavlorin {

class GameSessionController;
class SessionScheduler;
class SessionTimer;

// Elapsed time in microseconds on a clock that never jumps. Only differences are read.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual qint64 nowUs() const = 0;
};

// The process's monotonic clock.
const FrameClock& steadyFrameClock();

// Where a frame loop takes its ticks and its time from: Qt timers and the monotonic clock in the program,
// a hand-driven scheduler and clock in tests, so no test waits on real time.
struct FrameTiming {
    std::shared_ptr<SessionScheduler> scheduler; // none: Qt timers
    const FrameClock* clock = nullptr; // none: the monotonic clock
};

class FrameLoop {
public:
    static constexpr int intervalMs = 16;
    // The step of the first two frames (the first has no previous frame, and the gap before the second
    // holds the start-up of the first), and of the first frame after a pause or a rest.
    static constexpr double firstFrameSeconds = 0.016;

    // Whether the game starts at once or waits, frozen and drawn, for the player's first input, which the
    // view hands to the session (`GameSessionController::beginPlay`). Every new round waits again.
    enum class Start { atOnce, onFirstInput };

    struct StepRange {
        double min;
        double max;
    };
    // `step` gets the frame's time in seconds; it may report to the session, even finish the game. The view
    // is repainted after every step. `range` clamps the step, so a long stall slows the game down instead
    // of moving things far at once; none leaves it as measured.
    FrameLoop(QWidget& view, GameSessionController& session, std::function<void(double seconds)> step,
        std::optional<StepRange> range, FrameTiming timing = {}, Start start = Start::atOnce);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // For a game that can come to rest: after a step that leaves nothing moving the timer stops until
    // `wake`, so a still picture costs nothing.
    void setMoving(std::function<bool()> moving) { moving_ = std::move(moving); }
    // Input or an event that may set something moving: the loop runs again (for one frame at least), and
    // its first frame steps by one normal frame, so the rest never counts.
    void wake();
    // How a frame shows its step: by default the whole view is repainted; a view that knows what moved
    // repaints only that.
    void setRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

    // One frame, as the timer runs it.
    void frame();
    // Whether the timer is armed: while the session is playing, the game has started and is not at rest. A
    // pause or the end stops it, and the first frame after a resume steps by one normal frame, so paused
    // time never counts.
    bool isTicking() const { return timer_ != nullptr; }

private:
    void follow();
    bool shouldRun() const;

    QWidget& view_;
    GameSessionController& session_;
    std::function<void(double)> step_;
    std::optional<StepRange> range_;
    std::shared_ptr<SessionScheduler> scheduler_;
    const FrameClock& clock_;
    std::unique_ptr<SessionTimer> timer_;
    std::optional<qint64> lastUs_;
    int framesRun_ = 0;
    Start start_;
    std::function<bool()> moving_;
    std::function<void()> repaint_;
    bool resting_ = false;
    int seenRestartNonce_ = 0;
    GameSessionStatus seenStatus_;
    ListenerList::ListenerId listener_ = 0;
};

} // namespace tavlorin
