#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "modulation/ModulatableModule.h"

#include <atomic>

namespace zyo
{
// Per-voice level in decibels and stereo balance, both modulatable.
class VoiceGain : public ModulatableModule, public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr float kDefaultDriveDb = -12.0f;
    static constexpr float kDefaultLevel = 0.25118864f;

    VoiceGain();
    ~VoiceGain() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateModulationIndices() override;

    void prepare (double sampleRate);
    // Applies level and balance to channels 0 and 1 of the block; a silent amplifier only moves the ramps.
    void process (juce::dsp::AudioBlock<float> block, bool silent) noexcept;

    float getCurrentLevel() const noexcept { return levelSmoother.getCurrentValue(); }
    float getCurrentBalance() const noexcept { return balanceSmoother.getCurrentValue(); }

private:
    std::atomic<float> drive { kDefaultDriveDb };
    std::atomic<float> balance { 0.0f };
    juce::SmoothedValue<float> levelSmoother { kDefaultLevel };
    juce::SmoothedValue<float> balanceSmoother { 0.0f };
    int driveDestination = -1, balanceDestination = -1;
    std::atomic<bool> driveSet { false }, balanceSet { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceGain)
};
} // namespace zyo
