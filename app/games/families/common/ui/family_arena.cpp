// The arena and the lane grid.
#include "games/families/common/ui/family_arena.h"

#include "shared/rendering/cartoon_style.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {

// Clips to the rounded box, intersected with any clip already set, and moves the origin to the
// box's corner so the arena is drawn from (0, 0) at the box's size; the restore undoes both for
// the caller.
void paintArena(QPainter& painter, const QRectF& box, double radius, const ArenaLook& look)
{
    painter.save();
    painter.setClipPath(roundedRectPath(box, radius), Qt::IntersectClip);
    painter.translate(box.topLeft());
    Cartoon3D::drawPerspectiveArena(painter, box.size(), look.floorFar, look.floorNear, look.skyLow, look.skyHigh,
        look.horizon, look.options);
    painter.restore();
}

QRectF LaneGrid::column(int lane) const
{
    // Each lane gets an equal share of the area, and the gap is taken off both sides. For example,
    // with an area 300 wide, 3 lanes and a gap of 4, lane 1 starts at left + 104 and is 92 wide.
    const double width = area.width() / lanes;
    return QRectF(area.left() + lane * width + gap, area.top() + gap, width - 2 * gap, area.height() - 2 * gap);
}

QRectF LaneGrid::cell(int lane, int row) const
{
    const QRectF col = column(lane);
    // Rows split the already inset column evenly, with no gap between them.
    const double height = col.height() / rows;
    return QRectF(col.left(), col.top() + row * height, col.width(), height);
}

int LaneGrid::laneAt(QPointF point) const
{
    // Lanes below 1 return here, before the division by the lane width.
    if (!area.contains(point) || lanes < 1)
        return -1;
    // A point on the right edge divides out to exactly `lanes`, so it is clamped into the last
    // lane. For example, x = 300 of 300 with 3 lanes gives 3, which becomes 2.
    return std::clamp(int((point.x() - area.left()) / (area.width() / lanes)), 0, lanes - 1);
}

} // namespace tavlorin::families
