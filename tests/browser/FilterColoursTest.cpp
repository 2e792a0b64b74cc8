/*
 * Pins down three colour helpers with fixed inputs: reading a colour from text, deriving one from
 * a name and lightening one. None of them needs a component or a theme.
 */
#include <gtest/gtest.h>

#include "browser/FilterColours.h"

using namespace zyo;

TEST (FilterColours, ColourTextReadsAsArgb)
{
    // Six characters left after trimming and dropping the # get full alpha, so #2040FF becomes
    // ff2040ff. Other lengths are read as they stand.
    const struct { const char* text; juce::uint32 argb; } cases[] {
        { "", 0x00000000 },
        { "#2040FF", 0xff2040ff },
        { "  2040ff \t", 0xff2040ff },
        { "80112233", 0x80112233 },
        { "#abc", 0x00000abc },          // three digits: alpha 0
        { "red", 0x000000ed },           // only e and d are digits
        { "#12-34:56", 0x00123456 },     // eight characters: no alpha added, then non-digits skipped
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseColourString (c.text).getARGB(), c.argb) << c.text;
}

TEST (FilterColours, NameHashGivesStableOpaqueColours)
{
    // An exact value: any change to the hash would recolour the names that rely on it.
    EXPECT_EQ (colourFromNameHash ("abc").getARGB(), 0xff394182u);

    for (const auto* name : { "Ladder", "Polyvoks", "", "\xe7\x99\xba" })
    {
        const auto colour = colourFromNameHash (juce::CharPointer_UTF8 (name));
        EXPECT_EQ (colour.getAlpha(), 255);
        EXPECT_GE (colour.getSaturation(), 0.54f);
        EXPECT_LE (colour.getSaturation(), 0.80f);
        EXPECT_GE (colour.getBrightness(), 0.49f);
        EXPECT_LE (colour.getBrightness(), 0.75f);
    }
}

TEST (FilterColours, BrighterShadeLiftsEachChannelAndKeepsAlpha)
{
    const auto grey = brighterShade (juce::Colour (0x80808080), 0.15f);
    EXPECT_EQ (grey.getARGB(), 0x80909090u);   // 255 - 127 / 1.15 = 144.6, truncated
    // 255 - 255 / 1.15 = 33.3, truncated to 33. White has no distance left to shrink and stays as
    // it is.
    EXPECT_EQ (brighterShade (juce::Colour (0xff000000), 0.15f).getRed(), 33);
    EXPECT_EQ (brighterShade (juce::Colours::white, 0.15f), juce::Colours::white);
}
