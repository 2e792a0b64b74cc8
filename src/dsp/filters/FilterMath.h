#pragma once

#include <cmath>

namespace zyo
{
// Alternates 0, 1 over the channels of one kind built on one thread: a voice's
// duplicator builds its left and then its right channel. Each Channel type
// keeps its own count.
template <typename Channel>
int nextChannelIndex() noexcept
{
    static thread_local int counter = 0;
    const auto index = counter++;
    if (index > 0)
        counter = 0;
    return index;
}

// tanh as a rational (Lambert continued fraction), within 1e-4 of the true
// value and saturated beyond |x| = 5; several times cheaper than std::tanh.
inline float fastTanh (float x) noexcept
{
    if (x >= 5.0f)
        return 1.0f;
    if (x <= -5.0f)
        return -1.0f;
    const auto x2 = x * x;
    return x * (135135.0f + x2 * (17325.0f + x2 * (378.0f + x2)))
           / (135135.0f + x2 * (62370.0f + x2 * (3150.0f + 28.0f * x2)));
}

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
