#pragma once

#include "browser/FocusAwareTextEditor.h"

namespace zyo
{
// One titled details box of the preset browser: a bold title above an edit
// field, and a padlock over the field while the preset is locked.
class MyTexEd : public juce::Component
{
public:
    static constexpr float padlockWidth = 13.333333f;
    static constexpr float padlockHeight = 20.0f;

    MyTexEd();
    ~MyTexEd() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    FocusAwareTextEditor editor;
    bool locked = false;
    juce::String title;
    juce::Colour titleColour;
    float titleHeight = 0.0f;
    float titleGap = 0.0f;
    juce::Justification titleJustification { juce::Justification::centredLeft };
    juce::Rectangle<float> titleArea;
    juce::Point<float> lockPosition;
    float lockWidth = 0.0f;
    float lockHeight = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyTexEd)
};
} // namespace zyo
