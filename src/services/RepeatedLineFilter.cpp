/*
 * Admits a line unless its hash was admitted less than a window ago, keeping the admission times
 * in a map of at most kMaxRemembered entries.
 */
#include "services/RepeatedLineFilter.h"

namespace zyo
{
RepeatedLineFilter::RepeatedLineFilter (juce::int64 windowMilliseconds) : window (windowMilliseconds) {}

bool RepeatedLineFilter::admit (const juce::String& line, juce::int64 nowMilliseconds)
{
    const auto key = (juce::uint64) line.hashCode64();
    const auto found = lastWritten.find (key);

    // A dropped repeat leaves the stored time alone: with a 60000 ms window, a line written at 0
    // is dropped at 59999 and admitted at 60000.
    if (found != lastWritten.end() && nowMilliseconds - found->second < window)
        return false;

    if (found == lastWritten.end() && lastWritten.size() >= kMaxRemembered)
    {
        for (auto i = lastWritten.begin(); i != lastWritten.end();)
            i = nowMilliseconds - i->second >= window ? lastWritten.erase (i) : std::next (i);

        // Still full of recent lines: start afresh rather than grow.
        if (lastWritten.size() >= kMaxRemembered)
            lastWritten.clear();
    }

    lastWritten[key] = nowMilliseconds;
    return true;
}

} // namespace zyo
