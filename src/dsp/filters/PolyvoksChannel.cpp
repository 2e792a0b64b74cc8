/*
 * Runs a two-integrator filter loop one sample at a time. beginRun collects a block's control
 * pointers and constants, step turns each input into an output and carries s1 and s2 on to the
 * next sample, and endRun deals with non-finite results once per block. The single-channel and
 * paired entry points share these three steps. prepare must precede processing at a new sample
 * rate, since the stages and the loop coefficients depend on it.
 */
#include "dsp/filters/PolyvoksChannel.h"

#include "dsp/filters/FilterMath.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr float kInputGain = 0.5f;
constexpr float kMaxIntegratorGain = 0.95f;
// 2^(-14.2877121 q) is 20000^-q: resonance lowers the loop damping exponentially.
constexpr float kDampingExponent = -14.2877121f;
constexpr float kDampingCurve = 2.5f;

// Asymmetric clip with a soft slope beyond the knees +P and -P x N.
inline float chaosClip (float x, float k, float gainBase, float slope) noexcept
{
    // With k = 0 the knees are +0.3 and -0.36. A gainBase of 3.8 is held to 3, so 0.2 becomes 0.6
    // and, at slope 0.44, leaves as 0.3 + 0.3 x 0.44 = 0.432.
    x *= juce::jlimit (0.5f, 3.0f, gainBase + 0.8f * k);
    const auto p = juce::jlimit (0.15f, 0.6f, 0.3f + 0.15f * k);
    const auto n = juce::jlimit (0.8f, 1.8f, 1.2f + 0.3f * k);

    if (x > p)
        return p + (x - p) * slope;
    if (x < -p * n)
        return -p * n + (x + p * n) * slope;
    return x;
}
} // namespace

void PolyvoksStage::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    inverseSampleRate = 1.0f / newSampleRate;
    scaleFactor = kScaleFactor;
    minimumScale = kMinimumScale;
    saturation = kSaturation;
    // The floor keeps the divisor in tick above zero: at 44.1 kHz it takes over below about 165
    // Hz, while 1000 Hz gives 0.0907.
    scale = juce::jmax (cutoff * scaleFactor * inverseSampleRate, minimumScale);
}

void PolyvoksStage::setCutoff (float cutoffHz) noexcept
{
    cutoff = cutoffHz;
    scale = juce::jmax (cutoffHz * scaleFactor * inverseSampleRate, minimumScale);
}

inline float PolyvoksStage::tick (float memory, float gain, float input) noexcept
{
    // For small inputs scale cancels out and the step is about gain * input; large ones level off
    // near +-scale.
    const auto t = memory + scale * fastTanh (gain * input / scale);
    output = saturation * fastTanh (t / saturation);
    return output;
}

//==============================================================================
PolyvoksChannel::PolyvoksChannel (PolyvoksParams<float>::Ptr stateToUse)
    : PairedChannel (std::move (stateToUse))
{
}

void PolyvoksChannel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    stageA.prepare (sampleRate);
    stageB.prepare (sampleRate);
    s1 = s2 = 0.0f;
}

void PolyvoksChannel::reset() noexcept
{
    s1 = s2 = 0.0f;
    stageA.output = stageB.output = 0.0f;
}

PolyvoksChannel::Run PolyvoksChannel::beginRun() const noexcept
{
    // A new Run starts with -1 as its last cutoff and resonance, so non-negative controls compute
    // the coefficients on the first sample of each block.
    Run run;
    run.cutoff = state->cutoff.data();
    run.resonance = state->resonance.data();
    run.chaos = state->chaos.data();
    run.drive = state->drive.data();
    run.offset = channelIndex == 0 ? state->offsetL.load (std::memory_order_relaxed) : state->offsetR.load (std::memory_order_relaxed);
    run.bandPass = state->bandPass.load (std::memory_order_relaxed) != 0;
    run.twoPiOverRate = juce::MathConstants<float>::twoPi / sampleRate;
    return run;
}

inline float PolyvoksChannel::step (Run& run, float input, int i) noexcept
{
    const auto f = run.cutoff[i];
    const auto q = run.resonance[i];
    const auto c = run.chaos[i];

    const auto x = fastTanh (kInputGain * input * run.drive[i]);

    // Coefficients follow the controls only when they move (they rarely do within a block).
    if (f != run.lastCutoff)
    {
        run.lastCutoff = f;
        const auto w = run.twoPiOverRate * f;
        run.a = juce::jlimit (0.0f, kMaxIntegratorGain, w / (1.0f + w));
        stageA.setCutoff (f);
        stageB.setCutoff (f);
    }

    if (q != run.lastResonance)
    {
        run.lastResonance = q;
        // Goes from -1 at q = 0 to about -0.000175 at q = 1 (-3.5 / 20000), so s1 is always fed
        // back with reversed sign, ever more weakly.
        run.damping = std::exp2 (kDampingExponent * q) * (-kDampingCurve * q * q - 1.0f);
    }

    // s1 and s2 still hold the previous sample's values, so u needs no solving of the loop.
    auto u = 2.0f * (x + s1 * run.damping) - s2;

    if (c > 0.0f)
        u = chaosClip (u, c * 0.7f * run.offset, 1.0f + 2.8f * c, 1.0f - 0.56f * c);

    const auto y1 = stageA.tick (s1, run.a, u);
    const auto y2 = stageB.tick (s2, run.a, y1);
    s1 = y1;
    s2 = y2;

    auto out = run.bandPass ? y1 : y2;

    if (c > 0.5f)
    {
        // e grows from 0 at c = 0.5, where gain and slope are 1 and the clip changes nothing, so
        // the second clip enters without a jump.
        const auto e = 2.0f * c - 1.0f;
        out = chaosClip (out, e * run.offset, 1.0f + 4.0f * e, 1.0f - 0.8f * e);
    }
    return out;
}

void PolyvoksChannel::endRun (float* samples, int numSamples) noexcept
{
    // A non-finite memory would otherwise feed back into the following blocks.
    if (! areFinite (s1, s2))
        reset();

    replaceNonFinite (samples, numSamples);
}

void PolyvoksChannel::processSamples (float* samples, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, (int) state->capacity());
    auto run = beginRun();
    for (int i = 0; i < numSamples; ++i)
        samples[i] = step (run, samples[i], i);
    endRun (samples, numSamples);
}

void PolyvoksChannel::processPair (PolyvoksChannel& left, PolyvoksChannel& right, float* leftSamples, float* rightSamples,
                                   int numSamples) noexcept
{
    // One capacity can bound both loops only when the state is shared; otherwise each channel
    // limits itself to its own.
    if (left.state != right.state)
    {
        left.processSamples (leftSamples, numSamples);
        right.processSamples (rightSamples, numSamples);
        return;
    }

    numSamples = juce::jmin (numSamples, (int) left.state->capacity());
    auto leftRun = left.beginRun();
    auto rightRun = right.beginRun();
    for (int i = 0; i < numSamples; ++i)
    {
        leftSamples[i] = left.step (leftRun, leftSamples[i], i);
        rightSamples[i] = right.step (rightRun, rightSamples[i], i);
    }
    left.endRun (leftSamples, numSamples);
    right.endRun (rightSamples, numSamples);
}
} // namespace zyo
