// What the lane and field families share: the perspective arena, a cached picture of what stays still
// between frames (`CachedBackdrop`, from the cartoon style), and the geometry of a field of equal lane columns.
#pragma once

#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QRegion>

#include <algorithm>
#include <cstddef>
#include <vector>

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
    // The cell of `index` in the order row after row from the top, each from the leftmost lane.
    QRectF cellAt(std::size_t index) const { return cell(int(index) % lanes, int(index) / lanes); }
    // The cells whose look, one entry a cell in that order, differs between `before` and `after`.
    template <typename Look>
    QRegion changedCells(const std::vector<Look>& before, const std::vector<Look>& after) const
    {
        return changedParts(before, after, [this](std::size_t i) { return cellAt(i).toAlignedRect(); });
    }
    // Calls `paint` with the rectangle and look of each cell, in that order, that shows something and that
    // `exposed` reaches.
    template <typename Look, typename Paint>
    void paintCells(const std::vector<Look>& looks, Look empty, const QRegion& exposed, const Paint& paint) const
    {
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (looks[i] != empty && exposed.intersects(cellAt(i).toAlignedRect()))
                paint(cellAt(i), looks[i]);
        }
    }
    // The column under `point`, or -1 outside the field.
    int laneAt(QPointF point) const;
};

} // namespace tavlorin::families
