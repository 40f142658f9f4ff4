// The frame tick of an animated widget: repaints it at display rate while its animations run.
#pragma once

#include "shared/rendering/animation.h"

#include <QtCore/QTimer>
#include <QtGui/QRegion>

#include <functional>

class QWidget;

namespace tavlorin {

class AnimationDriver {
public:
    // `running` says whether another frame is needed; `onFrame` (optional) runs before each repaint.
    AnimationDriver(QWidget* widget, std::function<bool()> running, std::function<void()> onFrame = {});

    void setClock(const Clock& clock) { clock_ = &clock; }
    const Clock& clock() const { return *clock_; }
    qint64 now() const { return clock_->nowMs(); }
    // Each frame then repaints only what `area` gives (in the widget's coordinates), not the whole widget.
    void setArea(std::function<QRegion()> area) { area_ = std::move(area); }
    // Starts ticking if it does not already; repaints at once.
    void kick();
    // One frame by hand, for tests and benchmarks.
    void frame();
    bool isTicking() const { return timer_.isActive(); }

private:
    void repaint();

    QWidget* widget_;
    std::function<bool()> running_;
    std::function<void()> onFrame_;
    std::function<QRegion()> area_;
    const Clock* clock_ = &systemClock();
    QTimer timer_;
};

} // namespace tavlorin
