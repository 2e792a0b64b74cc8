/*
 * Draws a themed background and a title under the look-and-feel of the given slot, or under the
 * inherited one when the singleton or that look-and-feel is missing.
 */
#include "editor/PanelPlaceholder.h"

#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/FontResolver.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
PanelPlaceholder::PanelPlaceholder (const juce::String& titleText, LookAndFeelSlot lookAndFeelSlot) : title (titleText)
{
    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* lookAndFeel = singleton->getLookAndFeel (lookAndFeelSlot))
            setLookAndFeel (lookAndFeel);
}

PanelPlaceholder::~PanelPlaceholder()
{
    setLookAndFeel (nullptr);
}

void PanelPlaceholder::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
    g.setColour (getLookAndFeel().findColour (juce::Label::textColourId));
    g.setFont (FontResolver::makeFont ("default", 16.0f));
    // The title rests on the bottom of a 40-pixel strip, 6 pixels in from each side; the final
    // true lets long text end in an ellipsis.
    g.drawText (title, getLocalBounds().withHeight (40).reduced (6, 0), juce::Justification::centredBottom, true);
}
} // namespace zyo
