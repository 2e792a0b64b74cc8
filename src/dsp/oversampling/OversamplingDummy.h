/*
 * Passes audio unchanged through the stage interface by way of the inherited buffer:
 * processSamplesUp fills it from the input and processSamplesDown copies it out again, so what is
 * done to the buffer between the two calls reaches the output.
 */
#pragma once

#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"

namespace zyo
{
// A 1x stage: copies samples through, no delay.
template <typename SampleType>
class OversamplingDummy : public AudioBufferOverSamplerSampler<SampleType>::OversamplingStage
{
public:
    using ParentType = typename AudioBufferOverSamplerSampler<SampleType>::OversamplingStage;

    explicit OversamplingDummy (size_t numChannelsToUse) : ParentType (numChannelsToUse, 1) {}

    SampleType getLatencyInSamples() const override  { return 0; }

    void processSamplesUp (const juce::AudioBuffer<SampleType>& input) override
    {
        const auto numSamples = this->getNumSamplesUp (input);
        // The smaller channel count bounds the loop: a stereo input with a one-channel buffer
        // copies channel 0 only.
        const auto channels = juce::jmin (input.getNumChannels(), this->buffer.getNumChannels());

        for (int ch = 0; ch < channels; ++ch)
            this->buffer.copyFrom (ch, 0, input, ch, 0, numSamples);
    }

    void processSamplesDown (juce::AudioBuffer<SampleType>& output) override
    {
        const auto numSamples = this->getNumSamplesDown (output);
        // Output channels beyond those of the buffer are not written and keep their content.
        const auto channels = juce::jmin (output.getNumChannels(), this->buffer.getNumChannels());

        for (int ch = 0; ch < channels; ++ch)
            output.copyFrom (ch, 0, this->buffer, ch, 0, numSamples);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingDummy)
};
} // namespace zyo
