#pragma once

#include "processor/LockableRangeAudioParameter.h"

#include <functional>

namespace zyo
{
// A lockable choice from a list of texts; apart from the lock it behaves like
// juce::AudioParameterChoice. The value is the index of the chosen item.
class LockableAudioParameterChoice : public LockableRangeAudioParameter
{
public:
    LockableAudioParameterChoice (const juce::ParameterID& parameterID,
                                  const juce::String& name,
                                  const juce::StringArray& choices,
                                  int defaultItemIndex,
                                  const juce::AudioParameterChoiceAttributes& attributes = {});
    ~LockableAudioParameterChoice() override;

    // The index of the current choice.
    int getIndex() const noexcept { return juce::roundToInt (value.load()); }
    operator int() const noexcept { return getIndex(); }

    // The text of the current choice.
    juce::String getCurrentChoiceName() const noexcept { return choices[getIndex()]; }

    // Changes the choice and tells the host.
    LockableAudioParameterChoice& operator= (int newValue);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    const juce::StringArray choices;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return false; }
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

protected:
    virtual void valueChanged (int newIndex);

private:
    const juce::NormalisableRange<float> range;
    std::atomic<float> value;
    const float defaultValue;
    std::function<juce::String (int, int)> stringFromIndexFunction;
    std::function<int (const juce::String&)> indexFromStringFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockableAudioParameterChoice)
};
} // namespace zyo
