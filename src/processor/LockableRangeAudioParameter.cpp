/*
 * Keeps the lock of a parameter in one atomic flag and answers queries about it, also for a plain
 * juce parameter pointer whose type is tested at run time.
 */
#include "processor/LockableRangeAudioParameter.h"

namespace zyo
{
LockableRangeAudioParameter::LockableRangeAudioParameter (const juce::ParameterID& parameterID,
                                                          const juce::String& nameToUse,
                                                          const juce::AudioProcessorParameterWithIDAttributes& attributes)
    : juce::RangedAudioParameter (parameterID, nameToUse, attributes)
{
}

void LockableRangeAudioParameter::setLocked (bool shouldBeLocked)
{
    locked.store (shouldBeLocked);
}

bool LockableRangeAudioParameter::isLocked() const
{
    return locked.load();
}

bool LockableRangeAudioParameter::isParameterLocked (const juce::AudioProcessorParameter* parameter)
{
    // The cast yields null for a null pointer as well as for another parameter type, so one test
    // covers both.
    if (auto* lockable = dynamic_cast<const LockableRangeAudioParameter*> (parameter))
        return lockable->isLocked();

    return false;
}
} // namespace zyo
