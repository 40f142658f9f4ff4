// Clocks, timing curves and tweens that the drawing kit animates with.
#include "shared/rendering/animation.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cmath>

namespace tavlorin {

namespace {
    class SystemClock final : public Clock {
    public:
        qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    };

    double bezier(double a, double b, double t)
    {
        // One coordinate of the curve with end points 0 and 1.
        const double u = 1.0 - t;
        return 3.0 * u * u * t * a + 3.0 * u * t * t * b + t * t * t;
    }
}

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

double CubicCurve::operator()(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0.0 || t == 1.0)
        return t;
    // x(s) rises monotonically for control x in 0..1, so bisection always finds the parameter.
    double lo = 0.0, hi = 1.0, s = t;
    for (int i = 0; i < 40; ++i) {
        s = 0.5 * (lo + hi);
        if (bezier(x1_, x2_, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(y1_, y2_, 0.5 * (lo + hi));
}

double Tween::value(qint64 nowMs) const
{
    if (!started_)
        return 0.0;
    if (durationMs_ <= 0)
        return 1.0;
    return std::clamp(double(nowMs - startMs_) / durationMs_, 0.0, 1.0);
}

void AnimatedDouble::setTarget(double target, qint64 nowMs)
{
    if (target == to_)
        return;
    from_ = value(nowMs);
    to_ = target;
    tween_.start(nowMs);
}

double AnimatedDouble::value(qint64 nowMs) const
{
    if (!tween_.isRunning(nowMs))
        return to_;
    return from_ + (to_ - from_) * curve_(tween_.value(nowMs));
}

} // namespace tavlorin
