#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "themes/ThemeIds.h"

#include <optional>

namespace zyo::viewtheme
{
// The colour with its alpha set from a proportion: 0 at or below 0, 255 at or above 1, otherwise
// the nearest byte (JUCE's own withAlpha truncates).
juce::Colour withAlpha (juce::Colour colour, float alpha) noexcept;

// The two stops of the view's themed background gradient, when its look-and-feel is a themed
// one that holds a gradient and has it switched on.
std::optional<std::pair<juce::Colour, juce::Colour>> backgroundGradient (const juce::Component& view);

// The current theme's colour ramp for the noise texture pad (empty without a theme).
juce::Array<juce::Colour> texturePadColours();

// Font for a family name, through the program's resolver (a family that is not installed draws
// nothing in JUCE 7).
juce::Font font (const juce::String& family, float height, int styleFlags = juce::Font::plain);

// The default typeface at a height.
juce::Font defaultFont (float height);

// Message thread: makes Japanese and Greek text draw (CJK glyphs from the fallback face).
void prepareFonts();
} // namespace zyo::viewtheme
