#pragma once

#include "dsp/filters/PairedChannel.h"
#include "dsp/filters/PolyvoksParams.h"

namespace zyo
{
// One saturating integrator of the Polyvoks loop: its slope is limited by a
// tanh whose level follows the cutoff, its output soft-clipped at +-saturation.
struct PolyvoksStage
{
    static constexpr float kScaleFactor = 4.0f;
    static constexpr float kMinimumScale = 0.015f;
    static constexpr float kSaturation = 6.0f;

    void prepare (float newSampleRate) noexcept;
    void setCutoff (float cutoffHz) noexcept;

    // memory: the loop's value of this integrator; gain: the integrator coefficient.
    inline float tick (float memory, float gain, float input) noexcept;

    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float cutoff = 1000.0f;
    float scaleFactor = kScaleFactor;
    float minimumScale = kMinimumScale;
    float scale = 0.1f;
    float saturation = kSaturation;
    float output = 0.0f;
};

// One channel of the Polyvoks filter: a two-integrator state-variable loop
// with a driven tanh input and per-voice asymmetric "chaos" clipping.
class PolyvoksChannel : public PairedChannel<PolyvoksChannel, PolyvoksParams<float>>
{
public:
    explicit PolyvoksChannel (PolyvoksParams<float>::Ptr stateToUse);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // numSamples must not exceed the state's arrays.
    void processSamples (float* samples, int numSamples) noexcept;
    // Both channels of a stereo pair, sample by sample side by side: the two loops do not wait on
    // each other, so each fills the other's gaps. The same results as one channel after the other.
    static void processPair (PolyvoksChannel& left, PolyvoksChannel& right, float* leftSamples, float* rightSamples,
                             int numSamples) noexcept;

private:
    // One block's run of the loop: its fixed inputs and the coefficients it keeps up to date.
    struct Run
    {
        const float *cutoff, *resonance, *chaos, *drive;
        float offset, twoPiOverRate;
        bool bandPass;
        float lastCutoff = -1.0f, lastResonance = -1.0f, a = 0.0f, damping = -1.0f;
    };
    Run beginRun() const noexcept;
    inline float step (Run& run, float input, int i) noexcept;
    void endRun (float* samples, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float s1 = 0.0f, s2 = 0.0f;
    PolyvoksStage stageA, stageB;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolyvoksChannel)
};
} // namespace zyo
