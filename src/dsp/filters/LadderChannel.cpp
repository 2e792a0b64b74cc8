#include "dsp/filters/LadderChannel.h"

namespace zyo
{
void LadderChannel::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    dcBlocker.sampleRate = (float) spec.sampleRate;
    dcBlocker.coefficient = 1.0f - 10.0f * juce::MathConstants<float>::pi / (float) spec.sampleRate;
}

void LadderChannel::reset() noexcept
{
    delay0 = delay1 = delay2 = delay3 = delay4 = 0.0f;
    output = 0.0f;
    tanh0 = tanh1 = tanh2 = 0.0f;
    dcBlocker.previousInput = dcBlocker.previousOutput = 0.0f;
}

void LadderChannel::processSamples (float* samples, int numSamples) noexcept
{
    const auto& shared = *state;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = tick (samples[i], shared.drive[(size_t) i], shared.tune[(size_t) i], shared.resonance4[(size_t) i],
                           shared.thermal);
}
} // namespace zyo
