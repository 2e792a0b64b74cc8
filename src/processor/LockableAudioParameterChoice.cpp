/*
 * Implements a parameter that picks one item from a list of texts. The atomic value holds the item
 * index, while the host deals in 0..1, so getValue and setValue convert between the two through
 * the range built here. Assigning an index goes through setValueNotifyingHost and so also ends in
 * setValue and the valueChanged hook.
 */
#include "processor/LockableAudioParameterChoice.h"

namespace zyo
{
namespace
{
// 0 to (number of choices - 1) in whole steps; snapping clamps and rounds
// halves to even, as the framework's choice parameter does.
juce::NormalisableRange<float> makeChoiceRange (int numChoices)
{
    // With four choices the end is 3, so 0.5 maps to 1.5 and snaps to 2, while 2.5 also snaps to
    // 2. At least two choices are needed, since a single one makes the end 0 and leaves v / end
    // without a meaning.
    juce::NormalisableRange<float> range { 0.0f,
                                           (float) numChoices - 1.0f,
                                           [] (float, float end, float v) { return juce::jlimit (0.0f, end, v * end); },
                                           [] (float, float end, float v) { return juce::jlimit (0.0f, 1.0f, v / end); },
                                           [] (float start, float end, float v)
                                           { return (float) juce::roundToInt (juce::jlimit (start, end, v)); } };
    // The constructor that takes conversion functions leaves the interval at 0, so the whole step
    // is set separately.
    range.interval = 1.0f;
    return range;
}
} // namespace

// The range is computed from the choices member, so choices must be declared before it. The value
// starts as an index but the default is normalised: item 2 of four gives 2 and 2/3. The fallback
// lambdas capture this, which ties them to this object's address.
LockableAudioParameterChoice::LockableAudioParameterChoice (const juce::ParameterID& parameterID,
                                                            const juce::String& nameToUse,
                                                            const juce::StringArray& choicesToUse,
                                                            int defaultItemIndex,
                                                            const juce::AudioParameterChoiceAttributes& attributes)
    : LockableRangeAudioParameter (parameterID, nameToUse, attributes.getAudioProcessorParameterWithIDAttributes()),
      choices (choicesToUse),
      range (makeChoiceRange (choices.size())),
      value ((float) defaultItemIndex),
      defaultValue (convertTo0to1 ((float) defaultItemIndex)),
      stringFromIndexFunction (attributes.getStringFromValueFunction() != nullptr
                                   ? attributes.getStringFromValueFunction()
                                   : [this] (int index, int) { return choices[index]; }),
      indexFromStringFunction (attributes.getValueFromStringFunction() != nullptr
                                   ? attributes.getValueFromStringFunction()
                                   : [this] (const juce::String& text) { return choices.indexOf (text); })
{
    jassert (choices.size() > 1); // a choice needs at least two items
}

LockableAudioParameterChoice::~LockableAudioParameterChoice()
{
    static_assert (std::atomic<float>::is_always_lock_free, "parameter values must be lock-free");
}

LockableAudioParameterChoice& LockableAudioParameterChoice::operator= (int newValue)
{
    // Assigning the current index does nothing, so the host is not notified.
    if (getIndex() != newValue)
        setValueNotifyingHost (convertTo0to1 ((float) newValue));

    return *this;
}

void LockableAudioParameterChoice::valueChanged (int) {}

float LockableAudioParameterChoice::getValue() const
{
    return convertTo0to1 (value);
}

void LockableAudioParameterChoice::setValue (float newValue)
{
    // Converted to index units before storing: with four choices, 1.0 becomes 3. The hook follows
    // the store and therefore gets the new index.
    value = convertFrom0to1 (newValue);
    valueChanged (getIndex());
}

float LockableAudioParameterChoice::getDefaultValue() const
{
    return defaultValue;
}

int LockableAudioParameterChoice::getNumSteps() const
{
    return choices.size();
}

juce::String LockableAudioParameterChoice::getText (float normalisedValue, int maximumLength) const
{
    return stringFromIndexFunction ((int) convertFrom0to1 (normalisedValue), maximumLength);
}

float LockableAudioParameterChoice::getValueForText (const juce::String& text) const
{
    // The default lookup is case-sensitive and gives -1 for unknown text, which the range clamps
    // to 0, the first choice.
    return convertTo0to1 ((float) indexFromStringFunction (text));
}
} // namespace zyo
