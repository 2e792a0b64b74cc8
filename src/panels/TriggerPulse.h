#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zyo
{
// Presses trigger parameters: 1 now, 0 a millisecond later on the message thread. A release
// still pending when the owner goes is done at once, so no trigger is left standing at 1 (the
// next press would then be no rising edge). The owner outlives no processor: panels go with
// the editor, before the parameters.
class TriggerPulse
{
public:
    static constexpr int kReleaseDelayMs = 1;

    TriggerPulse() = default;
    ~TriggerPulse();

    // Nothing when the parameter is null.
    void press (juce::RangedAudioParameter* parameter);

    int getNumPending() const noexcept { return pending.size(); }

private:
    void release (juce::RangedAudioParameter* parameter);

    juce::Array<juce::RangedAudioParameter*> pending;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TriggerPulse)
    JUCE_DECLARE_NON_COPYABLE (TriggerPulse)
};
} // namespace zyo
