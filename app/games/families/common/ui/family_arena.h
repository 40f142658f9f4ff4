// What the lane and field families share: the perspective arena, a cached picture of what stays still
// between frames, and the geometry of a field of equal lane columns.
#pragma once

#include "shared/rendering/cartoon_3d.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <functional>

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

// What stays still between frames (the board, its backdrop, lanes), drawn once into a picture of `region`
// and drawn again only when the region, the pixel ratio or `key` changes; a frame then costs one copy.
class CachedBackdrop {
public:
    // `draw` paints in the view's coordinates.
    void paint(QPainter& painter, const QRectF& region, quint64 key, const std::function<void(QPainter&)>& draw);

private:
    QPixmap cache_;
    QRectF region_;
    quint64 key_ = 0;
};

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
