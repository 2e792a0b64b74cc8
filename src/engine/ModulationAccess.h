#pragma once

#include "modulation/ModulationContext.h"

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

// True when the destination's target exists and has at least one input or a non-zero offset.
bool isDestinationModulated (ModulationContext* context, int destination);
} // namespace zyo
