#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cfloat>
#include <cmath>

namespace zyo
{
// Sets a ramp's target unless it is approximately the current target, so a
// repeated value never restarts a running ramp (JUCE only skips exact equality).
inline void setSmoothedTarget (juce::SmoothedValue<float>& smoother, float newTarget) noexcept
{
    const auto current = smoother.getTargetValue();
    const auto difference = std::abs (newTarget - current);

    if (difference <= FLT_MIN || difference <= juce::jmax (std::abs (newTarget), std::abs (current)) * FLT_EPSILON)
        return;

    smoother.setTargetValue (newTarget);
}

// Ramp length of the sound modules' parameter smoothing: 3 ms.
inline int getFilterRampLength (double sampleRate) noexcept
{
    return (int) std::floor (sampleRate * 0.003);
}
} // namespace zyo
