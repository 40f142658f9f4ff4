// Repainting only what moves, for a view that keeps its still parts in cached pictures: a frame repaints the
// moving things where they are now and wherever the view may still show them from an earlier paint.
#pragma once

#include <QtCore/QLineF>
#include <QtCore/QRectF>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>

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

// The whole pixels a shape drawn inside `bounds` may touch: a picture lands up to half a pixel off, and the
// antialiased edge reaches into the next.
inline QRect paintedBox(const QRectF& bounds) { return bounds.adjusted(-1, -1, 1, 1).toAlignedRect(); }

// The pixels within `reach` of the segment from `from` to `to` (a line drawn with a pen `2 * reach` wide,
// round caps included), as a run of small boxes along it: the box around a long slanted line would take in
// most of a field.
inline QRegion segmentArea(QPointF from, QPointF to, double reach)
{
    const double length = QLineF(from, to).length();
    const int pieces = std::max(1, int(std::ceil(length / (3 * std::max(reach, 1.0)))));
    QRegion area;
    for (int i = 0; i < pieces; ++i) {
        const QPointF a = from + (to - from) * (double(i) / pieces), b = from + (to - from) * (double(i + 1) / pieces);
        area += paintedBox(QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach));
    }
    return area;
}

} // namespace tavlorin
