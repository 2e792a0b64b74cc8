#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// What the post effect needs of its view for one frame: the panel's background (solid colour
// or vertical gradient) and where the view sits in its parent. Gathered on the message thread
// (the render thread must not walk the component tree) and handed over as a copy.
struct CrtViewFrame
{
    juce::Colour background { juce::Colours::black };
    juce::Colour gradientColour1 { juce::Colours::black };
    juce::Colour gradientColour2 { juce::Colours::black };
    bool hasGradient = false;
    float componentYPos = 0.0f;
    float componentHeight = 0.0f;
    float parentHeight = 0.0f;

    // Message thread. Background from the view's juce::ResizableWindow::backgroundColourId,
    // the gradient from its look-and-feel when that is a themed one with an enabled gradient.
    static CrtViewFrame fromView (const juce::Component& view);
};

// A value written on the message thread and read on a render thread; each side sees a whole
// value. The lock is held only for a copy.
template <typename Value>
class RenderHandOver
{
public:
    void set (const Value& v) noexcept
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        value = v;
    }

    Value get() const noexcept
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return value;
    }

private:
    mutable juce::SpinLock lock;
    Value value {};
};
} // namespace zyo
