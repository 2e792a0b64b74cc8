#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "controls/StaggeredTimer.h"

namespace
{
struct CountingTimer : zyo::StaggeredTimer
{
    void onTick() override { ++ticks; }
    int ticks = 0;
};

// Runs the message loop for roughly the given time.
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

TEST (StaggeredTimer, RunsFromConstructionAtThirtyThreeMilliseconds)
{
    CountingTimer timer;
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), 33);

    pump (400);
    EXPECT_GE (timer.ticks, 3);
}

TEST (StaggeredTimer, StopsTickingWhenStopped)
{
    CountingTimer timer;
    timer.stopTimer();
    pump (150);
    EXPECT_EQ (timer.ticks, 0);
}
