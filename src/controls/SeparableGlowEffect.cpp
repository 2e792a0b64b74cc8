/*
 * Draws a coloured glow behind an image by blurring its alpha channel in a horizontal and then a
 * vertical pass. applyEffect() is the entry point: it has blurAlpha() build the mask, fills that
 * with the glow colour and draws the image over it. The kernel and the row buffer are members kept
 * between calls, so one instance must not be used by two threads at once.
 */
#include "controls/SeparableGlowEffect.h"

#include <cmath>

namespace zyo
{
void SeparableGlowEffect::setGlowProperties (float newRadius, juce::Colour newColour, juce::Point<int> newOffset)
{
    radius = newRadius;
    colour = newColour;
    offset = newOffset;
    // Kept in step because applyEffect() hands images that are not ARGB to it.
    framework.setGlowProperties (newRadius, newColour, newOffset);
}

void SeparableGlowEffect::prepareKernel (int size)
{
    // The weights depend only on size and radius, so they are reused until either changes.
    if (size == kernelSize && ! (radius < kernelRadius || radius > kernelRadius))
        return;

    // exp(-(x² + y²) / 2r²) is the product of its rows and columns, normalised to a sum of 1 and
    // scaled by the radius as the framework's glow does.
    kernel.assign ((size_t) juce::jmax (0, size), 0.0f);
    const auto factor = -1.0 / (radius * radius * 2.0);
    // For radius 2 and size 4 the centre is 2, c runs from -2 to 1 and the weights come to about
    // 0.18, 0.26, 0.30 and 0.26.
    const auto centre = size >> 1;
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
    {
        const auto c = i - centre;
        kernel[(size_t) i] = (float) std::exp (factor * c * c);
        sum += kernel[(size_t) i];
    }
    for (auto& k : kernel)
        k = (float) (k / sum);

    kernelSize = size;
    kernelRadius = radius;
}

juce::Image SeparableGlowEffect::blurAlpha (const juce::Image& source, float scaleFactor)
{
    const auto w = source.getWidth(), h = source.getHeight();
    juce::Image blurred (juce::Image::SingleChannel, juce::jmax (1, w), juce::jmax (1, h), true);
    const auto size = juce::roundToInt (radius * scaleFactor * 2.0f);
    if (size <= 0 || w <= 0 || h <= 0)
        return blurred;

    prepareKernel (size);
    const auto half = size >> 1;

    // Horizontal pass into floats, zero outside the image.
    rows.assign ((size_t) w * (size_t) h, 0.0f);
    {
        const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
        {
            const auto* line = src.getLinePointer (y);
            auto* out = rows.data() + (size_t) y * (size_t) w;
            for (int x = 0; x < w; ++x)
            {
                // Clamping keeps the kernel index within 0 to size - 1. At x = 0 with size 4 only
                // sx 0 and 1 are read, with weights 2 and 3.
                const auto from = juce::jmax (0, x - half), to = juce::jmin (w, x - half + size);
                float sum = 0.0f;
                // Pixels are read as PixelARGB, so the source must be an ARGB image.
                for (int sx = from; sx < to; ++sx)
                    sum += kernel[(size_t) (sx - x + half)] * (float) reinterpret_cast<const juce::PixelARGB*> (line + sx * src.pixelStride)->getAlpha();
                out[x] = sum;
            }
        }
    }

    // Vertical pass with the overall gain, rounded and clipped as the framework does.
    const juce::Image::BitmapData dest (blurred, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        auto* out = dest.getLinePointer (y);
        const auto from = juce::jmax (0, y - half), to = juce::jmin (h, y - half + size);
        for (int x = 0; x < w; ++x)
        {
            float sum = 0.0f;
            for (int sy = from; sy < to; ++sy)
                sum += kernel[(size_t) (sy - y + half)] * rows[(size_t) sy * (size_t) w + (size_t) x];
            // The gain is applied once, after both passes. With radius 2 an even alpha of 100
            // becomes 200, and 200 clips to 255.
            out[x * dest.pixelStride] = (juce::uint8) juce::jlimit (0, 0xff, juce::roundToInt (sum * radius));
        }
    }
    return blurred;
}

void SeparableGlowEffect::applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha)
{
    if (image.getFormat() != juce::Image::ARGB)
    {
        framework.applyEffect (image, g, scaleFactor, alpha);
        return;
    }

    const auto blurred = blurAlpha (image, scaleFactor);
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.drawImageAt (blurred, offset.x, offset.y, true);

    // Replaces the glow colour's opacity, which would otherwise also fade the image.
    g.setOpacity (alpha);
    g.drawImageAt (image, offset.x, offset.y, false);
}
} // namespace zyo
