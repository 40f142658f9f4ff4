// Key and swipe interpretation for the direction-driven games.
#include "core/input/game_input_adapter.h"

#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tavlorin {

std::optional<GameDirection> GameInputAdapter::directionFromKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_W:
        return GameDirection::up;
    case Qt::Key_Down:
    case Qt::Key_S:
        return GameDirection::down;
    case Qt::Key_Left:
    case Qt::Key_A:
        return GameDirection::left;
    case Qt::Key_Right:
    case Qt::Key_D:
        return GameDirection::right;
    default:
        return std::nullopt;
    }
}

bool GameInputAdapter::isActKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

std::optional<GameDirection> GameInputAdapter::directionFromSwipeVelocity(double velocityX, double velocityY)
{
    // Example: velocities (100, -150) give ay = 150, which reaches 120, so it is a swipe; ax < ay
    // picks the vertical axis, and the negative y gives up.
    constexpr double minSwipe = 120.0;
    const double ax = std::abs(velocityX);
    const double ay = std::abs(velocityY);
    if (ax < minSwipe && ay < minSwipe)
        return std::nullopt;
    if (ax >= ay)
        return velocityX > 0 ? GameDirection::right : GameDirection::left;
    return velocityY > 0 ? GameDirection::down : GameDirection::up;
}

SwipeTracker::SwipeTracker(Clock clock)
    : clock_(std::move(clock))
{
    // Without an injected clock, a QElapsedTimer started here counts milliseconds from
    // construction; the shared_ptr keeps it alive inside every copy of the std::function.
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
}

void SwipeTracker::press(QPointF position)
{
    // Samples of the previous drag are dropped, so the velocity measures only this one.
    samples_.clear();
    origin_ = position;
    axis_ = Axis::none;
    down_ = true;
    addSample(position);
}

void SwipeTracker::move(QPointF position)
{
    // Moves with no press before them, such as hovering, are ignored.
    if (!down_)
        return;
    addSample(position);
    if (axis_ == Axis::none) {
        const QPointF delta = position - origin_;
        // x is tested first, so one jump past the slop on both axes, such as a delta of (20, 30),
        // gives horizontal.
        if (std::abs(delta.x()) > slop)
            axis_ = Axis::horizontal;
        else if (std::abs(delta.y()) > slop)
            axis_ = Axis::vertical;
    }
}

std::optional<GameDirection> SwipeTracker::release(QPointF position)
{
    if (!down_)
        return std::nullopt;
    // The release point becomes the newest sample and can still pick the axis.
    move(position);
    down_ = false;
    const QPointF v = velocity();
    switch (axis_) {
    case Axis::horizontal:
        // The other component is zeroed, so even a fast diagonal fling needs 120 px/s on the
        // owning axis.
        return GameInputAdapter::directionFromSwipeVelocity(v.x(), 0);
    case Axis::vertical:
        return GameInputAdapter::directionFromSwipeVelocity(0, v.y());
    case Axis::none:
        break;
    }
    return std::nullopt;
}

QPointF SwipeTracker::velocity() const
{
    if (samples_.size() < 2)
        return {};
    const Sample& newest = samples_.back();
    // Walk back over the recent samples; a long pause ends the walk, so a drag that stopped before the
    // release has no speed left.
    const Sample* oldest = &newest;
    for (auto it = samples_.rbegin() + 1; it != samples_.rend(); ++it) {
        // Example: samples at 0, 50, 70 and 90 ms walk back to 70 and then 50, with gaps of 20,
        // then stop at 0, whose 50 ms gap exceeds 40; the oldest sample is 50.
        if (newest.timeMs - it->timeMs > windowMs || std::prev(it)->timeMs - it->timeMs > stopGapMs)
            break;
        oldest = &*it;
    }
    // Events that a busy program takes in within one tick of the clock moved at least that fast.
    const qint64 dt = std::max<qint64>(newest.timeMs - oldest->timeMs, 1);
    // Example: 30 pixels over 40 ms scales by 25 to 750 px/s.
    return (newest.position - oldest->position) * (1000.0 / static_cast<double>(dt));
}

void SwipeTracker::addSample(QPointF position)
{
    const qint64 now = clock_();
    samples_.push_back({ now, position });
    // At least two samples stay even when older than the window, but velocity() skips such stale
    // ones and gives zero.
    while (samples_.size() > 2 && now - samples_.front().timeMs > windowMs)
        samples_.pop_front();
}

} // namespace tavlorin
