#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// An alert window's box as LookAndFeel_V4 draws it, but with its icon inside the box, in the
// column the window keeps free left of the title and message. The framework's own draws a large
// icon from beyond the top-left corner, clipped by the edge and running under the title.
struct AlertBoxPainting
{
    // A look-and-feel's drawAlertBox.
    static void draw (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::AlertWindow& alert, juce::TextLayout& textLayout);
};
} // namespace zyo
