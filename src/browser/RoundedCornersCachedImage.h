#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// Draws its owner, children included, into an offscreen image and shows that
// image through a rounded clip, so children cannot paint over the corners.
class RoundedCornersCachedImage : public juce::CachedComponentImage
{
public:
    RoundedCornersCachedImage (juce::Component& owner, float cornerRadius);
    ~RoundedCornersCachedImage() override;

    void paint (juce::Graphics&) override;
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override { image = {}; }

    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Component& owner;
    juce::Image image;
    float cornerRadius;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedCornersCachedImage)
};
} // namespace zyo
