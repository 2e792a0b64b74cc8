#include "browser/RoundedCornersCachedImage.h"

#include <limits>

namespace zyo
{
namespace
{
int scaledSize (int size, float scale)
{
    const auto scaled = std::ceil ((double) size * (double) scale);
    return scaled >= (double) std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : (int) scaled;
}
} // namespace

RoundedCornersCachedImage::RoundedCornersCachedImage (juce::Component& o, float radius) : owner (o), cornerRadius (radius) {}
RoundedCornersCachedImage::~RoundedCornersCachedImage() = default;

void RoundedCornersCachedImage::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto iw = scaledSize (owner.getWidth(), scale);
    const auto ih = scaledSize (owner.getHeight(), scale);

    if (! image.isValid() || image.getWidth() != iw || image.getHeight() != ih)
        image = juce::Image (juce::Image::ARGB, juce::jmax (iw, 1), juce::jmax (ih, 1), true);

    image.clear (image.getBounds());

    {
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        owner.paintEntireComponent (imageGraphics, true);
    }

    juce::Graphics::ScopedSaveState state (g);
    juce::Path rounded;
    rounded.addRoundedRectangle (0.0f, 0.0f, (float) owner.getWidth(), (float) owner.getHeight(), cornerRadius);
    g.reduceClipRegion (rounded);
    g.setOpacity (1.0f);

    if (! g.isClipEmpty())
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}
} // namespace zyo
