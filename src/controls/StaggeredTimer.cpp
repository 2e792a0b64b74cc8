/*
 * Forwards each timer callback to onTick(), from construction until destruction.
 */
#include "controls/StaggeredTimer.h"

namespace zyo
{
StaggeredTimer::StaggeredTimer()
{
    startTimer (kPeriodMs);
}

StaggeredTimer::~StaggeredTimer()
{
    stopTimer();
}

void StaggeredTimer::timerCallback()
{
    onTick();
}
} // namespace zyo
