#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "services/ZYOSingleton.h"
#include "support/MessageLoop.h"
#include "visuals/ViewTheme.h"
#include "visuals/support/ScreenGrab.h"

namespace zyo::test
{
// Colours the views are given in the tests (as a theme would through their look-and-feel).
struct ViewColours
{
    juce::Colour graph { 0xff40e0a0 };
    juce::Colour graphBackground { 0xff102030 };
    juce::Colour xAxis { 0xff8080ff };
    juce::Colour panel { 0xff506070 };
    juce::Colour track { 0xffffc040 };

    void applyTo (juce::Component& view) const
    {
        view.setColour (ThemeColourIds::graphColour, graph);
        view.setColour (ThemeColourIds::graphBackground, graphBackground);
        view.setColour (ThemeColourIds::graphXAxis, xAxis);
        view.setColour (juce::ResizableWindow::backgroundColourId, panel);
        view.setColour (juce::Slider::trackColourId, track);
    }
};

inline ConfigFile& settingsRecord()
{
    return ZYOSingleton::getInstance()->config;
}

// Paints a component (and its children) into an image, as the software path shows it.
inline juce::Image paintToImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Waits until the screen area of a component satisfies a check on its grabbed image.
template <typename Check>
bool waitForScreen (const juce::Component& component, Check&& check, int timeoutMs = 10000)
{
    return pumpMessagesUntil (
        [&]
        {
            const auto image = grabScreenArea (component);
            return image.isValid() && check (image);
        },
        timeoutMs);
}

// True when the image holds a pixel close to the colour inside the area.
inline bool hasColourIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursClose (image.getPixelAt (x, y), colour, tolerance))
                return true;
    return false;
}
} // namespace zyo::test
