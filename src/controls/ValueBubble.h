#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// What the value bubbles share: a component on the desktop that stays on top, lets clicks
// through and casts a soft shadow, with the text it shows and the screen area it points at.
class ValueBubble : public juce::Component
{
public:
    juce::String text;
    juce::Font font;
    juce::Rectangle<int> targetArea;
    int placement = 1;
    float contentWidth;
    float contentHeight;
    float gap = 5.0f;

protected:
    ValueBubble (float initialContentWidth, float initialContentHeight);

private:
    juce::DropShadowEffect shadow;

    JUCE_DECLARE_NON_COPYABLE (ValueBubble)
};
} // namespace zyo
