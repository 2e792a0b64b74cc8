#pragma once

#include <juce_events/juce_events.h>

namespace zyo
{
// A repaint clock of a fixed 33 ms period (about 30 frames a second), shared by the source
// buttons and the live views. It starts itself on construction and stops when destroyed;
// onTick runs on the message thread.
class StaggeredTimer : public juce::Timer
{
public:
    static constexpr int kPeriodMs = 33;

    StaggeredTimer();
    ~StaggeredTimer() override;

    void timerCallback() override;
    virtual void onTick() = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StaggeredTimer)
};
} // namespace zyo
