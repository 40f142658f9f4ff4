// Turns key presses and swipes into one of four directions, the same way for every direction-driven game, and
// tells the act key.
#pragma once

#include "core/registry/game_types.h"

#include <QtCore/QPointF>
#include <QtCore/QtGlobal>
#include <deque>
#include <functional>
#include <optional>

namespace tavlorin {

namespace GameInputAdapter {

    // `key` is a Qt::Key (the logical key: Qt::Key_W whatever the shift or caps-lock state). Views call it
    // for presses that are not auto-repeats, so a held key does not repeat the move.
    std::optional<GameDirection> directionFromKey(int key);

    // Whether `key` is the act key of a game with one act (a jump, a drop, a shot): Space, Return or the
    // keypad's Enter, any of which a player may reach for.
    bool isActKey(int key);

    // Velocities in logical pixels per second, y down. Below 120 on both axes is no swipe; a tie goes to
    // the horizontal axis.
    std::optional<GameDirection> directionFromSwipeVelocity(double velocityX, double velocityY);

} // namespace GameInputAdapter

// Follows one mouse or touch drag and gives its direction at the end. Qt's mouse events carry no velocity,
// so it is measured over the last moments of the drag; the clock is injectable for tests.
class SwipeTracker {
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;
    explicit SwipeTracker(Clock clock = {});

    void press(QPointF position);
    void move(QPointF position);
    // Ends the drag. Like a pair of horizontal and vertical drag recognisers, the axis on which the pointer
    // first left the slop circle owns the drag and only that axis's velocity counts; a drag that never left
    // it is a tap and gives nothing.
    std::optional<GameDirection> release(QPointF position);

    // Velocity over the recent samples, in logical pixels per second.
    QPointF velocity() const;

    static constexpr double slop = 18.0; // logical pixels before a drag picks its axis
    static constexpr qint64 windowMs = 100; // how far back the velocity looks
    static constexpr qint64 stopGapMs = 40; // a pause this long means the pointer had stopped

private:
    enum class Axis { none, horizontal, vertical };
    struct Sample {
        qint64 timeMs;
        QPointF position;
    };
    void addSample(QPointF position);

    Clock clock_;
    std::deque<Sample> samples_;
    QPointF origin_;
    Axis axis_ = Axis::none;
    bool down_ = false;
};

} // namespace tavlorin
