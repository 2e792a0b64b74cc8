#pragma once

#include "controls/ValueBubble.h"

namespace zyo
{
// A knob's value bubble: a speech bubble on the desktop above (placement 1) or below (2) the
// knob, pointing at it. The knob sets every field; the bubble only draws.
class CustomSliderPopup : public ValueBubble
{
public:
    CustomSliderPopup();

    void paint (juce::Graphics& g) override;

    // A speech bubble in the component's bubble colours: filled, outlined 1 pixel wide, corner 5.
    static void paintBubble (juce::Graphics& g, juce::Component& bubble, juce::Rectangle<float> body,
                             juce::Rectangle<float> maximumArea, juce::Point<float> tip, float arrowBaseWidth);

    float tailLength = 8.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderPopup)
};
} // namespace zyo
