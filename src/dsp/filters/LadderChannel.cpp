/*
 * Runs one channel of the ladder filter in place, feeding tick the shared per-sample controls,
 * which must cover numSamples.
 */
#include "dsp/filters/LadderChannel.h"

namespace zyo
{
void LadderChannel::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    // At 48000 Hz this is about 0.99935.
    m.dcCoefficient = 1.0f - 10.0f * juce::MathConstants<float>::pi / (float) spec.sampleRate;
}

void LadderChannel::reset() noexcept
{
    // Only signal history is cleared; the DC coefficient and compensation stay.
    m.delay0 = m.delay1 = m.delay2 = m.delay3 = m.delay4 = 0.0f;
    m.output = 0.0f;
    m.tanh0 = m.tanh1 = m.tanh2 = 0.0f;
    m.dcInput = m.dcOutput = 0.0f;
}

void LadderChannel::processSamples (float* samples, int numSamples) noexcept
{
    const auto& shared = *state;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = tick (samples[i], shared.drive[(size_t) i], shared.tune[(size_t) i], shared.resonance4[(size_t) i],
                           shared.thermal);
}
} // namespace zyo
