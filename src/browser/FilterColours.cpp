/*
 * Supplies filter colours in three ways: read from text, derived from a name's hash, or lightened
 * from another colour.
 */
#include "browser/FilterColours.h"

namespace zyo
{
juce::Colour parseColourString (const juce::String& text)
{
    if (text.isEmpty())
        return juce::Colour (0x00000000u);

    auto hex = text.trim();

    if (hex.startsWithChar ('#'))
        hex = hex.substring (1);

    // Six digits lack alpha, so an opaque one is prefixed; eight digits keep their own.
    if (hex.length() == 6)
        hex = "FF" + hex;

    juce::uint32 argb = 0;

    for (auto p = hex.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);

        if (digit >= 0)
            argb = (argb << 4) + (juce::uint32) digit;
    }

    return juce::Colour (argb);
}

juce::Colour colourFromNameHash (const juce::String& name)
{
    // Unsigned, so the remainders below cannot go negative. A hash of 1000 gives hue 280 / 360,
    // saturation 0.58 and brightness 0.50.
    const auto h = (juce::uint32) name.hashCode();
    const auto hue = (float) (h % 360u) / 360.0f;
    const auto saturation = 0.55f + (float) ((h / 256u) % 25u) * 0.01f;
    const auto brightness = 0.5f + (float) ((h / 65536u) % 25u) * 0.01f;
    return juce::Colour (hue, saturation, brightness, (juce::uint8) 255);
}

juce::Colour brighterShade (juce::Colour colour, float amount)
{
    // With amount 0.15, 100 becomes 255 - 155 / 1.15 = 120.2, cut to 120; 255 stays 255.
    const auto lift = [amount] (juce::uint8 c)
    { return (juce::uint8) (255.0f - (float) (255 - c) / (1.0f + amount)); };

    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}
} // namespace zyo
