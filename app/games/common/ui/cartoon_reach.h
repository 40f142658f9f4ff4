// How far the cartoon board, block and surface painters (shared/widgets/cartoon_controls.h) draw: each paints
// one rounded shape with its hard shadow straight below and its border inside the edge, so nothing but the
// antialiased edge leaves the box of the shape and its shadow. A view repaints, or keeps as a picture, this
// reach of each one it draws.
#pragma once

#include "games/common/ui/moving_area.h"
#include "shared/widgets/cartoon_controls.h"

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

} // namespace tavlorin
