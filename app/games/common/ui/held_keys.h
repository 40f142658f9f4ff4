// The arrows and WASD a player holds down to steer a paddle or a mallet. The game reads them on each frame
// of its own loop, so a held key moves its piece smoothly from the first frame instead of a step now and
// more only once the keyboard starts repeating.
#pragma once

#include "core/input/game_input_adapter.h"

#include <QtCore/QPointF>
#include <QtGui/QKeyEvent>

namespace tavlorin {

class HeldKeys {
public:
    // A piece that moves only sideways takes only the left and right keys, and leaves up and down to others.
    explicit HeldKeys(bool upAndDown = true) : upAndDown_(upAndDown) { }

    // Takes the press or release of an arrow or WASD key and answers whether it was one. A repeat changes
    // nothing; the arrow and the letter of one direction are held apart, so letting go of one leaves the
    // other held.
    bool take(const QKeyEvent& event)
    {
        const auto direction = GameInputAdapter::directionFromKey(event.key());
        if (!direction || (!upAndDown_ && (*direction == GameDirection::up || *direction == GameDirection::down)))
            return false;
        if (!event.isAutoRepeat()) {
            const bool arrow = event.key() >= Qt::Key_Left && event.key() <= Qt::Key_Down;
            const unsigned bit = 1u << (2 * unsigned(*direction) + (arrow ? 0 : 1));
            held_ = event.type() == QEvent::KeyRelease ? held_ & ~bit : held_ | bit;
        }
        return true;
    }
    // Where the held keys point: -1, 0 or 1 on each axis, y down.
    QPointF direction() const
    {
        const auto on = [this](GameDirection d) { return (held_ >> (2 * unsigned(d)) & 3u) != 0 ? 1.0 : 0.0; };
        return { on(GameDirection::right) - on(GameDirection::left), on(GameDirection::down) - on(GameDirection::up) };
    }
    bool any() const { return held_ != 0; }
    // When the keys can no longer reach the game (the focus went elsewhere), nothing stays held.
    void clear() { held_ = 0; }

private:
    bool upAndDown_;
    unsigned held_ = 0;
};

} // namespace tavlorin
