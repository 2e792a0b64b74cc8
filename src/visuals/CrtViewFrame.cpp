/*
 * Takes a snapshot of a component's background colours and its vertical place in its parent, as
 * plain values that no longer depend on the component.
 */
#include "visuals/CrtViewFrame.h"

#include "visuals/ViewTheme.h"

namespace zyo
{
CrtViewFrame CrtViewFrame::fromView (const juce::Component& view)
{
    CrtViewFrame frame;
    frame.background = view.findColour (juce::ResizableWindow::backgroundColourId);
    // Both ends start as the solid colour, so they hold usable values when no gradient is found.
    frame.gradientColour1 = frame.background;
    frame.gradientColour2 = frame.background;

    if (const auto gradient = viewtheme::backgroundGradient (view))
    {
        frame.gradientColour1 = gradient->first;
        frame.gradientColour2 = gradient->second;
        frame.hasGradient = true;
    }

    // Top edge in the parent, after the view's own transform when it has one.
    const auto bounds = view.getBoundsInParent();
    frame.componentHeight = (float) view.getHeight();

    if (auto* parent = view.getParentComponent())
    {
        frame.componentYPos = (float) bounds.getY();
        frame.parentHeight = (float) parent->getHeight();
    }
    else
    {
        // A view without a parent counts as its own, so a gradient spans exactly its height.
        frame.componentYPos = 0.0f;
        frame.parentHeight = (float) view.getHeight();
    }

    return frame;
}
} // namespace zyo
