#pragma once

#include "dsp/filters/PairedChannel.h"
#include "dsp/filters/XpanderParams.h"

namespace zyo
{

// One channel of the Xpander filter: four trapezoidal one-pole low-passes in
// a row with saturated feedback from the fourth, mixed by the current mode.
class XpanderChannel : public PairedChannel<XpanderChannel, XpanderParams<float>>
{
public:
    explicit XpanderChannel (XpanderParams<float>::Ptr stateToUse);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // numSamples must not exceed the state's arrays.
    void processSamples (float* samples, int numSamples) noexcept;
    // Both channels of a stereo pair, sample by sample side by side, so that their chains overlap;
    // the same results as one channel after the other.
    static void processPair (XpanderChannel& left, XpanderChannel& right, float* leftSamples, float* rightSamples,
                             int numSamples) noexcept;

private:
    // One block's run of this channel: its control arrays and the coefficient it keeps up to date.
    struct Run
    {
        const float *cutoff, *resonance, *drive;
        float piOverRate;
        float c0, c1, c2, c3, c4, makeup, kTrim; // the mode's mix
        float lastCutoff = -1.0f, g = 0.0f, h = 1.0f;
    };
    Run beginRun (const XpanderFilterMode& mode) const noexcept;
    template <bool bypassFirstStage>
    inline float step (Run& run, float input, int i) noexcept;
    template <bool bypassFirstStage>
    static void runPair (XpanderChannel& left, XpanderChannel& right, float* leftSamples, float* rightSamples,
                         int numSamples, const XpanderFilterMode& mode) noexcept;
    void endRun (float* samples, int numSamples) noexcept;
    bool isReady() const noexcept { return modes != nullptr && ! modes->isEmpty(); }

    const XpanderFilterMode& getCurrentMode() const noexcept;

    const juce::Array<XpanderFilterMode>* modes = nullptr;
    float sampleRate = 44100.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XpanderChannel)
};
} // namespace zyo
