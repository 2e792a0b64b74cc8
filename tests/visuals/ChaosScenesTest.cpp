#include <gtest/gtest.h>

#include "visuals/ChaosScenes.h"

namespace zyo
{
namespace
{
constexpr float kW = 400.0f;
constexpr float kH = 300.0f;

ChaosSceneStyle styleWith (int arraySize, int points = 1000)
{
    ChaosSceneStyle style;
    style.graphColour = juce::Colour (0xff20e040);
    style.graphBackground = juce::Colour (0xff101010);
    style.graphXAxis = juce::Colour (0xff8080ff);
    style.arraySize = arraySize;
    style.oscilloscopePoints = points;
    style.alpha = 1.0f;
    return style;
}

// Draws a scene into a throwaway image and returns the scenes object for inspection.
void drawInto (ChaosScenes& scenes, int mode, const DisplayRing& ring, const ChaosSceneStyle& style)
{
    juce::Image image (juce::Image::ARGB, (int) kW, (int) kH, true);
    scenes.draw (image, mode, &ring, style);
}

TEST (ChaosScenes, ProjectionsPlaceSizeAndOrderTheDots)
{
    // Sample (s0, s1, s2, s3); the write index points at the oldest sample.
    DisplayRing ring (3);
    ring.push ({ 0.5f, -0.5f, 1.0f, -1.0f });
    ring.push ({ 2.0f, -2.0f, 0.0f, 0.25f });  // out of range: clamped
    ring.push ({ 0.0f, 0.0f, 0.0f, 0.0f });
    ring.push ({ -1.0f, 1.0f, -1.0f, 0.5f });  // overwrites the first: now the newest

    const float halfW = kW / 2 - 3, halfH = kH / 2 - 3;
    struct Case
    {
        int mode;
        int across, down, size;
    };
    // mode 0: s0 across, s3 down, sized by s2; mode 1: s1, s0, s3; mode 2: s2, s1, s0; mode 3: s3, s2, s1.
    const Case cases[] = { { 0, 0, 3, 2 }, { 1, 1, 0, 3 }, { 2, 2, 1, 0 }, { 3, 3, 2, 1 } };

    const std::array<DisplaySample, 3> oldestFirst { DisplaySample { 2.0f, -2.0f, 0.0f, 0.25f },
                                                     DisplaySample { 0.0f, 0.0f, 0.0f, 0.0f },
                                                     DisplaySample { -1.0f, 1.0f, -1.0f, 0.5f } };
    for (const auto& c : cases)
    {
        ChaosScenes scenes ("x");
        drawInto (scenes, c.mode, ring, styleWith (3));
        const auto& dots = scenes.lastDots();
        ASSERT_EQ (dots.size(), 3u) << c.mode;
        for (size_t i = 0; i < 3; ++i)
        {
            const auto& s = oldestFirst[i];
            const auto clampUnit = [] (float v) { return juce::jlimit (-1.0f, 1.0f, v); };
            EXPECT_FLOAT_EQ (dots[i].getX(), (1 + clampUnit (s[(size_t) c.across])) * halfW) << c.mode << " dot " << i;
            EXPECT_FLOAT_EQ (dots[i].getY(), (1 + clampUnit (s[(size_t) c.down])) * halfH) << c.mode << " dot " << i;
            EXPECT_FLOAT_EQ (dots[i].getWidth(), 6.5f + 5.5f * clampUnit (s[(size_t) c.size])) << c.mode << " dot " << i;
            EXPECT_FLOAT_EQ (dots[i].getHeight(), dots[i].getWidth());
        }
    }
}

TEST (ChaosScenes, ASettingLargerThanTheRingWalksItAgain)
{
    DisplayRing ring (4);
    for (int i = 0; i < 6; ++i)
        ring.push ({ -1.0f + 0.25f * (float) i, 0.0f, 0.0f, 0.0f });

    ChaosScenes scenes ("x");
    drawInto (scenes, 0, ring, styleWith (10));
    const auto& dots = scenes.lastDots();
    ASSERT_EQ (dots.size(), 10u);
    // Oldest is the third sample pushed (s0 = -0.5); the walk repeats every four dots.
    EXPECT_FLOAT_EQ (dots[0].getX(), 0.5f * (kW / 2 - 3));
    for (size_t i = 4; i < 10; ++i)
        EXPECT_EQ (dots[i], dots[i - 4]);
}

TEST (ChaosScenes, QuadrantsCycleThroughTheFourProjections)
{
    DisplayRing ring (4);
    const DisplaySample s { 0.2f, -0.4f, 0.6f, -0.8f };
    for (int i = 0; i < 4; ++i)
        ring.push (s);

    ChaosScenes scenes ("x");
    drawInto (scenes, ChaosScenes::kQuadrantsMode, ring, styleWith (8));
    const auto& dots = scenes.lastDots();
    ASSERT_EQ (dots.size(), 8u);

    const float qw = kW / 4 - 3, qh = kH / 4 - 3, ow = kW / 2 - 3, oh = kH / 2 - 3;
    const juce::Rectangle<float> expected[4] = {
        { (1 + s[0]) * qw, (1 + s[3]) * qh, 6.5f + 5.5f * s[2], 6.5f + 5.5f * s[2] },
        { ow + (1 + s[1]) * qw, (1 + s[0]) * qh, 6.5f + 5.5f * s[3], 6.5f + 5.5f * s[3] },
        { (1 + s[2]) * qw, oh + (1 + s[1]) * qh, 6.5f + 5.5f * s[0], 6.5f + 5.5f * s[0] },
        { ow + (1 + s[3]) * qw, oh + (1 + s[2]) * qh, 6.5f + 5.5f * s[1], 6.5f + 5.5f * s[1] },
    };
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ (dots[i].getX(), expected[i % 4].getX()) << i;
        EXPECT_FLOAT_EQ (dots[i].getY(), expected[i % 4].getY()) << i;
        EXPECT_FLOAT_EQ (dots[i].getWidth(), expected[i % 4].getWidth()) << i;
    }
}

TEST (ChaosScenes, DotAlphaAndTitleHeightFollowTheirInputs)
{
    const juce::Colour base (0xff336699);
    const std::pair<float, juce::uint8> alphas[] = { { 0.01f, 3 }, { 1.0f, 255 }, { 2.0f, 255 }, { 0.0f, 0 }, { -1.0f, 0 }, { 0.2f, 51 } };
    for (auto [alpha, byte] : alphas)
    {
        const auto c = ChaosScenes::dotColour (base, alpha);
        EXPECT_EQ (c.getAlpha(), byte) << alpha;
        EXPECT_EQ (c.withAlpha ((juce::uint8) 255), base);
    }

    const std::pair<float, float> heights[] = { { -1.0f, 108.8f }, { 0.0f, 108.8f }, { 0.5f, 115.2f }, { 1.0f, 121.6f }, { 7.0f, 121.6f } };
    for (auto [levelValue, height] : heights)
        EXPECT_FLOAT_EQ (ChaosScenes::titleHeight (levelValue), height) << levelValue;
}

TEST (ChaosScenes, OscilloscopeShowsTheNewestPointsOldestOnTheLeft)
{
    // 1000 slots: the newest 250 have s0 = 0.5, the older ones -0.5.
    DisplayRing ring (1000);
    for (int i = 0; i < 1000; ++i)
        ring.push ({ i < 750 ? -0.5f : 0.5f, 0.0f, 0.0f, 0.0f });

    struct Case
    {
        int arraySize, points;
        float expectedTopOfTrace0;
    };
    // Band 0 spans 0.04 h .. 0.24 h; its trace sits at 0.04 h + 0.1 h (1 + s0).
    const Case cases[] = {
        { 250, 1000, 0.04f * kH + 0.1f * kH * 1.5f },  // 250 points, all newest: flat at s0 = 0.5
        { 1000, 1000, 0.04f * kH + 0.1f * kH * 0.5f }, // reaches back to the older samples
    };

    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, (int) kW, (int) kH, true);
        ChaosScenes scenes ("x");
        scenes.draw (image, ChaosScenes::kOscilloscopeMode, &ring, styleWith (c.arraySize, c.points));

        // The trace of band 0: green pixels between its dashed edges, clear of the label.
        int topmost = -1;
        for (int y = (int) (0.05f * kH); y < (int) (0.23f * kH) && topmost < 0; ++y)
            if (image.getPixelAt ((int) (kW * 0.3f), y).getGreen() > 150)
                topmost = y;
        EXPECT_NEAR (topmost, c.expectedTopOfTrace0, 2.0) << c.arraySize;
    }
}

bool anyInkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}

TEST (ChaosScenes, OscilloscopeGraticuleAndLabels)
{
    auto style = styleWith (1000);
    ChaosScenes ("x").prepareText (style, (int) kW, (int) kH, ChaosScenes::kOscilloscopeMode);
    DisplayRing ring (1000);
    for (int i = 0; i < 1000; ++i)
        ring.push ({ 0.9f, 0.9f, 0.9f, 0.9f });  // traces low in their bands, off the centre lines
    // The first band's label box, between its top edge and its centre line.
    const juce::Rectangle<int> labelBox { (int) (0.02f * kW), (int) (0.04f * kH) + 4, 30, 24 };

    for (const auto* r : { (const DisplayRing*) nullptr, (const DisplayRing*) &ring })
    {
        juce::Image image (juce::Image::ARGB, (int) kW, (int) kH, true);
        ChaosScenes scenes ("x");
        scenes.draw (image, ChaosScenes::kOscilloscopeMode, r, style);

        // Centre lines solid; band edges dashed 8 on, 8 off, starting with a dash at x = 0.
        const int centre = (int) (0.14f * kH), edge = (int) (0.04f * kH);
        EXPECT_GT (image.getPixelAt (200, centre).getAlpha(), 100);
        EXPECT_EQ (image.getPixelAt (200, centre).getBlue(), style.graphXAxis.getBlue());
        EXPECT_GT (image.getPixelAt (3, edge).getAlpha(), 100);
        EXPECT_EQ (image.getPixelAt (12, edge).getAlpha(), 0);
        EXPECT_GT (image.getPixelAt (19, edge).getAlpha(), 100);

        // The labels come after the traces: without a ring neither is drawn.
        EXPECT_EQ (anyInkIn (image, labelBox), r != nullptr);
    }
}
} // namespace
} // namespace zyo
