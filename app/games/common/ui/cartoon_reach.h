// How far the cartoon board, block and surface painters (shared/widgets/cartoon_controls.h) draw: each paints
// one rounded shape with its hard shadow straight below and its border inside the edge, so nothing but the
// antialiased edge leaves the box of the shape and its shadow. A view repaints, or keeps as a picture, this
// reach of each one it draws.
#pragma once

#include "games/common/ui/moving_area.h"
#include "games/common/ui/status_chip.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QRectF>

#include <algorithm>

namespace tavlorin {

// Every pixel paintCartoonBoard may touch for a board laid out in `board`, its shadow included (the board's
// shape is `board` less `boardShadow` at the bottom).
inline QRect paintedBoardReach(const QRectF& board) { return paintedBox(board); }

// Every pixel paintCartoonBlock may touch for a block laid out in `box`, its depth included.
inline QRect paintedBlockReach(const QRectF& box) { return paintedBox(box); }

// Every pixel paintCartoonSurface may touch for the surface `shape` in `style`: its shadow hangs below it.
inline QRect paintedSurfaceReach(const QRectF& shape, const SurfaceStyle& style)
{
    return paintedBox(shape.adjusted(0, 0, 0, std::max(0.0, style.depth)));
}

// The same reaches as boxes at a fixed place about the shape, for a kept picture: drawKeptPicture and
// StillArea tell pictures apart by where their box falls within a device pixel, which a box on whole pixels
// hides. Each box's whole pixels (toAlignedRect) are the shape's reach.

// What a shape drawn inside `bounds` may touch: the antialiased edge reaches into the next pixel.
inline QRectF paintedBounds(const QRectF& bounds) { return bounds.adjusted(-1, -1, 1, 1); }

// paintCartoonShape for a shape in `box`: the box itself and the hard shadow `depth` below it.
inline QRectF cartoonShapeBounds(const QRectF& box, double depth)
{
    return paintedBounds(box.adjusted(0, 0, 0, std::max(0.0, depth)));
}

// paintCartoonBoard into `shape`, whose frame's shadow goes boardShadow below.
inline QRectF cartoonBoardBounds(const QRectF& shape) { return cartoonShapeBounds(shape, boardShadow); }

// paintCartoonBlock into `shape`.
inline QRectF cartoonBlockBounds(const QRectF& shape, const BlockStyle& style)
{
    return cartoonShapeBounds(shape, style.depth);
}

// paintCartoonSurface into `shape`.
inline QRectF cartoonSurfaceBounds(const QRectF& shape, const SurfaceStyle& style)
{
    return cartoonShapeBounds(shape, style.depth);
}

// paintStatusChip into `chip`: its height with the shadow is statusChipHeight().
inline QRectF statusChipBounds(const QRectF& chip)
{
    return paintedBounds(QRectF(chip.topLeft(), QSizeF(chip.width(), statusChipHeight())));
}

// paintCountPill into `pill`, whose pill is 3 deep.
inline QRectF countPillBounds(const QRectF& pill) { return cartoonShapeBounds(pill, 3); }

// paintTextChip into `box`, whose chip is 2.5 deep.
inline QRectF textChipBounds(const QRectF& box) { return cartoonShapeBounds(box, 2.5); }

} // namespace tavlorin
