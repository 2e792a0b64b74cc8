#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// One axis' value bubble of an XY pad: one or more lines of text in a bubble on the desktop,
// above (1), below (2), left (4) or right (8) of the pad.
class CustomXyPadPopup : public juce::Component
{
public:
    CustomXyPadPopup();

    // Sizes the bubble for the text; nothing when the text is unchanged.
    void setText (const juce::String& newText);
    // Places the bubble beside targetArea inside the user area of the display it lies on,
    // flipping to the other side when it does not fit.
    void updatePosition();

    void paint (juce::Graphics& g) override;

    juce::String text;
    juce::Font font;
    juce::Rectangle<int> targetArea;
    int placement = 1;
    float contentWidth = 160.0f;
    float contentHeight = 28.0f;
    float arrowSize = 8.0f;
    float gap = 5.0f;

private:
    juce::DropShadowEffect shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomXyPadPopup)
};
} // namespace zyo
