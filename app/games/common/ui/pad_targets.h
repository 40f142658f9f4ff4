// Where a game steered by a direction pad is played by the mouse: the pad's keys.
#pragma once

#include "shared/widgets/cartoon_controls.h"

#include <vector>

namespace tavlorin {

// The middles of the pad's right, down, left and up keys in `view`'s coordinates.
inline std::vector<QPointF> padKeyCentres(const CartoonDPad3D& pad, const QWidget* view)
{
    std::vector<QPointF> centres;
    for (const PadDirection direction : { PadDirection::right, PadDirection::down, PadDirection::left, PadDirection::up }) {
        const QWidget* key = pad.key(direction);
        centres.push_back(key->mapTo(view, QRectF(key->rect()).center()));
    }
    return centres;
}

} // namespace tavlorin
