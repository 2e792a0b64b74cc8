#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/MessageLoop.h"
#include "controls/StaggeredTimer.h"

namespace
{
struct CountingTimer : zyo::StaggeredTimer
{
    void onTick() override { ++ticks; }
    int ticks = 0;
};
} // namespace

TEST (StaggeredTimer, RunsFromConstructionAtThirtyThreeMilliseconds)
{
    CountingTimer timer;
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), 33);

    // Generous limit: the machine may be busy, but a live timer ticks within two seconds.
    for (int waited = 0; timer.ticks < 2 && waited < 2000; waited += 50)
        zyo::test::pumpMessages (50);
    EXPECT_GE (timer.ticks, 2);
}

TEST (StaggeredTimer, StopsTickingWhenStopped)
{
    CountingTimer timer;
    timer.stopTimer();
    zyo::test::pumpMessages (150);
    EXPECT_EQ (timer.ticks, 0);
}
