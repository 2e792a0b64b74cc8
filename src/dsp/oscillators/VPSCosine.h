#pragma once

#include <cmath>

namespace zyo
{
// Fractional part of a phase, truncated toward zero (so it lies in -1..1). Values too large to
// carry a fraction, and NaN, give 0, which keeps a runaway phase from poisoning the state.
inline float wrapPhase (float phase) noexcept
{
    constexpr float kNoFractionAbove = 8388608.0f; // 2^23: every float beyond is an integer
    // Clamp first (NaN goes to the low end) so the conversion is always in range and the
    // compiler may run it for eight lanes at once.
    float clamped = phase > -kNoFractionAbove ? phase : -kNoFractionAbove;
    clamped = clamped < kNoFractionAbove ? clamped : kNoFractionAbove;
    return clamped - (float) (int) clamped;
}

// The phase after numSamples steps of wrapPhase (phase + increment), for a voice that only keeps
// moving: summed in double and wrapped once. Each single float step rounds by up to 2^-25 of a
// cycle, so the two part by at most that per step. Steps of half a cycle or more, and values that
// are not finite, take the single steps.
inline float advancePhase (float phase, float increment, int numSamples) noexcept
{
    const double total = (double) phase + (double) increment * (double) numSamples;
    if (numSamples <= 1 || ! (std::abs (increment) < 0.5f) || ! std::isfinite (total) || std::abs (total) >= 8388608.0)
    {
        for (int n = 0; n < numSamples; ++n)
            phase = wrapPhase (phase + increment);
        return phase;
    }
    const auto wrapped = (float) (total - std::trunc (total));
    return std::abs (wrapped) < 1.0f ? wrapped : 0.0f; // rounding up to a whole cycle is no turn at all
}

// cos (2 pi s) for a phase s in -1..1, through the 6/6 Pade approximant of the cosine on -pi..pi
// (cos (2 pi s) = -F (2 pi s - pi)). A negative phase is first moved up one cycle: the
// approximant is only valid on -pi..pi and grows to about 115 outside it.
inline float cycleCosine (float s) noexcept
{
    constexpr float kTwoPi = 6.283185307179586f;
    constexpr float kPi = 3.141592653589793f;
    s += s < 0.0f ? 1.0f : 0.0f;
    const float x = kTwoPi * s - kPi;
    const float x2 = x * x;
    const float numerator = 39251520.0f - x2 * (18471600.0f - x2 * (1075032.0f - 14615.0f * x2));
    const float denominator = 39251520.0f + x2 * (1154160.0f + x2 * (16632.0f + 127.0f * x2));
    return -numerator / denominator;
}
} // namespace zyo
