#pragma once

#include "dsp/filters/XpanderParams.h"

namespace zyo
{

// One channel of the Xpander filter: four trapezoidal one-pole low-passes in
// a row with saturated feedback from the fourth, mixed by the current mode.
class XpanderChannel
{
public:
    explicit XpanderChannel (XpanderParams<float>::Ptr stateToUse);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // The duplicator hands in a one-channel view of the voice's block.
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        auto block = context.getOutputBlock();
        processSamples (block.getChannelPointer (0), (int) block.getNumSamples());
    }

    // numSamples must not exceed the state's arrays.
    void processSamples (float* samples, int numSamples) noexcept;

    int getChannelIndex() const noexcept   { return channelIndex; }

private:
    template <bool bypassFirstStage>
    void run (float* samples, int numSamples, const XpanderFilterMode& mode) noexcept;

    const XpanderFilterMode& getCurrentMode() const noexcept;

    XpanderParams<float>::Ptr state;
    const juce::Array<XpanderFilterMode>* modes = nullptr;
    float sampleRate = 44100.0f;
    int channelIndex;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XpanderChannel)
};
} // namespace zyo
