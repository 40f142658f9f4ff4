// What the lane and field families share: the perspective arena, a cached picture of what stays still
// between frames (`CachedBackdrop`, from the cartoon style), and the geometry of a field of equal lane columns.
#pragma once

#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>

class QPainter;

namespace tavlorin::families {

struct ArenaLook {
    QColor floorFar;
    QColor floorNear;
    QColor skyLow;
    QColor skyHigh;
    double horizon = 0.5;
    ArenaOptions options {};
};

// The arena filling `box`, clipped to rounded corners of `radius`.
void paintArena(QPainter& painter, const QRectF& box, double radius, const ArenaLook& look);

// `lanes` equal columns of `rows` equal cells filling `area`, `gap` apart on each side of a column.
struct LaneGrid {
    QRectF area;
    int lanes = 1;
    int rows = 1;
    double gap = 0;

    QRectF column(int lane) const;
    QRectF cell(int lane, int row) const;
    // The column under `point`, or -1 outside the field.
    int laneAt(QPointF point) const;
};

} // namespace tavlorin::families
