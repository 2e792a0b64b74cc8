/*
 * Sets up the window traits and shadow that derived bubbles share; the content size comes from
 * them, since the constructor is protected.
 */
#include "controls/ValueBubble.h"

namespace zyo
{
ValueBubble::ValueBubble (float initialContentWidth, float initialContentHeight)
    : contentWidth (initialContentWidth), contentHeight (initialContentHeight)
{
    setAlwaysOnTop (true);
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    shadow.setShadowProperties (juce::DropShadow (juce::Colour (0x59000000), 5, { 0, 2 }));
    setComponentEffect (&shadow);
}
} // namespace zyo
