// Repainting only the parts of a view that change: each part is known by a key, with every pixel it may
// touch (its reach, from the painter that draws it) and a look that differs whenever its pixels would. A
// change repaints a part whose reach or look differs, where it was and where it is.
#pragma once

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QRegion>

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace tavlorin {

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
