#include <gtest/gtest.h>

#include "visuals/OpenGLTexturePad.h"
#include "visuals/support/DesktopHost.h"
#include "visuals/support/StderrCapture.h"
#include "visuals/support/ViewTestSupport.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr int kSize = 360;

juce::MouseEvent eventAt (juce::Component& target, juce::Point<float> at)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}

// The mapping written out: u from the centre with y up, f = 0.15306123 r^2 + 1.0204082.
juce::Point<float> expectedMapping (float x, float y)
{
    const auto ux = x / kSize - 0.5f, uy = (kSize - y) / kSize - 0.5f;
    const auto f = 0.15306123f * (ux * ux + uy * uy) + 1.0204082f;
    return { (f * ux + 0.5f) * kSize, (f * uy + 0.5f) * kSize };
}

// Where the post effect shows the picture point for the same offset u (the stage's 0.003 border).
float shownX (float x)
{
    const auto ux = x / kSize - 0.5f;
    const auto p = ux * (1.0f + 0.15f * ux * ux) + 0.5f;
    return (p - 0.003f) / 0.994f * kSize;
}

TEST (OpenGLTexturePad, PressesMapBackThroughTheScreenCurvature)
{
    OpenGLTexturePad view;
    view.setSize (kSize, kSize);

    const juce::Point<int> points[] = { { 180, 180 }, { 20, 20 }, { 340, 180 }, { 180, 5 }, { 300, 250 }, { 8, 180 } };
    for (auto p : points)
    {
        const auto mapped = view.mapToPad (p);
        const auto expected = expectedMapping ((float) p.x, (float) p.y);
        EXPECT_NEAR (mapped.x, expected.x, 1e-3f) << p.toString();
        EXPECT_NEAR (mapped.y, expected.y, 1e-3f) << p.toString();
    }

    // The centre stays; points further out land further out than where they were pressed.
    EXPECT_EQ (view.mapToPad ({ 180, 180 }), (juce::Point<float> { 180.0f, 180.0f }));
    EXPECT_LT (view.mapToPad ({ 20, 20 }).x, 20.0f);
    EXPECT_GT (view.mapToPad ({ 20, 20 }).y, 340.0f);  // measured from the bottom

    // Against the picture the stage shows at that point: 1.4 % farther from the centre, about
    // 2.5 px at the left edge of the screen.
    const auto edgeMapped = view.mapToPad ({ 8, 180 }).x;
    EXPECT_NEAR (shownX (8.0f) - edgeMapped, 2.5f, 0.15f);
    for (auto x : { 40.0f, 100.0f, 250.0f })
        EXPECT_NEAR ((view.mapToPad ({ (int) x, 180 }).x - 180.0f) / (shownX (x) - 180.0f), 0.994f / 0.98f, 1e-4f) << x;
}

TEST (OpenGLTexturePad, GrabsTheProbeWhereTheCurvedPictureShowsIt)
{
    OpenGLTexturePad view;
    view.setSize (kSize, kSize);
    auto& pad = view.getPad();
    EXPECT_TRUE (pad.flipVertically);

    std::vector<int> grabs;
    std::vector<juce::Point<float>> moves;
    view.onProbeGrabbed = [&] (int i) { grabs.push_back (i); };
    view.onProbeMoved = [&] (int, juce::Point<float> p) { moves.push_back (p); };

    // Put omega where a press near the bottom-right corner lands (the pad flips y).
    const juce::Point<float> press { 330.0f, 330.0f };
    const auto target = view.mapToPad (press.toInt());
    const auto nx = std::round (target.x) / kSize, ny = 1.0f - std::round (target.y) / kSize;
    pad.setProbePosition (3, nx, ny);
    EXPECT_GT (std::hypot (nx - 0.5f, ny - 0.5f), std::hypot (330.0f / kSize - 0.5f, 330.0f / kSize - 0.5f));

    view.mouseDown (eventAt (view, press));
    EXPECT_EQ (grabs, std::vector<int> { 3 });

    // A drag to the centre moves it to the pad's centre; a release ends the grab where it is.
    view.mouseDrag (eventAt (view, { 180.0f, 180.0f }));
    ASSERT_EQ (moves.size(), 1u);
    EXPECT_NEAR (moves[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR (moves[0].y, 0.5f, 1e-6f);
    view.mouseUp (eventAt (view, { 0.0f, 0.0f }));
    EXPECT_EQ (pad.getGrabbedProbe(), -1);
    EXPECT_EQ (moves.size(), 1u);
    EXPECT_NEAR (pad.getProbe (3).x, 0.5f, 1e-6f);
}

TEST (OpenGLTexturePad, RendersThroughThePostEffectWhenThePadChangesAtMostAtTheTickRate)
{
    ZYO_REQUIRE_DISPLAY();
    test::StderrCapture log;
    test::ViewColours colours;
    OpenGLTexturePad view;
    colours.applyTo (view);
    // Contrast 0 gives a flat map in the ramp's middle colour, so the info box stands out.
    view.getPad().generateTexture (1.0f, 2, { 40.0f, 10.0f }, 3, 0.0f);
    test::DesktopHost host (view, kSize, kSize, 20);

    // The info box (dark) at the top right, the map elsewhere, the panel in the corners.
    const auto infoBoxShown = [&] (const juce::Image& image)
    { return image.getPixelAt (kSize - 80, 24).getBrightness() < 0.35f && image.getPixelAt (kSize / 2, kSize / 2).getBrightness() > 0.45f; };
    ASSERT_TRUE (test::waitForScreen (view, infoBoxShown));
    auto image = test::grabScreenArea (view);
    test::saveScreenshot (image, "noise_pad_gl");
    EXPECT_TRUE (test::coloursClose (image.getPixelAt (0, 0), colours.panel));
    EXPECT_TRUE (log.contains ("OpenGLTexturePad: Attempting to compile vertex shader..."));
    EXPECT_TRUE (log.contains ("OpenGLTexturePad: Shader program linked successfully"));

    // An unchanged pad costs no frame: software OpenGL draws a whole one for every request.
    test::pumpMessages (500);
    const auto settled = view.getRenderedFrameCount();
    test::pumpMessages (1000);
    EXPECT_EQ (view.getRenderedFrameCount(), settled);

    // A probe moved every 10 ms: frames follow, paced by the 33 ms tick, not as fast as the
    // render thread can go (an unpaced one would draw hundreds a second). A loaded or
    // instrumented build draws more slowly, so the wait is generous and the rate is taken over
    // the measured time.
    const auto before = view.getRenderedFrameCount();
    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    for (int slice = 0; slice < 1000 && view.getRenderedFrameCount() - before < 30; ++slice)
    {
        view.getPad().setProbePosition (0, 0.2f + 0.0005f * (float) slice, 0.5f);
        test::pumpMessages (10);
    }
    const auto elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
    const auto frames = view.getRenderedFrameCount() - before;
    EXPECT_GE (frames, 30);
    EXPECT_LE ((double) frames / elapsedSeconds, 40.0);

    // A new size gets a new picture: the info box keeps its 120 px width at the top right, so it
    // now reaches x = 125 (a stretched old picture would put its left edge near x = 155).
    view.setSize (240, 240);
    EXPECT_TRUE (test::waitForScreen (view, [] (const juce::Image& shot)
                                      { return shot.getWidth() == 240 && shot.getPixelAt (125, 20).getBrightness() < 0.35f
                                               && shot.getPixelAt (125, 60).getBrightness() > 0.45f; }));
    test::saveScreenshot (test::grabScreenArea (view), "noise_pad_gl_resized");
}
} // namespace
} // namespace zyo
