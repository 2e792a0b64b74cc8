#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// A knob's value bubble: a speech bubble on the desktop above (placement 1) or below (2) the
// knob, pointing at it. The knob sets every field; the bubble only draws.
class CustomSliderPopup : public juce::Component
{
public:
    CustomSliderPopup();

    void paint (juce::Graphics& g) override;

    juce::String text;
    juce::Font font;
    juce::Rectangle<int> targetArea;
    int placement = 1;
    float contentWidth = 80.0f;
    float contentHeight = 24.0f;
    float tailLength = 8.0f;
    float gap = 5.0f;

private:
    juce::DropShadowEffect shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderPopup)
};
} // namespace zyo
