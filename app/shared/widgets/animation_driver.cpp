// The frame tick of an animated widget: repaints it at display rate while its animations run.
#include "shared/widgets/animation_driver.h"

#include <QtWidgets/QWidget>

namespace tavlorin {

AnimationDriver::AnimationDriver(QWidget* widget, std::function<bool()> running, std::function<void()> onFrame)
    : widget_(widget), running_(std::move(running)), onFrame_(std::move(onFrame))
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(16);
    QObject::connect(&timer_, &QTimer::timeout, widget, [this] { frame(); });
}

void AnimationDriver::repaint()
{
    if (area_)
        widget_->update(area_());
    else
        widget_->update();
}

void AnimationDriver::kick()
{
    repaint();
    if (!timer_.isActive() && running_())
        timer_.start();
}

void AnimationDriver::frame()
{
    if (onFrame_)
        onFrame_();
    repaint();
    if (!running_())
        timer_.stop();
}

} // namespace tavlorin
