#include "visuals/TextMask.h"

namespace zyo
{
namespace
{
// The drawing in a single-channel image of the area's size, cut down to the rows and columns
// with ink; `ink` receives where that part sits in the area (empty without ink).
juce::Image renderTrimmed (juce::Rectangle<int> area, juce::Colour colour, bool upsideDown,
                           const std::function<void (juce::Graphics&)>& draw, juce::Rectangle<int>& ink)
{
    juce::Image full (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (full);
        if (upsideDown)
            g.addTransform (juce::AffineTransform::verticalFlip ((float) area.getHeight()));
        g.setOrigin (-area.getPosition());
        g.setColour (colour.withAlpha (1.0f));
        draw (g);
    }

    int left = area.getWidth(), right = -1, top = area.getHeight(), bottom = -1;
    {
        const juce::Image::BitmapData pixels (full, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* line = pixels.getLinePointer (y);
            for (int x = 0; x < pixels.width; ++x)
                if (line[x * pixels.pixelStride] != 0)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        }
    }
    if (right < 0)
    {
        ink = {};
        return {};
    }
    ink = { left, top, right - left + 1, bottom - top + 1 };
    return full.getClippedImage (ink).createCopy();
}
} // namespace

TextMask TextMask::render (juce::Rectangle<int> area, juce::Colour colour, const std::function<void (juce::Graphics&)>& draw)
{
    TextMask mask;
    if (area.isEmpty())
        return mask;

    juce::Rectangle<int> ink;
    mask.coverage = renderTrimmed (area, colour, false, draw, ink);
    if (! mask.coverage.isValid())
        return mask;
    mask.bounds = ink + area.getPosition();

    // Drawn through a flip the framework outlines each glyph instead of using its glyph cache,
    // which draws light text a little thinner: the upside-down copy is drawn the same way.
    mask.area = area;
    mask.flipped = renderTrimmed (area, colour, true, draw, mask.flippedInk);
    return mask;
}

void TextMask::fill (juce::Graphics& g, juce::Colour colour, juce::Point<int> offset, int flipHeight) const
{
    if (isEmpty())
        return;
    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (colour);
    if (flipHeight <= 0)
    {
        g.drawImageAt (coverage, bounds.getX() + offset.x, bounds.getY() + offset.y, true);
        return;
    }
    if (! flipped.isValid())
        return;
    // Flipping once more leaves a plain translation; the area's bottom row lands on top.
    g.addTransform (juce::AffineTransform::verticalFlip ((float) flipHeight));
    g.drawImageAt (flipped, area.getX() + offset.x + flippedInk.getX(),
                   flipHeight - (area.getBottom() + offset.y) + flippedInk.getY(), true);
}
} // namespace zyo
