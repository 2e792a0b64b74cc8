#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// The panels' background: the component's CustomLookAndFeel gradient scaled to its size (when it
// has one), else the look-and-feel's ResizableWindow::backgroundColourId; then a 1-pixel
// moduleBorderColor line down the left and the right edge.
void paintThemedBackground (juce::Graphics& g, juce::Component& component);

} // namespace zyo
