// The colours of the kit's blocks that a game view paints itself.
#include "games/common/ui/block_colors.h"

#include "shared/rendering/cartoon_style.h"

#include <algorithm>

namespace tavlorin {

BlockColors::BlockColors(QWidget* view)
    : driver_(view, [this] { return easing(); })
{
}

QColor BlockColors::shown(const Place& place, qint64 now) const
{
    const double t = std::clamp(double(now - place.startMs) / kDurationMs, 0.0, 1.0);
    return t >= 1 ? place.to : lerpColor(place.from, place.to, curves::easeOutCubic(t));
}

bool BlockColors::easing() const
{
    const qint64 now = driver_.now();
    return std::any_of(places_.begin(), places_.end(), [now](const auto& entry) { return now - entry.second.startMs < kDurationMs; });
}

QColor BlockColors::colorFor(int place, const QColor& target)
{
    const qint64 now = driver_.now();
    auto it = places_.find(place);
    if (it == places_.end()) {
        places_.emplace(place, Place { target, target, now - kDurationMs });
        return target;
    }
    Place& entry = it->second;
    if (entry.to != target) {
        entry.from = shown(entry, now);
        entry.to = target;
        entry.startMs = now;
        // Painting asked for the change, so the frames that finish it are asked for here.
        driver_.kick();
    }
    return shown(entry, now);
}

} // namespace tavlorin
