/*
 * Draws one run of dots twice into equal ARGB images, once from a pixel colour and once from an
 * ink built from that colour, then requires the two pictures to match pixel for pixel, for opaque,
 * translucent and fully clear colours over backgrounds of the same three kinds.
 */
#include <gtest/gtest.h>

#include "visuals/DotStamper.h"

namespace zyo
{
namespace
{
// Stamping with a prepared ink must give exactly what blending the colour per pixel gives.
TEST (DotStamper, InkBlendsAsTheColourDoes)
{
    const juce::Colour colours[] = { juce::Colour (0x4d40e0a0), juce::Colour (0xffffffff), juce::Colour (0x01ff0000),
                                     juce::Colour (0x80123456), juce::Colour (0x00000000) };
    const juce::Colour backgrounds[] = { juce::Colour (0xff102030), juce::Colour (0x40ffffff), juce::Colour (0x00000000) };

    for (auto colour : colours)
    {
        for (auto background : backgrounds)
        {
            // Built uncleared (the false), so both need the clear calls below before a comparison
            // means anything.
            juce::Image perPixel (juce::Image::ARGB, 40, 30, false), inked (juce::Image::ARGB, 40, 30, false);
            perPixel.clear (perPixel.getBounds(), background);
            inked.clear (inked.getBounds(), background);
            const DotStamper::Ink ink (colour.getPixelARGB());
            {
                // The block ends both pixel mappings before getPixelAt reads the images back.
                const juce::Image::BitmapData a (perPixel, juce::Image::BitmapData::readWrite);
                const juce::Image::BitmapData b (inked, juce::Image::BitmapData::readWrite);
                // Overlapping dots of several sizes and quarter offsets, one past the corner.
                for (int i = 0; i < 30; ++i)
                {
                    // The last dot, i = 29, has x = 36.73, y = 24.97 and d = 12.14, so it crosses
                    // the right and bottom edges of the 40 by 30 images and exercises clipping.
                    const auto x = -3.0f + 1.37f * (float) i, y = -2.0f + 0.93f * (float) i, d = 0.25f + 0.41f * (float) i;
                    DotStamper::get().stamp (a, x, y, d, colour.getPixelARGB());
                    DotStamper::get().stamp (b, x, y, d, ink);
                }
            }
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ (perPixel.getPixelAt (x, y), inked.getPixelAt (x, y))
                        << colour.toString() << " on " << background.toString() << " at " << x << ", " << y;
        }
    }
}
} // namespace
} // namespace zyo
