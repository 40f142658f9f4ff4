// Repainting only the parts of a view that change. A part's reach is every pixel it may touch, as the painter
// that draws it says (`paintedBox` and `segmentArea` below, or a painter's own `...Reach`, such as
// `cellCursorReach` and `gameChipReach` in game_chips.h, the cartoon painters' in cartoon_reach.h, or
// `playingCardReach`); a repaint covers reaches, never a box padded by a number the view picked. Each part
// is known by a key, with its reach and a look that differs whenever its pixels would: a change repaints a
// part whose reach or look differs, where it was and where it is. A view that keeps its still parts in
// cached pictures repaints what moves by `MovingArea` (moving_area.h).
#pragma once

#include <QtCore/QLineF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace tavlorin {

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

template <typename Look = QString>
struct PartShown {
    QRect reach;
    Look look;
    bool operator==(const PartShown&) const = default;
};

// The area that turns parts drawn as `before` into `after`: the old and new reach of each part that differs,
// the old reach of each part gone and the new reach of each part added.
template <typename Key, typename Look>
QRegion changedParts(const std::map<Key, PartShown<Look>>& before, const std::map<Key, PartShown<Look>>& after)
{
    QRegion changed;
    for (const auto& [key, part] : after) {
        const auto was = before.find(key);
        if (was == before.end() || was->second != part)
            changed += part.reach;
        if (was != before.end() && was->second != part)
            changed += was->second.reach;
    }
    for (const auto& [key, part] : before) {
        if (!after.count(key))
            changed += part.reach;
    }
    return changed;
}

// The same for parts kept in order, one look each, whose reach `reachOf(index)` does not change between the
// two: the reach of each index whose look differs.
template <typename Look, typename ReachOf>
QRegion changedParts(const std::vector<Look>& before, const std::vector<Look>& after, const ReachOf& reachOf)
{
    QRegion changed;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            changed += reachOf(i);
    }
    return changed;
}

// What each part of a view showed at its last paint, by key.
template <typename Key = int, typename Look = QString>
class ShownParts {
public:
    using Parts = std::map<Key, PartShown<Look>>;

    // A paint drew every part as `now`.
    void painted(Parts now) { shown_ = std::move(now); }
    // What repaints the parts that differ in `now` from that paint.
    QRegion changed(const Parts& now) const { return changedParts(shown_, now); }

private:
    Parts shown_;
};

} // namespace tavlorin
