// Clocks, timing curves and tweens that the drawing kit animates with.
#pragma once

#include <QtCore/QtGlobal>

namespace tavlorin {

// Milliseconds of wall-clock time. Views read time only through this, so tests can drive it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
};

// The real wall clock (milliseconds since the Unix epoch).
Clock& systemClock();

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 startMs = 1'000'000'000) : now_(startMs) { }
    qint64 nowMs() const override { return now_; }
    void advance(qint64 ms) { now_ += ms; }
    void set(qint64 ms) { now_ = ms; }

private:
    qint64 now_;
};

// A cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1).
class CubicCurve {
public:
    constexpr CubicCurve(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) { }
    // Progress for time t in 0..1 (clamped); ease-out-back may return values above 1.
    double operator()(double t) const;

private:
    double x1_, y1_, x2_, y2_;
};

namespace curves {
    inline constexpr CubicCurve linear { 0.0, 0.0, 1.0, 1.0 };
    inline constexpr CubicCurve easeOut { 0.0, 0.0, 0.58, 1.0 };
    inline constexpr CubicCurve easeOutCubic { 0.215, 0.61, 0.355, 1.0 };
    inline constexpr CubicCurve easeOutBack { 0.175, 0.885, 0.32, 1.275 };
}

// A clock-driven run from 0 to 1 over a fixed duration. It holds no timer: whoever draws asks for the
// value at the clock's current time, so a stopped frame tick can never leave it half-way.
class Tween {
public:
    explicit Tween(int durationMs = 0) : durationMs_(durationMs) { }
    void start(qint64 nowMs)
    {
        startMs_ = nowMs;
        started_ = true;
    }
    void stop() { started_ = false; }
    // Linear progress 0..1; 0 before the first start and after stop().
    double value(qint64 nowMs) const;
    bool isRunning(qint64 nowMs) const { return started_ && nowMs - startMs_ < durationMs_; }
    int durationMs() const { return durationMs_; }

private:
    int durationMs_;
    qint64 startMs_ = 0;
    bool started_ = false;
};

// A value that eases from where it stands to a new target each time the target changes.
class AnimatedDouble {
public:
    AnimatedDouble(double value, int durationMs, const CubicCurve& curve = curves::linear)
        : from_(value), to_(value), tween_(durationMs), curve_(curve)
    {
    }
    void setTarget(double target, qint64 nowMs);
    double value(qint64 nowMs) const;
    double target() const { return to_; }
    bool isRunning(qint64 nowMs) const { return tween_.isRunning(nowMs); }

private:
    double from_, to_;
    Tween tween_;
    CubicCurve curve_;
};

} // namespace tavlorin
