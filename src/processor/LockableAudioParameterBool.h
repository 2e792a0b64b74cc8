#pragma once

#include "processor/LockableRangeAudioParameter.h"

#include <functional>

namespace zyo
{
// A lockable on/off switch; apart from the lock it behaves like
// juce::AudioParameterBool. The value is kept exactly as set (not snapped);
// it reads as on from 0.5 up.
class LockableAudioParameterBool : public LockableRangeAudioParameter
{
public:
    LockableAudioParameterBool (const juce::ParameterID& parameterID,
                                const juce::String& name,
                                bool defaultValue,
                                const juce::AudioParameterBoolAttributes& attributes = {});
    ~LockableAudioParameterBool() override;

    bool get() const noexcept { return value >= 0.5f; }
    operator bool() const noexcept { return get(); }

    // Changes the state and tells the host.
    LockableAudioParameterBool& operator= (bool newValue);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

protected:
    virtual void valueChanged (bool newValue);

private:
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value;
    const float valueDefault;
    std::function<juce::String (bool, int)> stringFromBoolFunction;
    std::function<bool (const juce::String&)> boolFromStringFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockableAudioParameterBool)
};
} // namespace zyo
