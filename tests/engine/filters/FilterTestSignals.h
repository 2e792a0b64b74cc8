/*
 * Signal helpers for the filter tests: one drives a filter with a generated stereo signal and
 * collects its output, the others measure a recorded channel. renderThrough hands back one vector
 * per channel, which settledRms, allFinite and peakOf then take one at a time. The helpers keep no
 * state between calls, but the filter does, so two renders through the same filter continue from
 * its memories.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace zyo::test
{
// Renders numBlocks blocks of a stereo sine (or DC when frequency is 0)
// through filter and returns each channel's output, appended.
template <typename Filter>
std::vector<std::vector<float>> renderThrough (Filter& filter, double sampleRate, double frequency, float amplitude,
                                               int blockSize, int numBlocks, bool bypassed = false)
{
    std::vector<std::vector<float>> out (2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    // Lives outside the block loop so that the sine runs on across block borders; the same total
    // length cut into other block sizes gives the same input.
    double phase = 0.0;
    const auto increment = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    for (int b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto value = frequency > 0.0 ? amplitude * (float) std::sin (phase) : amplitude;
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
            phase += increment;
        }

        // Wraps the buffer without copying, so the filter's output replaces the input in place and
        // is read back from buffer below.
        juce::dsp::AudioBlock<float> block (buffer);
        juce::dsp::ProcessContextReplacing<float> context (block);
        context.isBypassed = bypassed;
        filter.process (context);

        for (int ch = 0; ch < 2; ++ch)
            out[(size_t) ch].insert (out[(size_t) ch].end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
    }

    return out;
}

// RMS of the second half of a signal (after the filter has settled).
inline double settledRms (const std::vector<float>& signal)
{
    const auto start = signal.size() / 2;
    double sum = 0.0;
    for (auto i = start; i < signal.size(); ++i)
        sum += (double) signal[i] * signal[i];
    // The lower bound of 1 on the divisor makes an empty signal give 0 instead of dividing by
    // zero.
    return std::sqrt (sum / (double) juce::jmax<size_t> (1, signal.size() - start));
}

inline bool allFinite (const std::vector<float>& signal)
{
    for (auto v : signal)
        if (! std::isfinite (v))
            return false;
    return true;
}

inline float peakOf (const std::vector<float>& signal)
{
    float peak = 0.0f;
    for (auto v : signal)
        peak = juce::jmax (peak, std::abs (v));
    return peak;
}
} // namespace zyo::test
