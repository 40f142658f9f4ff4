// The colours of the kit's blocks that a game view paints itself, easing to a new colour as the kit's own
// block does.
#pragma once

#include "shared/widgets/animation_driver.h"

#include <QtGui/QColor>

#include <unordered_map>

class QWidget;

namespace tavlorin {

// One colour per block place (a cell index, say): a new target colour is reached over 180 ms on an
// ease-out cubic curve from the colour shown at that moment. The view repaints while any block eases.
class BlockColors {
public:
    static constexpr int kDurationMs = 180;

    explicit BlockColors(QWidget* view);
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    // The frames of an easing repaint only `area` (in the view's coordinates, made of the reaches of the blocks
    // that ease: shown_parts.h), not the whole view.
    void setArea(std::function<QRegion()> area) { driver_.setArea(std::move(area)); }

    // The colour to paint the block at `place` with now, on its way to `target`. A place painted for the
    // first time, or after `forget`, shows its target at once.
    QColor colorFor(int place, const QColor& target);
    // The place holds no block any more; a block that appears there later does not ease in from this one.
    void forget(int place) { places_.erase(place); }
    void clear() { places_.clear(); }

private:
    struct Place {
        QColor from;
        QColor to;
        qint64 startMs = 0;
    };
    QColor shown(const Place& place, qint64 now) const;
    bool easing() const;

    std::unordered_map<int, Place> places_;
    AnimationDriver driver_;
};

} // namespace tavlorin
