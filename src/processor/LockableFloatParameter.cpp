/*
 * Holds a parameter's value in plain units in an atomic and converts to and from the host's 0..1
 * scale at each entry point. A host write arrives in setValue, which converts, stores and then
 * calls the valueChanged hook. An assignment in plain units is converted first and goes through
 * setValueNotifyingHost, which ends in the same setValue. Text goes through two functions chosen
 * once in the constructor, either from the attributes or from defaults whose precision follows the
 * range's step.
 */
#include "processor/LockableFloatParameter.h"

#include <cmath>
#include <functional>
#include <cstdlib>
#include <limits>

namespace zyo
{
namespace
{
// The framework's test for "approximately 0": no larger than the smallest normal float.
bool isApproximatelyZero (float x)
{
    return std::abs (x) <= std::numeric_limits<float>::min();
}
} // namespace

int LockableFloatParameter::decimalPlacesForInterval (float interval)
{
    // Seven is both the upper limit and the answer for a step of 0, which has no digits to count.
    int places = 7;

    if (isApproximatelyZero (interval))
        return places;

    if (isApproximatelyZero (std::abs (interval - std::floor (interval))))
        return 0;

    // The trailing zeros of the scaled step are the places it does not need: 0.01 gives 100000,
    // five zeros go, and 2 places remain; 0.005 gives 50000 and 3 places. Rounding absorbs the
    // float error of such steps.
    auto scaled = std::abs (juce::roundToInt (interval * std::pow (10.0, places)));

    while (scaled % 10 == 0 && places > 0)
    {
        --places;
        scaled /= 10;
    }

    return places;
}

LockableFloatParameter::LockableFloatParameter (const juce::ParameterID& parameterID,
                                                const juce::String& nameToUse,
                                                juce::NormalisableRange<float> normalisableRange,
                                                float defaultValue,
                                                const juce::AudioParameterFloatAttributes& attributes)
    : LockableRangeAudioParameter (parameterID, nameToUse, attributes.getAudioProcessorParameterWithIDAttributes()),
      range (std::move (normalisableRange)),
      value (defaultValue),
      valueDefault (defaultValue),
      stringFromValueFunction (attributes.getStringFromValueFunction()),
      valueFromStringFunction (attributes.getValueFromStringFunction())
{
    if (stringFromValueFunction == nullptr)
    {
        // Only the count is captured, so a later change to the public range member does not alter
        // the precision of the text.
        const auto places = decimalPlacesForInterval (range.interval);

        stringFromValueFunction = [places] (float v, int maximumLength)
        {
            juce::String text (v, places);
            return maximumLength > 0 ? text.substring (0, maximumLength) : text;
        };
    }

    if (valueFromStringFunction == nullptr)
        valueFromStringFunction = [] (const juce::String& text) { return text.getFloatValue(); };
}

LockableFloatParameter::~LockableFloatParameter()
{
    static_assert (std::atomic<float>::is_always_lock_free, "parameter values must be lock-free");
}

LockableFloatParameter& LockableFloatParameter::operator= (float newValue)
{
    // Assigning the value already held ends here: neither the host nor valueChanged hears of it.
    if (! std::equal_to<float>() (value.load(), newValue))
        setValueNotifyingHost (convertTo0to1 (newValue));

    return *this;
}

void LockableFloatParameter::valueChanged (float) {}

float LockableFloatParameter::getValue() const
{
    return convertTo0to1 (value);
}

void LockableFloatParameter::setValue (float newValue)
{
    // Stored before the hook runs, so an override that calls get() already sees the new value,
    // limited to the range and snapped to its step.
    value = convertFrom0to1 (newValue);
    valueChanged (get());
}

float LockableFloatParameter::getDefaultValue() const
{
    return convertTo0to1 (valueDefault);
}

int LockableFloatParameter::getNumSteps() const
{
    // Continuous: the framework's default count, not one derived from the step.
    return juce::AudioProcessorParameterWithID::getNumSteps();
}

juce::String LockableFloatParameter::getText (float normalisedValue, int maximumLength) const
{
    return stringFromValueFunction (convertFrom0to1 (normalisedValue), maximumLength);
}

float LockableFloatParameter::getValueForText (const juce::String& text) const
{
    return convertTo0to1 (valueFromStringFunction (text));
}
} // namespace zyo
