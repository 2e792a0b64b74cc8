#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zyo
{
// The sticky detents of a knob: each tick reserves a share (its weight) of the knob's travel in
// which the value stays at the tick's value; the rest of the travel maps through the range as usual.
class TickMarks
{
public:
    struct Tick
    {
        double value = 0.0;
        double proportion = 0.0;
        double weight = 0.0;
    };

    // Adds a detent, or replaces the one at an equal value. The weight counts towards the total
    // in both cases.
    void add (const juce::NormalisableRange<double>& range, double value, bool isMainTick, double weight);

    bool isEmpty() const noexcept { return ticks.empty(); }
    const std::vector<Tick>& getTicks() const noexcept { return ticks; }
    double getTotalWeight() const noexcept { return totalWeight; }
    float getMainTickProportion() const noexcept { return mainTickProportion; }

    // Whether the ticks change the mapping: there are some, and they leave part of the travel free.
    // Weights that add up to 1 or more leave nothing to map, so the plain mapping stays then.
    bool isActive() const noexcept { return ! ticks.empty() && totalWeight < 1.0; }

    double valueToTravel (const juce::NormalisableRange<double>& range, double value) const;
    double travelToValue (const juce::NormalisableRange<double>& range, double travel) const;

private:
    std::vector<Tick> ticks;
    double totalWeight = 0.0;
    float mainTickProportion = 0.0f;
};
} // namespace zyo
