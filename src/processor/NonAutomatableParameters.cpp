/*
 * Passes fixed settings to the juce parameter constructors; the host's automation is refused by
 * the isAutomatable overrides in the class declarations.
 */
#include "processor/NonAutomatableParameters.h"

namespace zyo
{
// A skew of 1 makes the 0..1 scale linear, so the default 0 lies at 0.5.
NonAutomatableFloatParameter::NonAutomatableFloatParameter (const juce::ParameterID& parameterID,
                                                            const juce::String& nameToUse)
    : juce::AudioParameterFloat (parameterID, nameToUse, juce::NormalisableRange<float> (-1000.0f, 1000.0f, 0.01f, 1.0f), 0.0f)
{
}

NonAutomatableBoolParameter::NonAutomatableBoolParameter (const juce::ParameterID& parameterID,
                                                          const juce::String& nameToUse,
                                                          bool defaultValue)
    : juce::AudioParameterBool (parameterID, nameToUse, defaultValue)
{
}
} // namespace zyo
