// Repainting only what moves, for a view that keeps its still parts in cached pictures: a frame repaints the
// moving things where they are now and wherever the view may still show them from an earlier paint.
#pragma once

// The reaches a moving thing's area is made of (`paintedBox`, `segmentArea`) live with the other repaint
// helpers.
#include "games/common/ui/shown_parts.h"

#include <QtGui/QRegion>

namespace tavlorin {

class MovingArea {
public:
    // A paint of `painted` drew the still parts there again and the moving things, at `now`, inside it.
    void painted(const QRegion& painted, const QRegion& now) { shown_ = shown_.subtracted(painted) + now.intersected(painted); }
    // What a frame whose moving things stand at `now` repaints.
    QRegion dirty(const QRegion& now) const { return now + shown_; }

private:
    QRegion shown_;
};

} // namespace tavlorin
