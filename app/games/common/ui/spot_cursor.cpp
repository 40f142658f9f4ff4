// The keyboard cursor over freely placed pieces.
#include "games/common/ui/spot_cursor.h"

#include <QtCore/Qt>

#include <cmath>
#include <limits>

namespace tavlorin {

// Keys other than the four arrows give none before the list is looked at; an empty list also gives
// none, and a missing or out-of-range cursor goes to index 0.
std::optional<int> spotAfterKey(const std::vector<QRectF>& spots, std::optional<int> cursor, int key)
{
    QPointF direction;
    switch (key) {
    case Qt::Key_Left: direction = { -1, 0 }; break;
    case Qt::Key_Right: direction = { 1, 0 }; break;
    case Qt::Key_Up: direction = { 0, -1 }; break;
    case Qt::Key_Down: direction = { 0, 1 }; break;
    default: return std::nullopt;
    }
    if (spots.empty())
        return std::nullopt;
    if (!cursor || *cursor < 0 || *cursor >= int(spots.size()))
        return 0;
    const QPointF from = spots[std::size_t(*cursor)].center();
    std::optional<int> best;
    double bestCost = std::numeric_limits<double>::max();
    for (int i = 0; i < int(spots.size()); ++i) {
        const QPointF offset = spots[std::size_t(i)].center() - from;
        const double along = offset.x() * direction.x() + offset.y() * direction.y();
        // Only spots at least half a pixel ahead in the arrow's direction count, so pieces level
        // with the cursor are passed over.
        if (i == *cursor || along < 0.5)
            continue;
        const double across = std::abs(offset.x() * direction.y() - offset.y() * direction.x());
        // Sideways distance weighs double: pressing Right from (0,0), a spot at (10,0) costs 10
        // and one at (4,4) costs 4 + 8 = 12, so the first wins.
        const double cost = along + 2 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = i;
        }
    }
    return best.value_or(*cursor);
}

} // namespace tavlorin
