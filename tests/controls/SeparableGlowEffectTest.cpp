/*
 * Checks a glow effect against juce::GlowEffect pixel by pixel, then its alpha blur alone. For the
 * comparison a test shape is drawn, each effect gets its own copy and paints onto an identical
 * canvas, and the two canvases are compared channel by channel. The reference is computed on every
 * run, so no stored image is needed. The second test skips the drawing and reads the result of
 * blurAlpha at chosen distances from a small block.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/SeparableGlowEffect.h"

namespace
{
// A shape with soft edges, a hard corner and a part cut by the image border.
juce::Image sourceShape (int w, int h, juce::Image::PixelFormat format)
{
    juce::Image image (format, w, h, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xc0e04080));
    g.fillEllipse ((float) w * 0.2f, (float) h * 0.25f, (float) w * 0.5f, (float) h * 0.4f);
    g.setColour (juce::Colour (0xff20c0f0));
    g.fillRect (w - 6, 0, 6, h / 2);
    g.drawLine (0.0f, (float) h - 3.0f, (float) w, (float) h * 0.5f, 2.5f);
    return image;
}

juce::Image composite (juce::ImageEffectFilter& effect, const juce::Image& source, float scale, float alpha)
{
    // The canvas is 8 larger each way and the origin moves by 4, so a border of 4 pixels on every
    // side also records what an effect draws outside the source.
    juce::Image canvas (juce::Image::ARGB, source.getWidth() + 8, source.getHeight() + 8, true);
    juce::Graphics g (canvas);
    g.fillAll (juce::Colour (0xff203040));
    g.setOrigin (4, 4);
    // juce::Image handles share their pixels, so without a deep copy an effect that writes into
    // its input would change the source for the next one.
    auto copy = source.createCopy();
    effect.applyEffect (copy, g, scale, alpha);
    return canvas;
}

struct GlowCase
{
    int width, height;
    float radius, scale, alpha;
    juce::Image::PixelFormat format;
};
} // namespace

TEST (SeparableGlowEffect, DrawsWhatTheFrameworkGlowDraws)
{
    const GlowCase cases[] {
        { 80, 80, 6.0f, 1.0f, 1.0f, juce::Image::ARGB },   // a knob's track at 100 %
        { 61, 37, 6.0f, 1.25f, 1.0f, juce::Image::ARGB },  // scaled editor: bigger kernel, same spread
        { 40, 52, 3.0f, 1.0f, 0.6f, juce::Image::ARGB },   // a translucent button with a small glow
        { 9, 7, 6.0f, 1.0f, 1.0f, juce::Image::ARGB },     // smaller than the kernel
        { 50, 40, 6.0f, 1.0f, 1.0f, juce::Image::RGB },    // opaque component: the framework's path
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " r " + juce::String (c.radius));
        const auto colour = juce::Colour (0xff70ff40);
        juce::GlowEffect reference;
        reference.setGlowProperties (c.radius, colour, { 1, -1 });
        zyo::SeparableGlowEffect fast;
        fast.setGlowProperties (c.radius, colour, { 1, -1 });

        const auto source = sourceShape (c.width, c.height, c.format);
        const auto expected = composite (reference, source, c.scale, c.alpha);
        const auto actual = composite (fast, source, c.scale, c.alpha);

        int worst = 0, glowing = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
            {
                const auto e = expected.getPixelAt (x, y), a = actual.getPixelAt (x, y);
                worst = juce::jmax (worst, std::abs (e.getRed() - a.getRed()), std::abs (e.getGreen() - a.getGreen()),
                                    std::abs (e.getBlue() - a.getBlue()));
                worst = juce::jmax (worst, std::abs (e.getAlpha() - a.getAlpha()));
                // The background's green is 0x40, so a canvas left at its background counts no
                // pixel here.
                if (e.getGreen() > 0x50)
                    ++glowing;
            }
        EXPECT_LE (worst, 1);
        EXPECT_GT (glowing, 0) << "the glow colour must show somewhere";
    }
}

TEST (SeparableGlowEffect, BlurredAlphaSpreadsBeyondTheShapeAndKeepsItsCentre)
{
    juce::Image dot (juce::Image::ARGB, 41, 41, true);
    {
        juce::Graphics g (dot);
        g.setColour (juce::Colours::white);
        g.fillRect (18, 18, 5, 5);
    }
    zyo::SeparableGlowEffect glow;
    glow.setGlowProperties (6.0f, juce::Colours::red);
    const auto blurred = glow.blurAlpha (dot, 1.0f);

    // Gain 6 over a 5 x 5 block saturates the centre; the halo fades out within the kernel.
    EXPECT_EQ (blurred.getPixelAt (20, 20).getAlpha(), 0xff);
    EXPECT_GT (blurred.getPixelAt (20, 27).getAlpha(), 0);
    // The block covers rows 18 to 22: row 24 is 2 past it, row 27 is 5 past and row 35 is 13 past,
    // so alpha must fall with distance and reach zero.
    EXPECT_LT (blurred.getPixelAt (20, 27).getAlpha(), blurred.getPixelAt (20, 24).getAlpha());
    EXPECT_EQ (blurred.getPixelAt (20, 35).getAlpha(), 0);
    EXPECT_EQ (blurred.getPixelAt (2, 2).getAlpha(), 0);
}
