#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// What the preset browser takes from the theme system and the application
// singleton, in one place.
namespace BrowserColourIds
{
enum : int
{
    buttonNormal = 5464,
    buttonOver = 5465,
    buttonPressed = 5466,
    buttonInactive = 5467,
    listBoxCellBackground = 5479,
    selectedRowColourId = 5483,
    presetButtonBackground = 5484
};
}

// The singleton's look-and-feels; null when the singleton holds none.
juce::LookAndFeel* presetExplorerLookAndFeel();
juce::LookAndFeel* presetManagerUILookAndFeel();
juce::LookAndFeel* defaultLookAndFeel();

// True when protected presets may be edited in the details boxes.
bool godModeEnabled();

// A colour id of a look-and-feel; opaque black when it does not hold the id.
juce::Colour lookAndFeelColour (juce::LookAndFeel& lookAndFeel, int colourId);
juce::Colour lookAndFeelColour (const juce::Component& component, int colourId);

// The browser's text font: the default typeface at this height, falling back to
// a family with Japanese glyphs for the names that need one.
juce::Font browserFont (float height, int styleFlags = juce::Font::plain);

// Draws the theme's funnel icon when the look-and-feel is one of the theme's;
// draws nothing otherwise.
void drawThemedFilterIcon (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, float top, float width, float height,
                           juce::Colour colour);

// The padlock image of the details boxes (cache 0) or the lock cells (cache 1),
// rendered again when the size differs; empty without the theme's padlock.
juce::Image padlockImage (int cacheIndex, int width, int height);

// The themed background of a panel.
void paintBrowserBackground (juce::Graphics& g, juce::Component& component);
} // namespace zyo
