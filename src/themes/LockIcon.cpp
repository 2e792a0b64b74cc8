/*
 * Draws a padlock into an image of the requested size, scaled from width and height apart from a
 * few fixed pixel margins. The shackle comes first, then the body over its lower ends, then the
 * keyhole on top, so the drawing order matters. A lockStyle of 0 gives gradients, other values
 * flat colours.
 */
#include "themes/CustomLookAndFeel.h"

#include <cmath>

namespace zyo
{
void createLockIconImage (int width, int height, int lockStyle, juce::Image& target)
{
    if (width <= 0 || height <= 0)
    {
        target = {};
        return;
    }

    target = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (target);

    const auto w = (float) width;
    const auto h = (float) height;
    const bool flat = lockStyle != 0;

    juce::Path shackle;
    shackle.startNewSubPath (w / 4.0f, h / 2.0f);

    if (w / 4.0f > 0.0f)
    {
        const auto radius = w / 4.0f;
        // The added tenth of the width plus one pixel keeps the outer stroke inside the image: at
        // width 20 the arc's top lies at y = 8 - 5 = 3, and the stroke, 5 wide, reaches up to 0.5.
        const auto centreY = w / 4.0f + w / 10.0f + 1.0f;

        for (float a = -juce::MathConstants<float>::halfPi; a < juce::MathConstants<float>::halfPi; a += 0.05f)
            shackle.lineTo (w / 2.0f + radius * std::sin (a), centreY - radius * std::cos (a));

        // Steps of 0.05 stop short of the half circle's end, so its last point is added exactly.
        shackle.lineTo (3.0f * w / 4.0f, centreY);
    }

    shackle.lineTo (3.0f * w / 4.0f, h / 2.0f);

    g.setColour (flat ? juce::Colours::black : juce::Colours::darkgrey.darker (0.4f));
    g.strokePath (shackle, juce::PathStrokeType (w * 0.2f + 1.0f));

    // Two pixels narrower on the same path, which leaves a one-pixel outline on each side; up to
    // width 5 nothing would remain.
    if (w * 0.2f - 1.0f > 0.0f)
    {
        if (flat)
            g.setColour (juce::Colour (0xFFE5E7E9));
        else
            g.setGradientFill (juce::ColourGradient (juce::Colours::lightgrey.darker (0.4f), w / 4.0f, 0.0f,
                                                     juce::Colours::lightgrey.brighter (0.4f), 3.0f * w / 4.0f, 0.42f * h, false));
        g.strokePath (shackle, juce::PathStrokeType (w * 0.2f - 1.0f));
    }

    const juce::Rectangle<float> body (1.0f, 0.42f * h, w - 2.0f, 0.58f * h - 2.0f);

    if (flat)
        g.setColour (juce::Colour (0xFFE5E7E9));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colours::gold.darker (0.4f), 0.0f, 0.42f * h,
                                                 juce::Colours::gold.brighter (0.4f), w, h, false));
    g.fillRoundedRectangle (body, 3.0f);

    g.setColour (flat ? juce::Colours::black : juce::Colours::darkgrey);
    g.drawRoundedRectangle (body, 3.0f, 1.0f);

    g.setColour (juce::Colours::darkgrey.darker (flat ? 0.6f : 0.2f));
    g.fillEllipse (0.375f * w, 0.52f * h, w / 4.0f, w / 4.0f);

    juce::Path keyway;
    keyway.startNewSubPath (w / 2.0f, 0.62f * h);
    keyway.lineTo (w / 2.0f, 0.75f * h);
    g.strokePath (keyway, juce::PathStrokeType (w / 8.0f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
}

} // namespace zyo
