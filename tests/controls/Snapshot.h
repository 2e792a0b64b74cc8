#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/Screenshot.h"

namespace zyo::test
{
// The component painted with its children and effects into an opaque image on a background.
inline juce::Image paintToImage (juce::Component& component, juce::Colour background = juce::Colour (0xff202020))
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

// Images side by side, for one screenshot of several controls.
inline juce::Image besideEachOther (const std::vector<juce::Image>& images)
{
    int width = 0, height = 0;
    for (const auto& image : images)
    {
        width += image.getWidth();
        height = juce::jmax (height, image.getHeight());
    }
    juce::Image row (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (row);
    int x = 0;
    for (const auto& image : images)
    {
        g.drawImageAt (image, x, 0);
        x += image.getWidth();
    }
    return row;
}

// How far apart two colours are, channel by channel (the largest difference).
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}
} // namespace zyo::test
