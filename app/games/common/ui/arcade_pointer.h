// What the arcade games read from a pointer beyond its position: a pull back and release (a cue or a putt),
// and the velocity at which a swipe is let go (a throw or a bowl).
#pragma once

#include <QtCore/QPointF>

#include <deque>
#include <optional>
#include <utility>

namespace tavlorin {

// A pull from where the pointer went down to where it is; the shot goes the other way.
class PullGesture {
public:
    // A pull starts only when `allowed`; a refused start ignores the whole drag.
    void press(QPointF at, bool allowed)
    {
        start_.reset();
        if (allowed)
            start_ = at_ = at;
    }
    void move(QPointF at)
    {
        if (start_)
            at_ = at;
    }
    // The pull (start − current) in pixels, while one is held.
    std::optional<QPointF> pull() const { return start_ ? std::optional(*start_ - at_) : std::nullopt; }
    // Ends the drag: the pull made, if one was held. Nothing is held afterwards.
    std::optional<QPointF> release(QPointF at)
    {
        move(at);
        const auto made = pull();
        start_.reset();
        return made;
    }
    void clear() { start_.reset(); }

private:
    std::optional<QPointF> start_;
    QPointF at_;
};

class ReleaseVelocity {
public:
    // Only the moves of the last `windowMs` count, so a finger that stops before lifting throws nothing.
    static constexpr qint64 windowMs = 100;

    void reset() { samples_.clear(); }
    void add(QPointF at, qint64 timestampMs)
    {
        samples_.emplace_back(timestampMs, at);
        while (samples_.size() > 2 && samples_.back().first - samples_.front().first > windowMs)
            samples_.pop_front();
    }
    // Pixels per second; zero without two samples apart in time.
    QPointF perSecond() const
    {
        if (samples_.size() < 2)
            return {};
        const auto& [t0, p0] = samples_.front();
        const auto& [t1, p1] = samples_.back();
        if (t1 <= t0 || t1 - t0 > 2 * windowMs)
            return {};
        return (p1 - p0) * (1000.0 / double(t1 - t0));
    }

private:
    std::deque<std::pair<qint64, QPointF>> samples_;
};

// A press that is either a tap (released near where it went down) or a swipe, with its release velocity.
class SwipeGesture {
public:
    // How far the pointer moves before a press counts as a swipe rather than a tap.
    static constexpr double slop = 8;

    struct Release {
        bool swiped;
        QPointF velocity; // pixels per second, for a swipe
    };

    void press(QPointF at, qint64 timestampMs)
    {
        pressedAt_ = at;
        swiping_ = false;
        velocity_.reset();
        velocity_.add(at, timestampMs);
    }
    // True when the move belongs to a swipe (the pointer has left the slop around the press).
    bool move(QPointF at, qint64 timestampMs)
    {
        if (!pressedAt_)
            return false;
        const QPointF moved = at - *pressedAt_;
        swiping_ = swiping_ || moved.x() * moved.x() + moved.y() * moved.y() > slop * slop;
        velocity_.add(at, timestampMs);
        return swiping_;
    }
    // None when no press was held.
    std::optional<Release> release(QPointF at, qint64 timestampMs)
    {
        if (!pressedAt_)
            return std::nullopt;
        move(at, timestampMs);
        pressedAt_.reset();
        return Release { swiping_, swiping_ ? velocity_.perSecond() : QPointF() };
    }
    void clear() { pressedAt_.reset(); }

private:
    std::optional<QPointF> pressedAt_;
    bool swiping_ = false;
    ReleaseVelocity velocity_;
};

} // namespace tavlorin
