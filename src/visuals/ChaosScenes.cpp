/*
 * Turns four-component samples from the display ring into stamped dots, stroked traces or a title
 * card, chosen by mode. A frame begins with ChaosSceneStyle::fromView, which gathers colours and
 * numbers; prepareText then adds the text mask that the mode needs, and draw works from that style
 * and the ring. The dot scenes collect squares in one shared list and pass it to fillDots, which
 * writes pixels directly, while the other scenes go through a juce::Graphics. The style should be
 * prepared for the same mode that is drawn, because prepareText hands over only that mode's mask.
 */
#include "visuals/ChaosScenes.h"

#include "services/ZYOSingleton.h"
#include "visuals/DotStamper.h"
#include "visuals/ViewTheme.h"

namespace zyo
{
namespace
{
constexpr float kEdgeInset = 3.0f;      // the dots' corner stops this far short of the middle lines
constexpr float kMeanDotSize = 6.5f;    // a component of 0 gives a dot this wide
constexpr float kDotSizeRange = 5.5f;   // -1 and 1 shrink or grow it by this much
// The tops lie 0.24 apart, so 0.04 of the height stays free between bands and at both ends: the
// second band runs from 0.28 to 0.48 and the last one ends at 0.96.
constexpr float kBandHeight = 0.2f;     // oscilloscope bands, as proportions of the height
constexpr float kBandTops[4] = { 0.04f, 0.28f, 0.52f, 0.76f };
constexpr float kDash[2] = { 8.0f, 8.0f };
constexpr float kTraceThickness = 2.0f;
constexpr float kLabelHeight = 32.0f;
// Pixels below the band's top, so unlike the bands this does not scale with the view's height.
constexpr float kLabelBaseline = 33.6f;
constexpr float kTitleBaseHeight = 108.8f;
constexpr float kTitleLevelRange = 12.8f;

// band must be 0 to 3, as the index is not checked. The labels are static, so the returned
// reference outlives the call.
const juce::String& bandLabel (int band)
{
    static const juce::String labels[4] = { juce::String::fromUTF8 (u8"東"), juce::String::fromUTF8 (u8"西"),
                                            juce::String::fromUTF8 (u8"北"), juce::String::fromUTF8 (u8"南") };
    return labels[band];
}

inline float clampUnit (float v) noexcept
{
    return juce::jlimit (-1.0f, 1.0f, v);
}

// Gives 1 pixel at -1, 6.5 at 0 and 12 at 1. Without the clamp a component below about -1.18 would
// give a negative size.
inline float dotSize (float z) noexcept
{
    return kMeanDotSize + kDotSizeRange * clampUnit (z);
}

// Ring slot (0..capacity-1) of a cursor that may have run below zero or past the end.
inline int wrapSlot (juce::int64 slot, int capacity) noexcept
{
    // The remainder takes the sign of slot, so -3 with a capacity of 100 stays -3 and needs the
    // capacity added to become 97. A capacity of 0 would divide by zero; the callers return early
    // on an empty ring.
    const auto wrapped = slot % capacity;
    return (int) (wrapped < 0 ? wrapped + capacity : wrapped);
}
} // namespace

ChaosSceneStyle ChaosSceneStyle::fromView (const juce::Component& view, const std::atomic<float>* displayLevel)
{
    ChaosSceneStyle style;
    style.graphColour = view.findColour (ThemeColourIds::graphColour);
    style.graphBackground = view.findColour (ThemeColourIds::graphBackground);
    style.graphXAxis = view.findColour (ThemeColourIds::graphXAxis);

    // Without the singleton the three numbers keep the struct's defaults.
    if (auto* singleton = ZYOSingleton::getInstance())
    {
        const auto& config = singleton->config;
        style.arraySize = config.chaosGraphArraySize;
        style.alpha = config.chaosGraphAlpha;
        style.oscilloscopePoints = config.chaosGraphPseudoOscilloscopePoints;
    }

    // Written by the audio thread; a torn or stale value only changes the title's size.
    style.level = displayLevel != nullptr ? displayLevel->load (std::memory_order_relaxed) : 0.0f;
    return style;
}

// The text is not changed after this, so TitleKey can leave it out.
ChaosScenes::ChaosScenes (juce::String titleText) : text (std::move (titleText)) {}

void ChaosScenes::prepareText (ChaosSceneStyle& style, int w, int h, int mode)
{
    if (mode == kTitleMode)
    {
        const TitleKey key { w, h, style.graphColour, titleHeight (style.level) };
        // The level enters the key only through the clamped height, so a level moving about above
        // 1 causes no new rendering. The empty test covers a key that matches while there is no
        // mask yet.
        if (! (key == titleKey) || titleMask.isEmpty())
        {
            titleKey = key;
            titleMask = TextMask::render ({ 0, 0, w, h }, style.graphColour, [&] (juce::Graphics& g)
            {
                g.setFont (viewtheme::defaultFont (key.height));
                g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), juce::Justification::centred, true);
            });
        }
        style.title = titleMask;
    }

    if (mode == kOscilloscopeMode)
    {
        // The labels are rendered in white whatever the theme, so only the size can outdate them.
        // In a view of 400 by 500 the second label starts at x = 8, with its baseline at 140 +
        // 33.6, cut to 173.
        if (labelsSize != juce::Point<int> (w, h) || labelsMask.isEmpty())
        {
            labelsSize = { w, h };
            labelsMask = TextMask::render ({ 0, 0, w, h }, juce::Colours::white, [&] (juce::Graphics& g)
            {
                g.setFont (viewtheme::defaultFont (kLabelHeight));
                for (int k = 0; k < 4; ++k)
                    g.drawSingleLineText (bandLabel (k), (int) (0.02f * (float) w), (int) (kBandTops[k] * (float) h + kLabelBaseline));
            });
        }
        style.labels = labelsMask;
    }
}

void ChaosScenes::reserve (int n)
{
    if (n > 0 && dots.capacity() < (size_t) n)
        dots.reserve ((size_t) n);
}

juce::Colour ChaosScenes::dotColour (juce::Colour graphColour, float alpha) noexcept
{
    return viewtheme::withAlpha (graphColour, alpha);
}

float ChaosScenes::titleHeight (float level) noexcept
{
    // A level of 0.5 gives 108.8 + 6.4 = 115.2.
    return kTitleBaseHeight + kTitleLevelRange * juce::jlimit (0.0f, 1.0f, level);
}

void ChaosScenes::draw (juce::Image& picture, int mode, const DisplayRing* ring, const ChaosSceneStyle& style)
{
    // The dot scenes return before the Graphics below is made, since they open the picture's
    // pixels themselves. A mode outside 0 to 5, negative ones included, ends in the title.
    if (mode >= 0 && mode < kQuadrantsMode)
    {
        drawDots (picture, mode, ring, style);
        return;
    }
    if (mode == kQuadrantsMode)
    {
        drawQuadrants (picture, ring, style);
        return;
    }

    juce::Graphics g (picture);
    const auto w = (float) picture.getWidth(), h = (float) picture.getHeight();
    if (mode == kOscilloscopeMode)
        drawOscilloscope (g, w, h, ring, style);
    else
        drawTitle (g, style);
}

void ChaosScenes::fillDots (juce::Image& picture, const ChaosSceneStyle& style) const
{
    // getPixelARGB gives the colour premultiplied by its alpha. The dots are square, so their
    // width alone goes to the stamper.
    const auto colour = dotColour (style.graphColour, style.alpha).getPixelARGB();
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    const auto& stamper = DotStamper::get();
    for (const auto& dot : dots)
        stamper.stamp (pixels, dot.getX(), dot.getY(), dot.getWidth(), colour);
}

void ChaosScenes::drawDots (juce::Image& picture, int d, const DisplayRing* ring, const ChaosSceneStyle& style)
{
    if (ring == nullptr || ring->size() == 0)
        return;

    // A negative setting becomes 0, which draws no dots and leaves the background as it was.
    const auto n = juce::jmax (0, style.arraySize);
    const auto capacity = ring->size();
    reserve (n);
    dots.clear();

    // Oldest sample first; a setting larger than the ring walks it again.
    auto cursor = wrapSlot (ring->getWriteIndex(), capacity);
    const auto w = (float) picture.getWidth(), h = (float) picture.getHeight();
    // The range -1..1 maps to 0..w - 6: with w = 400, halfW is 197 and a component of 1 puts the
    // dot at 394.
    const auto halfW = w / 2.0f - kEdgeInset, halfH = h / 2.0f - kEdgeInset;
    for (int i = 0; i < n; ++i)
    {
        const auto& s = (*ring)[cursor];
        cursor = cursor + 1 < capacity ? cursor + 1 : 0;

        // Mode d takes component d across, d + 3 down and d + 2 for the size, modulo 4, and leaves
        // out d + 1. Mode 1 thus uses components 1, 0 and 3.
        const auto x = clampUnit (s[(size_t) (d % 4)]);
        const auto y = clampUnit (s[(size_t) ((d + 3) % 4)]);
        const auto size = dotSize (s[(size_t) ((d + 2) % 4)]);
        dots.emplace_back ((1.0f + x) * halfW, (1.0f + y) * halfH, size, size);
    }

    fillDots (picture, style);
}

void ChaosScenes::drawQuadrants (juce::Image& picture, const DisplayRing* ring, const ChaosSceneStyle& style)
{
    if (ring == nullptr || ring->size() == 0)
        return;

    const auto n = juce::jmax (0, style.arraySize);
    const auto capacity = ring->size();
    reserve (n);
    dots.clear();

    const auto w = (float) picture.getWidth(), h = (float) picture.getHeight();
    // With w = 400, qw is 97 and ow is 197, so the left quadrants span 0 to 194 and the right ones
    // 197 to 391.
    const auto qw = w / 4.0f - kEdgeInset, qh = h / 4.0f - kEdgeInset;
    const auto ow = w / 2.0f - kEdgeInset, oh = h / 2.0f - kEdgeInset;

    auto cursor = wrapSlot (ring->getWriteIndex(), capacity);
    // The quadrant follows the place in this walk, not the ring slot, so ten samples split 3, 3, 2
    // and 2.
    for (int i = 0; i < n; ++i)
    {
        const auto& sample = (*ring)[cursor];
        cursor = cursor + 1 < capacity ? cursor + 1 : 0;

        const float s[4] = { clampUnit (sample[0]), clampUnit (sample[1]), clampUnit (sample[2]), clampUnit (sample[3]) };

        // Quadrant k shows every fourth sample in the projection of mode k.
        switch (i % 4)
        {
            case 0: dots.emplace_back ((1.0f + s[0]) * qw, (1.0f + s[3]) * qh, dotSize (s[2]), dotSize (s[2])); break;
            case 1: dots.emplace_back (ow + (1.0f + s[1]) * qw, (1.0f + s[0]) * qh, dotSize (s[3]), dotSize (s[3])); break;
            case 2: dots.emplace_back ((1.0f + s[2]) * qw, oh + (1.0f + s[1]) * qh, dotSize (s[0]), dotSize (s[0])); break;
            default: dots.emplace_back (ow + (1.0f + s[3]) * qw, oh + (1.0f + s[2]) * qh, dotSize (s[1]), dotSize (s[1])); break;
        }
    }

    fillDots (picture, style);
}

void ChaosScenes::drawOscilloscope (juce::Graphics& g, float w, float h, const DisplayRing* ring,
                                    const ChaosSceneStyle& style)
{
    g.setColour (style.graphXAxis);
    for (auto top : kBandTops)
    {
        const auto y0 = top * h, y1 = (top + kBandHeight) * h, centre = (top + kBandHeight / 2.0f) * h;
        g.drawDashedLine ({ 0.0f, y0, w, y0 }, kDash, 2);
        g.drawDashedLine ({ 0.0f, y1, w, y1 }, kDash, 2);
        g.drawLine (0.0f, centre, w, centre, 1.0f);
    }

    // The grid is already drawn here, so an empty ring gives a frame with the grid alone.
    if (ring == nullptr || ring->size() == 0)
        return;

    {
        const auto capacity = ring->size();
        const auto n = juce::jmin (style.oscilloscopePoints, style.arraySize);
        // Stepping back n from the write index can go below zero, hence the signed 64-bit cast:
        // index 10 with n = 1000 and a capacity of 4096 gives -990, which wraps to slot 3106.
        auto cursor = wrapSlot ((juce::int64) ring->getWriteIndex() - n, capacity);

        for (auto& trace : traces)
            trace.clear();

        // Newest n samples, oldest on the left; a component beyond +-1 leaves its band.
        for (int i = 0; i < n; ++i)
        {
            const auto& s = (*ring)[cursor];
            cursor = cursor + 1 < capacity ? cursor + 1 : 0;

            // Dividing by n rather than n - 1 ends the trace one step short of the right edge:
            // 399.6 for w = 400 and n = 1000.
            const auto x = i == 0 ? 0.0f : w * (float) i / (float) n;
            for (size_t k = 0; k < 4; ++k)
            {
                // -1 lies on the band's top line, 0 on its centre and 1 on its bottom line, so
                // larger values go down. With h = 500, a value of 0.5 in the second band gives 140
                // + 50 * 1.5 = 215.
                const auto y = kBandTops[k] * h + kBandHeight / 2.0f * h * (1.0f + s[k]);
                if (i == 0)
                    traces[k].startNewSubPath (x, y);
                else
                    traces[k].lineTo (x, y);
            }
        }

        // A single sample makes no line to stroke.
        if (n >= 2)
        {
            g.setColour (style.graphColour);
            const juce::PathStrokeType stroke (kTraceThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
            for (const auto& trace : traces)
                if (! trace.isEmpty())
                    g.strokePath (trace, stroke);
        }
    }

    // Filled last, so that the labels lie over the traces.
    style.labels.fill (g, juce::Colours::white);
}

void ChaosScenes::drawTitle (juce::Graphics& g, const ChaosSceneStyle& style)
{
    style.title.fill (g, style.graphColour);
}
} // namespace zyo
