#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// What the preset browser takes from the theme system and the application
// singleton, in one place.

// The singleton's look-and-feels; null when the singleton holds none.
juce::LookAndFeel* presetExplorerLookAndFeel();
juce::LookAndFeel* presetManagerUILookAndFeel();
juce::LookAndFeel* defaultLookAndFeel();

// True when protected presets may be edited in the details boxes.
bool godModeEnabled();

// A colour id of a look-and-feel; opaque black when it does not hold the id.
juce::Colour lookAndFeelColour (juce::LookAndFeel& lookAndFeel, int colourId);
juce::Colour lookAndFeelColour (const juce::Component& component, int colourId);

// The table header's text colour of a look-and-feel; black or white instead when
// that colour would vanish on the header's background.
juce::Colour readableHeaderTextColour (juce::LookAndFeel& lookAndFeel);

// The browser's text font: the default typeface at this height, falling back to
// a family with Japanese glyphs for the characters it lacks.
juce::Font browserFont (float height, int styleFlags = juce::Font::plain);

// Draws the theme's funnel icon when the look-and-feel is one of the theme's;
// draws nothing otherwise.
void drawThemedFilterIcon (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, float top, float width, float height,
                           juce::Colour colour);

// The padlock of the details boxes or of the table's lock cells, from the
// default look-and-feel's caches, rendered again when the size differs.
enum class PadlockUse { detailsBox, tableCell };
juce::Image padlockImage (PadlockUse use, int width, int height);
} // namespace zyo
