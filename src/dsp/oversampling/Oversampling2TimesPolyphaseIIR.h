#pragma once

#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"

#include <juce_dsp/juce_dsp.h>

namespace zyo
{
// 2x stage built from two half-band low-passes in polyphase allpass form:
// a direct path and a delayed path of first-order allpass sections running at
// the lower rate. Up: each input sample yields one sample of either path.
// Down: the even samples go through the direct path, the odd ones through the
// delayed path, and the two are averaged.
template <typename SampleType>
class Oversampling2TimesPolyphaseIIR : public AudioBufferOverSamplerSampler<SampleType>::OversamplingStage
{
public:
    using ParentType = typename AudioBufferOverSamplerSampler<SampleType>::OversamplingStage;

    Oversampling2TimesPolyphaseIIR (size_t numChannelsToUse,
                                    SampleType upTransitionWidth, SampleType upStopbandDb,
                                    SampleType downTransitionWidth, SampleType downStopbandDb);

    SampleType getLatencyInSamples() const override  { return latency; }
    SampleType getReductionLatencyInSamples() const override  { return latencyDown; }

    void reset() override;
    void processSamplesUp (const juce::AudioBuffer<SampleType>& input) override;
    void processSamplesDown (juce::AudioBuffer<SampleType>& output) override;

    // Both paths of a design combined into one transfer function; used for the
    // delay estimate only.
    static juce::dsp::IIR::Coefficients<SampleType>
        getCoefficients (const typename juce::dsp::FilterDesign<SampleType>::IIRPolyphaseAllpassStructure& structure);

    const juce::Array<SampleType>& getCoefficientsUp() const noexcept    { return coefficientsUp; }
    const juce::Array<SampleType>& getCoefficientsDown() const noexcept  { return coefficientsDown; }
    int getNumDirectUp() const noexcept                                  { return numDirectUp; }
    int getNumDirectDown() const noexcept                                { return numDirectDown; }
    const juce::AudioBuffer<SampleType>& getStatesUp() const noexcept    { return v1Up; }
    const juce::AudioBuffer<SampleType>& getStatesDown() const noexcept  { return v1Down; }
    const juce::Array<SampleType>& getDelayDown() const noexcept         { return delayDown; }

private:
    // Group delay near DC of one design, in samples of the raised rate.
    static SampleType addDesign (SampleType transitionWidth, SampleType stopbandDb,
                                 juce::Array<SampleType>& coefficients, int& numDirect);

    static void flushSmallStates (juce::AudioBuffer<SampleType>& states) noexcept;

    juce::Array<SampleType> coefficientsUp, coefficientsDown;
    int numDirectUp = 0, numDirectDown = 0;
    SampleType latency = 0, latencyDown = 0;
    juce::AudioBuffer<SampleType> v1Up, v1Down;
    juce::Array<SampleType> delayDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oversampling2TimesPolyphaseIIR)
};
} // namespace zyo
