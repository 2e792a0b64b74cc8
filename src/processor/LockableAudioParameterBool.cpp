/*
 * Implements an on/off parameter whose state is one atomic float, read as on from 0.5 up. Host
 * changes arrive in setValue, and assignments from code reach it through setValueNotifyingHost, so
 * both end in the valueChanged hook. Text conversion uses the functions from the attributes, or
 * the defaults here where none are given.
 */
#include "processor/LockableAudioParameterBool.h"

namespace zyo
{
namespace
{
juce::String defaultTextForBool (bool state, int)
{
    return state ? "On" : "Off";
}

// Words are matched whole and without regard to case.
bool defaultBoolForText (const juce::String& text)
{
    // Built on first use and kept to the end of the program.
    static const juce::StringArray onWords { "on", "yes", "true" };
    static const juce::StringArray offWords { "off", "no", "false" };

    const auto lowerCase = text.toLowerCase();

    for (const auto& word : onWords)
        if (lowerCase == word)
            return true;

    for (const auto& word : offWords)
        if (lowerCase == word)
            return false;

    // Other text is read as an integer: "2" is on, while "0.5" and unknown words give 0 and so
    // off.
    return text.getIntValue() != 0;
}
} // namespace

LockableAudioParameterBool::LockableAudioParameterBool (const juce::ParameterID& parameterID,
                                                        const juce::String& nameToUse,
                                                        bool defaultValue,
                                                        const juce::AudioParameterBoolAttributes& attributes)
    : LockableRangeAudioParameter (parameterID, nameToUse, attributes.getAudioProcessorParameterWithIDAttributes()),
      value (defaultValue ? 1.0f : 0.0f),
      valueDefault (defaultValue ? 1.0f : 0.0f),
      stringFromBoolFunction (attributes.getStringFromValueFunction() != nullptr
                                  ? attributes.getStringFromValueFunction()
                                  : defaultTextForBool),
      boolFromStringFunction (attributes.getValueFromStringFunction() != nullptr
                                  ? attributes.getValueFromStringFunction()
                                  : defaultBoolForText)
{
}

LockableAudioParameterBool::~LockableAudioParameterBool()
{
    // Checked at compile time, so a platform where reading or writing the value could block fails
    // to build.
    static_assert (std::atomic<float>::is_always_lock_free, "parameter values must be lock-free");
}

LockableAudioParameterBool& LockableAudioParameterBool::operator= (bool newValue)
{
    // Compares states, not stored numbers: assigning true at 0.7 leaves 0.7 in place and does not
    // notify the host.
    if (get() != newValue)
        setValueNotifyingHost (newValue ? 1.0f : 0.0f);

    return *this;
}

// Empty hook for subclasses; setValue calls it on every set, even when the state stays the same.
void LockableAudioParameterBool::valueChanged (bool) {}

float LockableAudioParameterBool::getValue() const
{
    return value;
}

void LockableAudioParameterBool::setValue (float newValue)
{
    // Stored before the hook runs, so an override that calls get() sees the new state.
    value = newValue;
    valueChanged (get());
}

float LockableAudioParameterBool::getDefaultValue() const
{
    return valueDefault;
}

int LockableAudioParameterBool::getNumSteps() const
{
    return 2;
}

juce::String LockableAudioParameterBool::getText (float normalisedValue, int maximumLength) const
{
    // Uses the same threshold as get(), so the text agrees with the state.
    return stringFromBoolFunction (normalisedValue >= 0.5f, maximumLength);
}

float LockableAudioParameterBool::getValueForText (const juce::String& text) const
{
    return boolFromStringFunction (text) ? 1.0f : 0.0f;
}
} // namespace zyo
