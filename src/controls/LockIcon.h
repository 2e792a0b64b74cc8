#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// The padlock drawn over a locked control: 20 x 30, the shared image of the default
// look-and-feel; draws nothing while unlocked and takes no mouse clicks.
class LockIcon : public juce::Component
{
public:
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 30;

    LockIcon();

    // Repaints only when the state changes.
    void setLocked (bool shouldBeLocked);
    bool isLocked() const noexcept { return locked; }

    void paint (juce::Graphics& g) override;

private:
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockIcon)
};
} // namespace zyo
