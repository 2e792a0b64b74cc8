/*
 * Draws a small rounded button whose outline shows a state set from outside. setSyncActive stores
 * the flag and asks for a repaint; paintButton then takes its colours from coloursFor, which reads
 * that flag.
 */
#include "controls/SyncButton.h"

namespace zyo
{
SyncButton::SyncButton() : juce::TextButton ("SYNC")
{
    setButtonText ("SYNC");
    // Clicks leave the toggle state alone; the lit look comes from syncActive.
    setClickingTogglesState (false);
}

void SyncButton::setSyncActive (bool active)
{
    if (syncActive == active)
        return;
    syncActive = active;
    repaint();
}

std::pair<juce::Colour, juce::Colour> SyncButton::coloursFor (bool highlighted, bool down) const
{
    const auto background = findColour (juce::ResizableWindow::backgroundColourId);
    const auto base = syncActive ? findColour (juce::TextButton::buttonOnColourId) : background.brighter (0.7f);
    const auto fill = background.darker (0.15f);

    // Tested before highlighted, so a pressed button gets the darker pair even under the mouse.
    if (down)
        return { fill.darker (0.2f), base.darker (0.2f) };
    if (highlighted)
        return { fill.brighter (0.1f), base.brighter (0.1f) };
    return { fill, base };
}

void SyncButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto colours = coloursFor (highlighted, down);
    const auto area = getLocalBounds().toFloat();

    g.setColour (colours.first);
    g.fillRoundedRectangle (area, 4.0f);

    // Inset by half the 1.5 stroke to keep the line inside the bounds: a width of 40 puts the
    // outline from 0.75 to 39.25.
    const auto outline = juce::Rectangle<float> (0.75f, 0.75f, juce::jmax (0.0f, area.getWidth() - 1.5f),
                                                 juce::jmax (0.0f, area.getHeight() - 1.5f));
    g.setColour (colours.second);
    g.drawRoundedRectangle (outline, 4.0f, 1.5f);
    g.setFont (juce::Font (10.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace zyo
