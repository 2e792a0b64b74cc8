/*
 * Paints only the header strip and its one-pixel bottom line, leaving the area below see-through;
 * a 28 pixel strip has its line at y 27.
 */
#include "browser/PresetsExplorerTableListBox.h"

namespace zyo
{
PresetsExplorerTableListBox::PresetsExplorerTableListBox() = default;
PresetsExplorerTableListBox::~PresetsExplorerTableListBox() = default;

void PresetsExplorerTableListBox::paint (juce::Graphics& g)
{
    const auto stripHeight = juce::jmin (getHeight(), getHeaderHeight());
    g.setColour (findColour (juce::TableHeaderComponent::backgroundColourId));
    g.fillRect (0, 0, getWidth(), stripHeight);
    g.setColour (findColour (juce::TableHeaderComponent::outlineColourId));
    g.fillRect (0, stripHeight - juce::jmin (stripHeight, 1), getWidth(), juce::jmin (stripHeight, 1));
}

void PresetsExplorerTableListBox::colourChanged()
{
    // An opaque component must fill its whole area, which paint does not do.
    setOpaque (false);

    if (auto* view = getViewport())
        view->setOpaque (false);

    repaint();
}

void PresetsExplorerTableListBox::renewBufferedImage()
{
    // Switching off first is what discards the old image; enabling buffering that is already on
    // would keep it.
    setBufferedToImage (false);
    setBufferedToImage (true);
}
} // namespace zyo
