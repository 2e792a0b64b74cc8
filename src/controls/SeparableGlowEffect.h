#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace zyo
{
// Draws the same glow as juce::GlowEffect (its Gaussian kernel, size and gain, the colour filled
// through the blurred alpha, then the image on top) but blurs only the alpha channel, in two
// one-dimensional passes. The framework's blur runs a full two-dimensional kernel over all four
// channels on every repaint, which made live knobs the editor's largest idle cost.
class SeparableGlowEffect : public juce::ImageEffectFilter
{
public:
    SeparableGlowEffect() = default;

    void setGlowProperties (float newRadius, juce::Colour newColour, juce::Point<int> newOffset = {});

    void applyEffect (juce::Image& sourceImage, juce::Graphics& destContext, float scaleFactor, float alpha) override;

    // The blurred alpha of an ARGB image as a single-channel image: what the framework's kernel
    // gives in the alpha channel, to within rounding.
    juce::Image blurAlpha (const juce::Image& source, float scaleFactor);

private:
    void prepareKernel (int size);

    float radius = 2.0f;
    juce::Colour colour { juce::Colours::white };
    juce::Point<int> offset;

    std::vector<float> kernel;
    int kernelSize = -1;
    float kernelRadius = 0.0f;
    std::vector<float> rows;
    juce::GlowEffect framework;  // for images without an alpha channel

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeparableGlowEffect)
};
} // namespace zyo
