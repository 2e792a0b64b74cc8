/*
 * Converts between a knob's travel and its value, with stretches of travel on which the value
 * stands still. add keeps the ticks sorted by value, and both conversions fall back to the plain
 * range mapping when isActive is false.
 */
#include "controls/TickMarks.h"

#include <algorithm>

namespace zyo
{
void TickMarks::add (const juce::NormalisableRange<double>& range, double value, bool isMainTick, double weight)
{
    value = juce::jlimit (range.start, range.end, value);
    const auto proportion = range.convertTo0to1 (value);

    const auto at = std::lower_bound (ticks.begin(), ticks.end(), value,
                                      [] (const Tick& tick, double v) { return tick.value < v; });
    if (at != ticks.end() && at->value == value)
        *at = { value, proportion, weight };
    else
        ticks.insert (at, { value, proportion, weight });

    if (isMainTick)
        mainTickProportion = (float) proportion;
    totalWeight += weight;
}

double TickMarks::valueToTravel (const juce::NormalisableRange<double>& range, double value) const
{
    const auto p = range.convertTo0to1 (juce::jlimit (range.start, range.end, value));
    if (! isActive())
        return p;

    auto travel = (1.0 - totalWeight) * p;
    // A tick at p itself counts in full, so its value lands at the far end of its zone: one tick
    // at 0.5 with weight 0.1 gives 0.9 * 0.5 + 0.1 = 0.55.
    for (const auto& tick : ticks)
        if (tick.proportion <= p)
            travel += tick.weight;
    return travel;
}

double TickMarks::travelToValue (const juce::NormalisableRange<double>& range, double travel) const
{
    travel = juce::jlimit (0.0, 1.0, travel);
    if (! isActive())
        return range.convertFrom0to1 (travel);

    const auto free = 1.0 - totalWeight;
    double passed = 0.0;
    // Sorted order makes passed the sum of the earlier weights. For that same tick, travel 0.45 to
    // 0.55 returns its value, and 0.775 maps to (0.775 - 0.1) / 0.9 = 0.75.
    for (const auto& tick : ticks)
    {
        const auto zoneStart = free * tick.proportion + passed;
        if (travel >= zoneStart && travel <= zoneStart + tick.weight)
            return tick.value;
        if (travel > zoneStart + tick.weight)
            passed += tick.weight;
    }
    return range.convertFrom0to1 (juce::jlimit (0.0, 1.0, (travel - passed) / free));
}
} // namespace zyo
