#pragma once

#include "controls/ValueBubble.h"

namespace zyo
{
// One axis' value bubble of an XY pad: one or more lines of text in a bubble on the desktop,
// above (1), below (2), left (4) or right (8) of the pad.
class CustomXyPadPopup : public ValueBubble
{
public:
    CustomXyPadPopup();

    // Sizes the bubble for the text; nothing when the text is unchanged.
    void setText (const juce::String& newText);
    // Places the bubble beside targetArea inside the user area of the display it lies on,
    // flipping to the other side when it does not fit.
    void updatePosition();

    void paint (juce::Graphics& g) override;

    float arrowSize = 8.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomXyPadPopup)
};
} // namespace zyo
