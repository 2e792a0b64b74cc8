#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zyo
{
// One source output's block as held values: values[k] from starts[k] (the first start is 0) up to
// the next start, over length samples. A source that steps at the control rate hands these over
// instead of a full-rate block; the slot's sample buffer is written out only when a per-sample
// reader asks for it.
struct HeldSteps
{
    std::vector<int> starts;
    std::vector<float> values;
    int count = 0;  // 0: the slot's sample buffer holds the block itself
    int length = 0;
    bool written = true;

    // Room for one block of an output stepping at controlRate: the first run plus at most one step
    // per control period. None for an output that runs at the sample rate.
    static std::size_t mostPerBlock (double controlRate, int blockSize, double sampleRate) noexcept
    {
        if (! (controlRate > 0.0 && controlRate < sampleRate))
            return 0;
        return (std::size_t) std::ceil (controlRate * std::max (0, blockSize) / sampleRate) + 2;
    }

    // True when the steps describe samples start .. start + numSamples - 1.
    bool covers (int start, int numSamples) const noexcept
    {
        return count > 0 && start >= 0 && start + numSamples <= length;
    }

    // Calls f (first, end, value) for every run overlapping start .. start + numSamples - 1, with
    // first and end counted from start. Only for a range the steps cover.
    template <typename Function>
    void forEachRun (int start, int numSamples, Function&& f) const noexcept
    {
        const auto end = start + numSamples;
        for (int k = 0; k < count; ++k)
        {
            const auto runStart = std::max (starts[(size_t) k], start);
            const auto runEnd = std::min (k + 1 < count ? starts[(size_t) k + 1] : length, end);
            if (runStart < runEnd)
                f (runStart - start, runEnd - start, values[(size_t) k]);
        }
    }

    // Writes the block into the slot's sample buffer, once per hand-over.
    void writeTo (std::vector<float>& buffer) noexcept
    {
        written = true;
        const auto size = (int) buffer.size();
        forEachRun (0, std::min (length, size),
                    [&buffer] (int first, int end, float value) { std::fill (buffer.begin() + first, buffer.begin() + end, value); });
    }
};
} // namespace zyo
