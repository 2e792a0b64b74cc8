#pragma once

#include <juce_events/juce_events.h>

namespace zyo
{
// A timer with the fixed 33 ms period of the selector buttons and the visualisations. It starts
// itself at construction and stops when destroyed; each tick calls onTick on the message thread.
class StaggeredTimer : public juce::Timer
{
public:
    static constexpr int kPeriodMs = 33;

    StaggeredTimer() { startTimer (kPeriodMs); }
    ~StaggeredTimer() override { stopTimer(); }

    void timerCallback() override { onTick(); }
    virtual void onTick() = 0;
};
} // namespace zyo
