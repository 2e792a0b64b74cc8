#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zyo
{
// Colour text of bank files and metadata files: "#RRGGBB", "RRGGBB" or
// "AARRGGBB"; hexadecimal digits only, anything else skipped. Empty text and
// text without digits give a transparent colour.
juce::Colour parseColourString (const juce::String& text);

// A stable colour for a name without a colour of its own: hue from the name's
// hash, saturation 0.55..0.79, brightness 0.50..0.74.
juce::Colour colourFromNameHash (const juce::String& name);

// The browser's shades: per channel, alpha kept, truncated.
// brighter(a): 255 - (255 - c) / (1 + a).
juce::Colour brighterShade (juce::Colour colour, float amount);
} // namespace zyo
