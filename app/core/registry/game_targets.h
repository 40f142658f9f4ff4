// Where a game view answers the mouse, for the catalogue-wide checks that play every game through the window.
#pragma once

#include <QtCore/QPointF>

#include <vector>

namespace tavlorin {

// A view that answers the mouse only on particular spots (its cards, its keys, a path's end), where a press
// anywhere else may change nothing, names them in its own coordinates as they stand. The check clicks each
// in turn rather than a grid over the view, then drags from each to the next (a game played by dragging
// lists where a stroke starts and where it goes).
class GameTargets {
public:
    virtual ~GameTargets() = default;
    virtual std::vector<QPointF> playTargets() const = 0;
};

} // namespace tavlorin
