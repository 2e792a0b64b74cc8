/*
 * Filters audio in place through four one-pole low-passes with saturated feedback, then mixes the
 * stage input and stage outputs by the current mode's weights. beginRun gathers control pointers
 * and mode values into a local Run, step handles a sample, and endRun checks the result for
 * non-finite values. The memories s1 to s4 carry over between blocks. The shared control arrays
 * must be filled before a block is processed.
 */
#include "dsp/filters/XpanderChannel.h"

#include "dsp/filters/FilterMath.h"

#include <cmath>

namespace zyo
{
XpanderChannel::XpanderChannel (XpanderParams<float>::Ptr stateToUse)
    : PairedChannel (std::move (stateToUse))
{
}

void XpanderChannel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    // A table already held is kept, so calling prepare again does not pick up a changed
    // state->modes.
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
    // The index is loaded once, so the range check and the lookup see the same value even if
    // another thread changes it. An index out of range falls back to mode 0, which needs a table
    // that is not empty.
    const auto index = state->modeIndex.load (std::memory_order_relaxed);
    return modes->getReference (juce::isPositiveAndBelow (index, modes->size()) ? index : 0);
}

XpanderChannel::Run XpanderChannel::beginRun (const XpanderFilterMode& mode) const noexcept
{
    const auto left = channelIndex == 0;
    Run run;
    run.cutoff = left ? state->cutoffL.data() : state->cutoffR.data();
    run.resonance = left ? state->resonanceL.data() : state->resonanceR.data();
    run.drive = state->drive.data();
    run.piOverRate = juce::MathConstants<float>::pi / sampleRate;
    run.c0 = mode.coeffs[0];
    run.c1 = mode.coeffs[1];
    run.c2 = mode.coeffs[2];
    run.c3 = mode.coeffs[3];
    run.c4 = mode.coeffs[4];
    run.makeup = mode.makeupGain;
    run.kTrim = mode.kTrim;
    return run;
}

template <bool bypassFirstStage>
inline float XpanderChannel::step (Run& run, float input, int i) noexcept
{
    // The coefficient is recomputed only when the cutoff moves (it rarely does within a block).
    if (run.cutoff[i] != run.lastCutoff)
    {
        // lastCutoff starts at -1, so a run's first sample with a cutoff of zero or more gets
        // fresh values. At 48000 Hz a cutoff of 1000 gives g = tan (0.0654) = 0.0655 and h =
        // 0.938.
        run.lastCutoff = run.cutoff[i];
        run.g = std::tan (run.piOverRate * run.lastCutoff);
        run.h = 1.0f / (1.0f + run.g);
    }
    const auto g = run.g, h = run.h;

    // Feedback from the fourth stage's memory: one sample late.
    const auto x = run.drive[i] * input - run.resonance[i] * run.kTrim * fastTanh (s4);

    // A mode that bypasses the first stage still runs it, so that its memory fits when a mode that
    // listens to it comes back (the input held there instead rang out at low cutoffs).
    const auto lowPass1 = h * (g * x + s1);
    // The memory is renewed only after the output has been taken from its old value. With g = 1, x
    // = 1 and s1 = 0, lowPass1 is 0.5 and s1 becomes 1.
    s1 = lowPass1 + g * (x - lowPass1);
    float y1;
    if constexpr (bypassFirstStage)
        y1 = x;
    else
        y1 = lowPass1;

    const auto y2 = h * (g * y1 + s2);
    s2 = y2 + g * (y1 - y2);
    const auto y3 = h * (g * y2 + s3);
    s3 = y3 + g * (y2 - y3);
    const auto y4 = h * (g * y3 + s4);
    s4 = y4 + g * (y3 - y4);

    return (run.c0 * x + run.c1 * y1 + run.c2 * y2 + run.c3 * y3 + run.c4 * y4) * run.makeup;
}

void XpanderChannel::endRun (float* samples, int numSamples) noexcept
{
    // A NaN or infinity in a memory would come back through the feedback in later blocks, so the
    // next one starts from zeroed stages instead.
    if (! areFinite (s1, s2, s3, s4))
        reset();

    replaceNonFinite (samples, numSamples);
}

void XpanderChannel::processSamples (float* samples, int numSamples) noexcept
{
    // Not prepared, or no table: nothing to mix with.
    if (! isReady())
        return;

    // Samples beyond the control arrays' capacity are left as they came in.
    numSamples = juce::jmin (numSamples, (int) state->capacity());
    const auto& mode = getCurrentMode();
    auto run = beginRun (mode);

    if (mode.bypassFirstStage)
        for (int i = 0; i < numSamples; ++i)
            samples[i] = step<true> (run, samples[i], i);
    else
        for (int i = 0; i < numSamples; ++i)
            samples[i] = step<false> (run, samples[i], i);

    endRun (samples, numSamples);
}

template <bool bypassFirstStage>
void XpanderChannel::runPair (XpanderChannel& left, XpanderChannel& right, float* leftSamples, float* rightSamples,
                              int numSamples, const XpanderFilterMode& mode) noexcept
{
    auto leftRun = left.beginRun (mode);
    auto rightRun = right.beginRun (mode);
    for (int i = 0; i < numSamples; ++i)
    {
        leftSamples[i] = left.step<bypassFirstStage> (leftRun, leftSamples[i], i);
        rightSamples[i] = right.step<bypassFirstStage> (rightRun, rightSamples[i], i);
    }
}

void XpanderChannel::processPair (XpanderChannel& left, XpanderChannel& right, float* leftSamples, float* rightSamples,
                                  int numSamples) noexcept
{
    // The pair takes its length and mode from the left channel alone, which is right only if both
    // share one state and one table. Otherwise they run in turn, and processSamples makes its own
    // readiness check.
    if (left.state != right.state || left.modes != right.modes || ! left.isReady())
    {
        left.processSamples (leftSamples, numSamples);
        right.processSamples (rightSamples, numSamples);
        return;
    }

    numSamples = juce::jmin (numSamples, (int) left.state->capacity());
    const auto& mode = left.getCurrentMode();
    if (mode.bypassFirstStage)
        runPair<true> (left, right, leftSamples, rightSamples, numSamples, mode);
    else
        runPair<false> (left, right, leftSamples, rightSamples, numSamples, mode);

    left.endRun (leftSamples, numSamples);
    right.endRun (rightSamples, numSamples);
}
} // namespace zyo
