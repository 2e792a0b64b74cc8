/*
 * Checks the Lissajous picture first as plain arithmetic (trace colour, dot opacity, dot position,
 * formula text), then as a live view. The view tests feed it synthetic mouse presses, and two of
 * them host it in a desktop window and judge it by screen pixels and captured log lines. Since
 * drawing runs on its own schedule, those tests wait for a condition rather than look once.
 * Settings are written before the view that should use them is built.
 */
#include <gtest/gtest.h>

#include "common/ModuleTexts.h"
#include "visuals/LissajouGraphOpenGL.h"
#include "visuals/support/DesktopHost.h"
#include "support/FreshProcess.h"
#include "visuals/support/StderrCapture.h"
#include "visuals/support/ViewTestSupport.h"

#include <cmath>

namespace zyo
{
namespace
{
TEST (LissajousTrace, TraceColourIsLightenedTowardsWhite)
{
    // Each channel moves towards 255 on its own: 0 becomes 72, while 255 has nowhere to go, so
    // pure red gains in green and blue alone.
    EXPECT_EQ (LissajousTrace::traceColour (juce::Colour (0, 0, 0)), juce::Colour (72, 72, 72));
    EXPECT_EQ (LissajousTrace::traceColour (juce::Colour (255, 0, 0)), juce::Colour (255, 72, 72));
    EXPECT_EQ (LissajousTrace::traceColour (juce::Colour (0x80102030)).getAlpha(), 255);  // own alpha dropped
}

TEST (LissajousTrace, DotsFadeInFromTheOldestToTheNewest)
{
    struct Case
    {
        int i, n;
        float alpha, intensity;
        juce::uint8 expectedByte;
    };
    // The expected bytes follow min (1.5 x alpha, 0.9) x (i / n)^0.6 x intensity, with the product
    // then held to 1. The 0.9 cap therefore comes before the intensity: 0.9 x 5 still reaches full
    // opacity.
    const Case cases[] = {
        { 999, 1000, 0.3f, 1.0f, 115 },  // 0.45 x 0.999^0.6
        { 999, 1000, 0.6f, 1.0f, 229 },  // capped at 0.9
        { 999, 1000, 1.0f, 1.0f, 229 },
        { 0, 1000, 0.3f, 1.0f, 0 },      // the oldest is fully transparent
        { 999, 1000, 0.3f, 0.0f, 0 },    // no intensity, no dot
        { 500, 1000, 0.3f, 1.0f, 76 },   // 0.45 x 0.5^0.6
        { 999, 1000, 0.6f, 5.0f, 255 },  // at most 1
    };
    for (const auto& c : cases)
    {
        // Judged after rounding to the colour's 8-bit alpha: for the first case 0.4497 x 255 =
        // 114.7, which becomes 115.
        const auto colour = viewtheme::withAlpha (juce::Colours::white, LissajousTrace::dotAlpha (c.i, c.n, c.alpha, c.intensity));
        EXPECT_EQ (colour.getAlpha(), c.expectedByte) << c.i << " " << c.alpha << " " << c.intensity;
    }
}

TEST (LissajousTrace, FigureKeepsAFivePercentMargin)
{
    const float w = 300.0f, h = 200.0f;
    struct Case
    {
        DisplaySample s;
        juce::Point<float> corner;
    };
    // s0 and s1 are held to -0.5..0.5 and spread over 90 % of the side less 1.8 px, the room left
    // for the dot itself. At w = 300 the corner runs from 15 to 283.2; at h = 200 a value of 0
    // lands at 10 + 0.5 x 178.2 = 99.1. A larger s1 lies lower, so y is not flipped.
    const Case cases[] = {
        { { -0.5f, -0.5f, 1.0f, 0.0f }, { 0.05f * w, 0.05f * h } },
        { { 0.5f, 0.5f, 1.0f, 0.0f }, { 0.95f * w - 1.8f, 0.95f * h - 1.8f } },
        { { 1.0f, 1.0f, 1.0f, 0.0f }, { 0.95f * w - 1.8f, 0.95f * h - 1.8f } },
        { { -3.0f, 0.0f, 1.0f, 0.0f }, { 0.05f * w, 0.05f * h + 0.5f * (0.9f * h - 1.8f) } },
    };
    for (const auto& c : cases)
    {
        const auto corner = LissajousTrace::dotCorner (c.s, w, h);
        EXPECT_NEAR (corner.x, c.corner.x, 1e-4f);
        EXPECT_NEAR (corner.y, c.corner.y, 1e-4f);
    }
}

TEST (LissajousTrace, FormulaIsThreeLines)
{
    EXPECT_EQ (texts::lissajouFormula, juce::String::fromUTF8 (u8"θ = 2πφt\nx = cos(θ)\ny = cos(ρθ + δ)"));
}

// A single press without a drag, at a point in the target's own coordinates. Passing it straight
// to mouseDown needs neither a window nor a real pointer.
juce::MouseEvent clickAt (juce::Component& target, juce::Point<float> at)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}

TEST (LissajouGraphOpenGL, ClickSwitchesBetweenFormulaAndTrace)
{
    SharedDataObject data (100);
    LissajouGraphOpenGL graph (data);
    graph.setSize (200, 150);
    EXPECT_EQ (graph.getShowTrace(), 0);

    graph.mouseDown (clickAt (graph, { 200.0f, 10.0f }));  // on the right edge: no
    EXPECT_EQ (graph.getShowTrace(), 0);
    graph.mouseDown (clickAt (graph, { 10.0f, 10.0f }));
    EXPECT_EQ (graph.getShowTrace(), 1);
    // The area is half-open: in a 200 by 150 view x = 200 is already outside, but (199, 149), the
    // last pixel, still switches.
    graph.mouseDown (clickAt (graph, { 199.0f, 149.0f }));
    EXPECT_EQ (graph.getShowTrace(), 0);

    // 21 gives 1000 / 19 = 52.6 ms, just clear of the 50 ms floor that a rate of 22 already
    // reaches, so the result shows the setting was used.
    test::settingsRecord().chaosGraphRefreshRate = 21;
    LissajouGraphOpenGL other (data);
    EXPECT_NEAR (other.getFrameInterval(), 1000.0 / 19.0, 1e-9);
}

TEST (LissajouGraphOpenGL, ShowsTheFormulaThenTheTraceThroughThePostEffect)
{
    ZYO_REQUIRE_DISPLAY();
    // Capturing starts before the view exists, so that no compile message can come out unseen.
    test::StderrCapture log;
    test::settingsRecord().chaosGraphAlpha = 0.6f;

    // The 1000 samples fill the ring and cover 20 radians, over three turns. The newest turn
    // alone, about 314 samples, closes the circle with the least faded dots.
    SharedDataObject data (1000);
    // A circle: s0, s1 half-amplitude cosines, s2 the intensity 1.
    for (int i = 0; i < 1000; ++i)
        data.chaosGraphBuffer.push ({ 0.5f * std::cos (0.02f * i), 0.5f * std::sin (0.02f * i), 1.0f, 0.0f });

    test::ViewColours colours;
    // Declared after the data and before the host, so destruction takes down the window first,
    // then the view, then the data it was built on.
    LissajouGraphOpenGL graph (data);
    colours.applyTo (graph);
    test::DesktopHost host (graph, 300, 220, 20);

    // The formula in the track colour around the middle.
    const auto formulaShown = [&] (const juce::Image& image)
    { return test::hasColourIn (image, { 80, 70, 140, 80 }, colours.track, 70); };
    ASSERT_TRUE (test::waitForScreen (graph, formulaShown));
    test::saveScreenshot (test::grabScreenArea (graph), "lissajous_gl_formula");
    EXPECT_TRUE (log.contains ("LissajouGraphOpenGL: Attempting to compile vertex shader..."));
    EXPECT_TRUE (log.contains ("LissajouGraphOpenGL: Shader program linked successfully"));

    // A still image taken the way the panel freezes the view shows the same formula.
    ASSERT_TRUE (graph.isUsingOpenGL());
    juce::Image still (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);
    {
        juce::Graphics g (still);
        graph.paintEntireComponent (g, true);
    }
    test::saveScreenshot (still, "lissajous_gl_still");
    EXPECT_TRUE (formulaShown (still));

    // The trace: the circle's right-most point (s0 = 0.5) lit, the middle empty.
    graph.mouseDown (clickAt (graph, { 5.0f, 5.0f }));
    // Trace dots: the lightened graph colour (green over blue), dimmed by the vignette.
    const auto traceIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getGreen() > 70 && c.getGreen() > c.getBlue() + 10)
                    return true;
        return false;
    };
    // At 300 by 220 the right-most point has its corner at x = 283.2, y = 109.1 before the post
    // effect, well inside this box. The formula must also be gone, so a frame from before the
    // click cannot pass.
    const auto traceShown = [&] (const juce::Image& image)
    { return traceIn (image, { 250, 95, 45, 30 }) && ! formulaShown (image); };
    // The result is held back until the screenshot is saved, because ASSERT_TRUE leaves the test
    // at once and a failure would lose its picture.
    const auto traceAppeared = test::waitForScreen (graph, traceShown);
    const auto image = test::grabScreenArea (graph);
    test::saveScreenshot (image, "lissajous_gl_trace");
    ASSERT_TRUE (traceAppeared);
    EXPECT_FALSE (traceIn (image, { 140, 100, 20, 20 }));
}

TEST (LissajouGraphOpenGL, FailedCompileLogsTheShaderSource)
{
    // Mesa takes the override from the environment, so it has to be in place before OpenGL starts
    // up. Hence the new process, in which inFreshProcess lets this same test run on past the
    // check.
    ZYO_REQUIRE_DISPLAY();
    // A context below 3.2 gets the 110 version line, under which the shaders do not compile.
    if (! test::inFreshProcess())
        return test::expectPassesInFreshProcess ({ { "MESA_GL_VERSION_OVERRIDE", "3.1" } });

    test::StderrCapture log;
    SharedDataObject data (100);
    test::ViewColours colours;
    LissajouGraphOpenGL graph (data);
    colours.applyTo (graph);
    test::DesktopHost host (graph, 300, 220, 20);

    ASSERT_TRUE (test::pumpMessagesUntil ([&] { return log.contains ("LissajouGraphOpenGL: VERTEX SHADER COMPILATION FAILED!"); }, 10000));
    EXPECT_TRUE (log.contains ("Vertex shader source:\n#version 110\n"));
    // Samples two opposite corners and the middle, where the formula would otherwise stand.
    const auto onlyBackground = [&] (const juce::Image& image)
    {
        for (auto [x, y] : { std::pair { 0, 0 }, { 150, 110 }, { 299, 219 } })
            if (! test::coloursClose (image.getPixelAt (x, y), colours.panel, 1))
                return false;
        return true;
    };
    EXPECT_TRUE (test::waitForScreen (graph, onlyBackground));
}
} // namespace
} // namespace zyo
