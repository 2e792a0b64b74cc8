#pragma once

#include "processor/LockableRangeAudioParameter.h"

#include <functional>

namespace zyo
{
// A lockable continuous parameter; apart from the lock it behaves like
// juce::AudioParameterFloat.
class LockableFloatParameter : public LockableRangeAudioParameter
{
public:
    LockableFloatParameter (const juce::ParameterID& parameterID,
                            const juce::String& name,
                            juce::NormalisableRange<float> normalisableRange,
                            float defaultValue,
                            const juce::AudioParameterFloatAttributes& attributes = {});
    ~LockableFloatParameter() override;

    // The current value in plain units.
    float get() const noexcept { return value; }
    operator float() const noexcept { return value; }

    // Changes the value and tells the host.
    LockableFloatParameter& operator= (float newValue);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    juce::NormalisableRange<float> range;

    // The decimal places of the default text for a given step (interval).
    static int decimalPlacesForInterval (float interval);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override { return false; }
    bool isBoolean() const override { return false; }
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

protected:
    virtual void valueChanged (float newValue);

private:
    std::atomic<float> value;
    const float valueDefault;
    std::function<juce::String (float, int)> stringFromValueFunction;
    std::function<float (const juce::String&)> valueFromStringFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockableFloatParameter)
};
} // namespace zyo
