/*
 * Grants reloads from three flags and the time the last one finished; each granted startIfDue must
 * be followed by finished.
 */
#include "themes/ReloadThrottle.h"

#include <juce_core/juce_core.h>

namespace zyo
{
ReloadThrottle::ReloadThrottle (double minimumGapMilliseconds)
    : clock ([] { return juce::Time::getMillisecondCounterHiRes(); }),
      minimumGap (minimumGapMilliseconds)
{
}

void ReloadThrottle::setClock (Clock newClock)
{
    if (newClock != nullptr)
        clock = std::move (newClock);
}

bool ReloadThrottle::startIfDue()
{
    if (! pending || running)
        return false;

    if (hasFinished && clock() - lastFinish < minimumGap)
        return false;

    // Cleared at the start, not the end, so a request made during the reload survives it.
    pending = false;
    running = true;
    return true;
}

void ReloadThrottle::finished()
{
    if (! running)
        return;

    running = false;
    hasFinished = true;
    lastFinish = clock();
}

} // namespace zyo
