#include "visuals/TextMask.h"

namespace zyo
{
TextMask TextMask::render (juce::Rectangle<int> area, juce::Colour colour, const std::function<void (juce::Graphics&)>& draw)
{
    TextMask mask;
    if (area.isEmpty())
        return mask;

    juce::Image full (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (full);
        g.setOrigin (-area.getPosition());
        g.setColour (colour.withAlpha (1.0f));
        draw (g);
    }

    // Keep only the rows and columns with ink.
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
        return mask;

    const juce::Rectangle<int> ink (left, top, right - left + 1, bottom - top + 1);
    mask.coverage = full.getClippedImage (ink).createCopy();
    mask.bounds = ink + area.getPosition();
    return mask;
}

void TextMask::fill (juce::Graphics& g, juce::Colour colour, juce::Point<int> offset) const
{
    if (isEmpty())
        return;
    g.setColour (colour);
    g.drawImageAt (coverage, bounds.getX() + offset.x, bounds.getY() + offset.y, true);
}
} // namespace zyo
