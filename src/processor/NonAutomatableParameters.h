#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zyo
{
// Parameters that carry state the host must not automate: the main
// oscillator's per-voice quaternion components and the voice-shuffle switch.
// They are never locked.

// A float over -1000..1000 in steps of 0.01, default 0.
class NonAutomatableFloatParameter : public juce::AudioParameterFloat
{
public:
    NonAutomatableFloatParameter (const juce::ParameterID& parameterID, const juce::String& name);

    bool isAutomatable() const override { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NonAutomatableFloatParameter)
};

class NonAutomatableBoolParameter : public juce::AudioParameterBool
{
public:
    NonAutomatableBoolParameter (const juce::ParameterID& parameterID, const juce::String& name, bool defaultValue);

    bool isAutomatable() const override { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NonAutomatableBoolParameter)
};
} // namespace zyo
