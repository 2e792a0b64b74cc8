/*
 * Turns display samples into a cloud of fading dots, and the formula text into a mask that can be
 * filled again later. For the trace, drawTrace walks the ring once per frame and gets each dot's
 * opacity from dotAlpha and its place from dotCorner, then leaves the blending to DotStamper. The
 * functions keep no state; what they need arrives in the LissajousStyle.
 */
#include "visuals/LissajousTrace.h"

#include "common/ModuleTexts.h"
#include "services/ZYOSingleton.h"
#include "visuals/DotStamper.h"
#include "visuals/ViewTheme.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr float kLightening = 0.71428573f;  // keeps 5/7 of the distance to white
constexpr float kFadePower = 0.6f;
constexpr float kAlphaGain = 1.5f;
constexpr float kMaxAlpha = 0.9f;
constexpr float kFormulaHeight = 16.0f;
} // namespace

LissajousStyle LissajousStyle::fromView (const juce::Component& view)
{
    LissajousStyle style;
    style.graphColour = view.findColour (ThemeColourIds::graphColour);
    style.graphBackground = view.findColour (ThemeColourIds::graphBackground);
    style.formulaColour = view.findColour (juce::Slider::trackColourId);
    // Without the singleton the struct's own defaults stand, 1000 dots and alpha 0.3.
    if (auto* singleton = ZYOSingleton::getInstance())
    {
        style.arraySize = singleton->config.chaosGraphArraySize;
        style.alpha = singleton->config.chaosGraphAlpha;
    }
    return style;
}

juce::Colour LissajousTrace::traceColour (juce::Colour c) noexcept
{
    // The cast cuts off the fraction: 0 becomes 72, 200 becomes 215, and 255 stays.
    auto lighten = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * kLightening); };
    return juce::Colour (lighten (c.getRed()), lighten (c.getGreen()), lighten (c.getBlue()));
}

float LissajousTrace::dotAlpha (int i, int n, float alphaSetting, float intensity) noexcept
{
    const auto a = juce::jmin (kAlphaGain * alphaSetting, kMaxAlpha);
    // n must not be zero. Halfway through, 0.5^0.6 is about 0.66; with alpha 0.3 and intensity 1
    // the dot gets 0.66 x 0.45, about 0.3.
    const auto f = std::pow ((float) i / (float) n, kFadePower);
    return juce::jmin (1.0f, f * a * intensity);
}

juce::Point<float> LissajousTrace::dotCorner (const DisplaySample& s, float w, float h) noexcept
{
    // For w = 200, s[0] of -0.5, 0 and 0.5 give 10, 99.1 and 188.2.
    return { kMargin * w + juce::jlimit (0.0f, 1.0f, s[0] + 0.5f) * ((1.0f - 2.0f * kMargin) * w - 1.8f),
             kMargin * h + juce::jlimit (0.0f, 1.0f, s[1] + 0.5f) * ((1.0f - 2.0f * kMargin) * h - 1.8f) };
}

void LissajousTrace::drawTrace (juce::Image& picture, const DisplayRing* ring, const LissajousStyle& style)
{
    const auto n = style.arraySize;
    if (n <= 0 || ring == nullptr || ring->size() == 0)
        return;

    const auto colour = traceColour (style.graphColour);
    const auto capacity = ring->size();
    const auto w = (float) picture.getWidth(), h = (float) picture.getHeight();
    // Opened for reading too, because blending needs the pixels already there. No Graphics may be
    // drawing on the picture meanwhile.
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    const auto& stamper = DotStamper::get();
    // The audio thread moves the write index, so it is read once and held within the ring. From
    // index 2 in a ring of 4, the walk goes 2, 3, 0, 1.
    auto cursor = juce::jlimit (0, capacity - 1, ring->getWriteIndex());

    // Oldest first, so the newest dots land on top.
    for (int i = 0; i < n; ++i)
    {
        const auto& s = (*ring)[cursor];
        cursor = cursor + 1 < capacity ? cursor + 1 : 0;

        const auto dot = viewtheme::withAlpha (colour, dotAlpha (i, n, style.alpha, s[2]));
        // The first dot always ends here, as dotAlpha is 0 for i = 0.
        if (dot.getAlpha() == 0)
            continue;
        const auto corner = dotCorner (s, w, h);
        stamper.stamp (pixels, corner.x, corner.y, kDotSize, dot.getPixelARGB());
    }
}

TextMask LissajousTrace::renderFormula (int w, int h, juce::Colour colour)
{
    return TextMask::render ({ 0, 0, juce::jmax (0, w), juce::jmax (0, h) }, colour, [w, h] (juce::Graphics& g)
    {
        g.setFont (viewtheme::defaultFont (kFormulaHeight));
        // Keeps 10 pixels free above and below; a picture lower than 20 gets height 0 instead of a
        // negative one.
        const juce::Rectangle<int> area (0, 10, juce::jmax (0, w), juce::jmax (0, h - 20));
        g.drawFittedText (texts::lissajouFormula, area, juce::Justification::centred, 2, 0.0f);
    });
}

// fromView leaves style.formula empty, so the caller must first put a mask from renderFormula
// there.
void LissajousTrace::drawFormula (juce::Graphics& g, const LissajousStyle& style)
{
    style.formula.fill (g, style.formulaColour);
}
} // namespace zyo
