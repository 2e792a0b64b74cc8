#include "dsp/filters/XpanderChannel.h"

#include "dsp/filters/FilterMath.h"

#include <cmath>

namespace zyo
{
XpanderChannel::XpanderChannel (XpanderParams<float>::Ptr stateToUse)
    : state (std::move (stateToUse)), channelIndex (nextChannelIndex<XpanderChannel>())
{
}

void XpanderChannel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    if (modes == nullptr && state != nullptr)
        modes = state->modes;
    reset();
}

void XpanderChannel::reset() noexcept
{
    s1 = s2 = s3 = s4 = 0.0f;
}

const XpanderFilterMode& XpanderChannel::getCurrentMode() const noexcept
{
    const auto index = state->modeIndex.load (std::memory_order_relaxed);
    return modes->getReference (juce::isPositiveAndBelow (index, modes->size()) ? index : 0);
}

void XpanderChannel::processSamples (float* samples, int numSamples) noexcept
{
    // Not prepared, or no table: nothing to mix with.
    if (modes == nullptr || modes->isEmpty())
        return;

    numSamples = juce::jmin (numSamples, (int) state->capacity());
    const auto& mode = getCurrentMode();

    if (mode.bypassFirstStage)
        run<true> (samples, numSamples, mode);
    else
        run<false> (samples, numSamples, mode);

    if (! areFinite (s1, s2, s3, s4))
        reset();

    replaceNonFinite (samples, numSamples);
}

template <bool bypassFirstStage>
void XpanderChannel::run (float* samples, int numSamples, const XpanderFilterMode& mode) noexcept
{
    const auto left = channelIndex == 0;
    const auto* cutoff = left ? state->cutoffL.data() : state->cutoffR.data();
    const auto* resonance = left ? state->resonanceL.data() : state->resonanceR.data();
    const auto* drive = state->drive.data();

    const auto c0 = mode.coeffs[0], c1 = mode.coeffs[1], c2 = mode.coeffs[2], c3 = mode.coeffs[3], c4 = mode.coeffs[4];
    const auto makeup = mode.makeupGain;
    const auto kTrim = mode.kTrim;
    const auto piOverRate = juce::MathConstants<float>::pi / sampleRate;

    // The coefficient is recomputed only when the cutoff moves (it rarely does within a block).
    auto lastCutoff = -1.0f;
    auto g = 0.0f, h = 1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        if (cutoff[i] != lastCutoff)
        {
            lastCutoff = cutoff[i];
            g = std::tan (piOverRate * lastCutoff);
            h = 1.0f / (1.0f + g);
        }

        // Feedback from the fourth stage's memory: one sample late.
        const auto x = drive[i] * samples[i] - resonance[i] * kTrim * fastTanh (s4);

        float y1;
        if constexpr (bypassFirstStage)
        {
            y1 = x;
            s1 = x;
        }
        else
        {
            y1 = h * (g * x + s1);
            s1 = y1 + g * (x - y1);
        }

        const auto y2 = h * (g * y1 + s2);
        s2 = y2 + g * (y1 - y2);
        const auto y3 = h * (g * y2 + s3);
        s3 = y3 + g * (y2 - y3);
        const auto y4 = h * (g * y3 + s4);
        s4 = y4 + g * (y3 - y4);

        samples[i] = (c0 * x + c1 * y1 + c2 * y2 + c3 * y3 + c4 * y4) * makeup;
    }
}
} // namespace zyo
