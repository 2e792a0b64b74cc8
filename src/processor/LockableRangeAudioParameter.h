#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace zyo
{
// Base of the automatable parameters that the user can lock. The lock is plain
// state: no value operation of a parameter reads it, so hosts, attachments and
// the program's own code still set a locked parameter's value. Presets, the
// plug-in state and the modulation loader ask for the lock themselves.
class LockableRangeAudioParameter : public juce::RangedAudioParameter
{
public:
    LockableRangeAudioParameter (const juce::ParameterID& parameterID,
                                 const juce::String& name,
                                 const juce::AudioProcessorParameterWithIDAttributes& attributes = {});

    virtual void setLocked (bool shouldBeLocked);
    virtual bool isLocked() const;

    // The lock of any parameter: one that is not lockable (or null) counts as unlocked.
    static bool isParameterLocked (const juce::AudioProcessorParameter* parameter);

private:
    std::atomic<bool> locked { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockableRangeAudioParameter)
};
} // namespace zyo
