// The small pieces of motion the arcade engines share.
#pragma once

#include <cmath>

namespace tavlorin::games {

// Keeps a coordinate within [low, high]: one beyond a side is set on it, and its velocity turned back into
// the field keeping the share `keeps` of its speed.
inline void bounceWithin(double& at, double& velocity, double low, double high, double keeps)
{
    if (at < low) {
        at = low;
        velocity = std::abs(velocity) * keeps;
    } else if (at > high) {
        at = high;
        velocity = -std::abs(velocity) * keeps;
    }
}

} // namespace tavlorin::games
