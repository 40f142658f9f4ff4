// What the lane and field families share: the perspective arena drawn once per size into a cached picture,
// and the geometry of a field of equal lane columns.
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

// The arena changes only with its size, so it is painted once per size and pixel ratio; `extra` paints
// what belongs to the backdrop over it (lane dividers), in the arena's own coordinates.
class CachedArena {
public:
    explicit CachedArena(ArenaLook look, std::function<void(QPainter&, QSizeF)> extra = {});
    // Fills `box`, clipped to rounded corners of `radius`.
    void paint(QPainter& painter, const QRectF& box, double radius);

private:
    ArenaLook look_;
    std::function<void(QPainter&, QSizeF)> extra_;
    QPixmap cache_;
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
