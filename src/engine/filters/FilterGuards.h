#pragma once

#include <cmath>

namespace zyo
{
template <typename... Values>
inline bool areFinite (Values... values) noexcept
{
    return (std::isfinite (values) && ...);
}

// Silences samples that overflowed; the common case costs one pass without branches.
inline void replaceNonFinite (float* samples, int numSamples) noexcept
{
    float probe = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        probe += samples[i] * 0.0f;   // NaN as soon as one sample is infinite or NaN

    if (std::isfinite (probe))
        return;

    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;
}
} // namespace zyo
