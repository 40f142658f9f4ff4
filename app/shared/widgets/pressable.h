// A widget that sinks while pressed and acts on a release over it: the base of pill buttons and pad keys.
#pragma once

#include "shared/widgets/animation_driver.h"

#include <QtWidgets/QWidget>

#include <functional>

namespace tavlorin {

class PressableWidget : public QWidget {
public:
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    bool isPressed() const { return pressed_; }
    // 0 when up, 1 when fully down; eases between the two.
    double pressProgress() const { return press_.value(driver_.now()); }

protected:
    PressableWidget(std::function<void()> onTap, int durationMs, const CubicCurve& curve, QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;
    // Sliding off cancels: the press lifts and the release will not act.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setPressed(bool pressed);

    std::function<void()> onTap_;
    bool pressed_ = false;
    AnimatedDouble press_;
    AnimationDriver driver_;
};

} // namespace tavlorin
