// Haptic feedback requests; desktops have no vibration motor, so their implementation does nothing.
#pragma once

namespace tavlorin {

enum class HapticFeedback { selectionClick, lightImpact, mediumImpact, heavyImpact };

class Haptics {
public:
    virtual ~Haptics() = default;
    // May throw; callers treat a failure as no feedback.
    virtual void perform(HapticFeedback feedback) = 0;
};

class DesktopHaptics final : public Haptics {
public:
    void perform(HapticFeedback) override { }
};

} // namespace tavlorin
