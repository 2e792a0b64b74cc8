#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// Draws its owner, children included, into an offscreen image and shows that
// image through a rounded clip, so children cannot paint over the corners. The
// image is drawn again only after something in the owner asked for a repaint.
class RoundedCornersCachedImage : public juce::CachedComponentImage
{
public:
    RoundedCornersCachedImage (juce::Component& owner, float cornerRadius);
    ~RoundedCornersCachedImage() override;

    void paint (juce::Graphics&) override;
    bool invalidateAll() override { return markStale(); }
    bool invalidate (const juce::Rectangle<int>&) override { return markStale(); }
    void releaseResources() override { image = {}; }

    const juce::Image& getImage() const noexcept { return image; }

private:
    // A repaint asked for while the image is being drawn is already in it: passing it on
    // would draw the whole owner again on the next frame, and again, without end.
    bool markStale();

    juce::Component& owner;
    juce::Image image;
    float cornerRadius;
    float drawnScale = 0.0f;
    bool stale = true;
    bool drawing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedCornersCachedImage)
};
} // namespace zyo
