#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace zyo
{
// Last step of the engine's block: an optional anti-aliased tanh soft clip per channel, then the main level.
class OutStage : public juce::AudioProcessorValueTreeState::Listener
{
public:
    struct ClipState
    {
        float previousInput = 0.0f;
        float tolerance = 1.0e-5f;
        double previousIntegral = 0.0; // kept in double so the difference quotient stays accurate
    };

    OutStage();
    ~OutStage() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Reshapes the per-channel clip states (message thread, before rendering); existing states are kept.
    void setNumChannels (int numChannels);
    int getNumChannels() const noexcept { return (int) channelStates.size(); }
    void setSampleRate (float rate) noexcept { sampleRate = rate; }
    float getSampleRate() const noexcept { return sampleRate; }

    // Soft clip (when on) and level over samples [start, start + numSamples) of every channel that has a state.
    void process (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;

    bool isSoftClipOn() const noexcept { return softClip.load (std::memory_order_relaxed); }
    float getLevelDb() const noexcept { return levelDb.load (std::memory_order_relaxed); }

    // ln(cosh x) without overflow: |x| + log1p(exp(-2|x|)) - ln 2, in double.
    static double logCosh (double x) noexcept;

    // One step of the first-order antiderivative tanh on a channel state.
    static float clipSample (ClipState& state, float x) noexcept;

private:
    juce::dsp::ProcessorState::Ptr sharedParams;
    std::vector<ClipState> channelStates;
    std::atomic<bool> softClip { false };
    std::atomic<float> levelDb { 0.0f };
    float sampleRate = 44100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutStage)
};
} // namespace zyo
