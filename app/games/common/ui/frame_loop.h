// The frame loop of the games that move on their own: on each tick of a 16 ms timer it measures the time
// since the last frame, clamps it, steps the game and repaints, and only while the session is playing.
#pragma once

#include "core/notify/listener_list.h"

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
    // The step of the first frame, and of the first frame after a pause, when there is no previous frame.
    static constexpr double firstFrameSeconds = 0.016;

    struct StepRange {
        double min;
        double max;
    };
    // `step` gets the frame's time in seconds; it may report to the session, even finish the game. The view
    // is repainted after every step. `range` clamps the step, so a long stall slows the game down instead
    // of moving things far at once; none leaves it as measured.
    FrameLoop(QWidget& view, GameSessionController& session, std::function<void(double seconds)> step,
        std::optional<StepRange> range, FrameTiming timing = {});
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // One frame, as the timer runs it.
    void frame();
    // Whether the timer is armed: exactly while the session is playing. A pause or the end stops it, and
    // the first frame after a resume steps by one normal frame, so paused time never counts.
    bool isTicking() const { return timer_ != nullptr; }

private:
    void follow();

    QWidget& view_;
    GameSessionController& session_;
    std::function<void(double)> step_;
    std::optional<StepRange> range_;
    std::shared_ptr<SessionScheduler> scheduler_;
    const FrameClock& clock_;
    std::unique_ptr<SessionTimer> timer_;
    std::optional<qint64> lastUs_;
    ListenerList::ListenerId listener_ = 0;
};

} // namespace tavlorin
