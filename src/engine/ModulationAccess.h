#pragma once

#include "modulation/ModulationContext.h"
#include "modulation/ModulationTarget.h"

#include <cstddef>

namespace zyo
{
// A module without context, or a parameter without destination (-1), runs unmodulated.
inline float modulatedValue (ModulationContext* context, int destination, float base, int sampleIndex)
{
    return (context != nullptr && destination >= 0) ? context->getModulatedValue (destination, base, sampleIndex) : base;
}

inline float modulationAt (ModulationContext* context, int destination, int sampleIndex)
{
    return (context != nullptr && destination >= 0) ? context->getModulationAt (destination, sampleIndex) : 0.0f;
}

// A destination's summed inputs (its offset included) for samples start .. start + numSamples - 1,
// formed input by input over the piece with the per-sample reader's arithmetic. Returns the target
// to map each sum with (applyModulationSum), or nullptr when the destination has none: the value is
// then the base throughout.
const ModulationTarget* fillModulationSums (ModulationContext* context, int destination, float* sums, int start,
                                            int numSamples) noexcept;

// The modulated value of base for one sum from fillModulationSums: base itself when the sum is 0.
inline float applyModulationSum (const ModulationTarget& target, float base, float sum) noexcept
{
    return sum == 0.0f ? base : target.applySum (base, sum);
}

// True when the destination's target exists and has at least one input or a non-zero offset.
bool isDestinationModulated (ModulationContext* context, int destination);

// A module's destinations as routed for one block (the routing only changes between blocks): an
// unrouted destination reads as its base value without a look-up.
template <std::size_t NumDestinations>
class BlockRouting
{
public:
    BlockRouting (ModulationContext* modulationContext, const int (&destinationSlots)[NumDestinations]) noexcept
        : context (modulationContext), destinations (destinationSlots)
    {
        for (std::size_t d = 0; d < NumDestinations; ++d)
            routed[d] = isDestinationModulated (context, destinations[d]);
    }

    bool isRouted (int d) const noexcept { return routed[(std::size_t) d]; }

    float valueAt (int d, float base, int sampleIndex) const noexcept
    {
        return routed[(std::size_t) d] ? context->getModulatedValue (destinations[(std::size_t) d], base, sampleIndex) : base;
    }

private:
    ModulationContext* context;
    const int (&destinations)[NumDestinations];
    bool routed[NumDestinations] {};
};
} // namespace zyo
