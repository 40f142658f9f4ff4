// A widget that sinks while pressed and acts on a release over it: the base of pill buttons and pad keys.
#include "shared/widgets/pressable.h"

#include <QtGui/QMouseEvent>

namespace tavlorin {

PressableWidget::PressableWidget(std::function<void()> onTap, int durationMs, const CubicCurve& curve, QWidget* parent)
    : QWidget(parent)
    , onTap_(std::move(onTap))
    , press_(0, durationMs, curve)
    , driver_(this, [this] { return press_.isRunning(driver_.now()); })
{
    setCursor(Qt::PointingHandCursor);
}

void PressableWidget::setPressed(bool pressed)
{
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    press_.setTarget(pressed ? 1.0 : 0.0, driver_.now());
    driver_.kick();
}

void PressableWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void PressableWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ && !rect().contains(event->position().toPoint()))
        setPressed(false);
}

void PressableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    setPressed(false);
    if (rect().contains(event->position().toPoint()) && onTap_) {
        // The action may delete this widget (a button that closes its screen); it runs last, on a copy.
        auto tap = onTap_;
        tap();
    }
}

} // namespace tavlorin
