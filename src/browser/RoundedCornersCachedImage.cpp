/*
 * Keeps an offscreen picture of the owner at physical pixel resolution. A repaint request sets the
 * stale flag through markStale, and the next paint redraws the picture before showing it; other
 * paints only copy it through the rounded clip.
 */
#include "browser/RoundedCornersCachedImage.h"

#include <limits>

namespace zyo
{
namespace
{
int scaledSize (int size, float scale)
{
    // Rounds up so a partly covered last pixel has room: 101 at scale 1.5 gives 152.
    const auto scaled = std::ceil ((double) size * (double) scale);
    return scaled >= (double) std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : (int) scaled;
}
} // namespace

RoundedCornersCachedImage::RoundedCornersCachedImage (juce::Component& o, float radius) : owner (o), cornerRadius (radius) {}
RoundedCornersCachedImage::~RoundedCornersCachedImage() = default;

bool RoundedCornersCachedImage::markStale()
{
    if (drawing)
        return false;

    stale = true;
    return true;
}

void RoundedCornersCachedImage::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto iw = juce::jmax (scaledSize (owner.getWidth(), scale), 1);
    const auto ih = juce::jmax (scaledSize (owner.getHeight(), scale), 1);

    // The scale is compared as well because different scales can round to one size: a width of 10
    // gives 11 at both 1.01 and 1.05.
    if (! image.isValid() || image.getWidth() != iw || image.getHeight() != ih || scale != drawnScale)
    {
        image = juce::Image (juce::Image::ARGB, iw, ih, true);
        stale = true;
    }

    if (stale)
    {
        const juce::ScopedValueSetter<bool> drawingNow (drawing, true);
        stale = false;
        // The owner may be see-through in places, where the previous drawing would otherwise
        // remain.
        image.clear (image.getBounds());
        drawnScale = scale;

        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        // The flag leaves the owner's own alpha out of the stored image.
        owner.paintEntireComponent (imageGraphics, true);
    }

    juce::Graphics::ScopedSaveState state (g);
    juce::Path rounded;
    rounded.addRoundedRectangle (0.0f, 0.0f, (float) owner.getWidth(), (float) owner.getHeight(), cornerRadius);
    g.reduceClipRegion (rounded);
    g.setOpacity (1.0f);

    // The image is in physical pixels, so the inverse scale brings it back to the owner's size.
    if (! g.isClipEmpty())
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}
} // namespace zyo
