/*
 * Puts a borrowed explorer into a host component whose drawing goes through a rounded-corner image
 * cache. The explorer is resized to fill the host, and its listener callbacks repaint the host so
 * that the cached picture follows what the explorer does.
 */
#include "browser/IntermediatePresetExplorer.h"

#include "browser/PresetsExplorer.h"
#include "browser/RoundedCornersCachedImage.h"

namespace zyo
{
IntermediatePresetExplorer::IntermediatePresetExplorer (PresetsExplorer& explorer) : hostedExplorer (&explorer)
{
    setOpaque (false);
    addAndMakeVisible (explorer);
    // The component takes ownership of the cached image object, which is why the raw new has no
    // matching delete.
    setCachedComponentImage (new RoundedCornersCachedImage (*this, cornerRadius));
    explorer.addComponentListener (this);
}

IntermediatePresetExplorer::~IntermediatePresetExplorer()
{
    setCachedComponentImage (nullptr);

    if (hostedExplorer != nullptr)
    {
        hostedExplorer->removeComponentListener (this);
        removeChildComponent (hostedExplorer);
    }
}

void IntermediatePresetExplorer::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void IntermediatePresetExplorer::resized()
{
    if (hostedExplorer != nullptr)
        hostedExplorer->setBounds (0, 0, getWidth(), getHeight());

    repaint();
}

void IntermediatePresetExplorer::componentMovedOrResized (juce::Component&, bool, bool) { repaint(); }
void IntermediatePresetExplorer::componentVisibilityChanged (juce::Component&) { repaint(); }
void IntermediatePresetExplorer::componentChildrenChanged (juce::Component&) { repaint(); }
} // namespace zyo
