/*
 * Checks the ChaosGraph component on both of its drawing paths: painted into an image with OpenGL
 * switched off, and shown in a desktop window with it on. Each fixture writes the settings first,
 * fills the sample ring, and then builds the graph over that data. The tests drive the graph with
 * clicks, ring pushes and level changes. Software tests read pixels straight from a painted image,
 * while OpenGL tests pump messages until the screen, the log or the frame counter shows what they
 * wait for.
 */
#include <gtest/gtest.h>

#include "visuals/ChaosGraph.h"
#include "visuals/support/DesktopHost.h"
#include "support/FreshProcess.h"
#include "visuals/support/StderrCapture.h"
#include "visuals/support/ViewTestSupport.h"

namespace zyo
{
namespace
{
constexpr int kW = 400;
constexpr int kH = 300;
const DisplaySample kSample { 0.5f, -0.5f, 0.0f, 0.25f };

struct SoftwareGraph
{
    SoftwareGraph()
    {
        // Written before the graph is built below. LiveGraph sets the opposite value, so each
        // fixture sets the flag itself and does not rely on what ran before.
        test::settingsRecord().openGLEnabled = false;
        test::settingsRecord().chaosGraphAlpha = 1.0f;
        // Equal samples make every dot of a projection land on one spot, so a single pixel can
        // tell which scene is drawn.
        for (int i = 0; i < 1000; ++i)
            data.chaosGraphBuffer.push (kSample);
        graph = std::make_unique<ChaosGraph> (data);
        colours.applyTo (*graph);
        graph->setSize (kW, kH);
    }

    // Calls mouseDown directly with a hand-made event, so no window or real pointer is needed. The
    // point is in the graph's own coordinates.
    void click (juce::Point<float> at)
    {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, graph.get(), graph.get(), juce::Time::getCurrentTime(), at,
                                  juce::Time::getCurrentTime(), 1, false);
        graph->mouseDown (e);
    }

    // Declared before graph: members are destroyed in reverse order, so the data outlives the
    // graph built on it.
    SharedDataObject data { 1000 };
    test::ViewColours colours;
    std::unique_ptr<ChaosGraph> graph;
};

TEST (ChaosGraph, ClicksInsideStepThroughTheSevenScenes)
{
    SoftwareGraph g;
    EXPECT_FALSE (g.graph->openGLEnabled);
    EXPECT_EQ (g.graph->getMode(), 6);

    // On the right or bottom edge (after rounding) a click does not count.
    for (auto outside : { juce::Point<float> { (float) kW, 10.0f }, { 10.0f, (float) kH }, { 399.6f, 10.0f }, { -1.0f, 5.0f } })
    {
        g.click (outside);
        EXPECT_EQ (g.graph->getMode(), 6) << outside.toString();
    }

    // The graph starts at 6, so the first click wraps to 0 and the seventh comes back to 6.
    const int expectedOrder[] = { 0, 1, 2, 3, 4, 5, 6 };
    for (auto expected : expectedOrder)
    {
        // 399.4 rounds to 399, the last column inside, while 399.6 above rounds to 400 and is
        // outside.
        g.click ({ 399.4f, 299.0f });
        EXPECT_EQ (g.graph->getMode(), expected);
    }
}

TEST (ChaosGraph, SoftwarePathDrawsEachSceneInTurn)
{
    SoftwareGraph g;

    // Where each scene puts ink for the ring's one repeated sample (0.5, -0.5, 0, 0.25).
    struct Scene
    {
        int mode;
        juce::Point<int> ink;
    };
    // Each point is the middle of a dot. For mode 0 the left edge is (1 + 0.5) * (200 - 3) = 295.5
    // and the top (1 + 0.25) * (150 - 3) = 183.75; the size is 6.5 as s2 is 0, so the centre is
    // about (298, 187). The trace of mode 5 sits at 12 + 30 * 1.5 = 57.
    const Scene scenes[] = {
        { 0, { 298, 187 } },  // s0 across, s3 down
        { 1, { 102, 224 } },  // s1 across, s0 down
        { 2, { 201, 78 } },   // s2 across, s1 down
        { 3, { 248, 148 } },  // s3 across, s2 down
        { 4, { 148, 93 } },   // top-left quadrant, the projection of mode 0 at quarter size
        { 5, { 200, 57 } },   // trace of s0 in the first band
    };

    // Title card first: the text is drawn (in the graph colour) around the middle.
    auto image = test::paintToImage (*g.graph);
    EXPECT_TRUE (test::hasColourIn (image, { 60, 100, 280, 100 }, g.colours.graph, 10));
    EXPECT_TRUE (test::coloursClose (image.getPixelAt (2, 2), g.colours.graphBackground));

    for (const auto& scene : scenes)
    {
        // One click per entry, so the table must list the modes in click order, starting with 0.
        g.click ({ 10.0f, 10.0f });
        ASSERT_EQ (g.graph->getMode(), scene.mode);
        image = test::paintToImage (*g.graph);
        EXPECT_TRUE (test::coloursClose (image.getPixelAt (scene.ink.x, scene.ink.y), g.colours.graph, 10)) << scene.mode;

        // The ink points of the other scenes must be empty. The closest two, modes 2 and 5, are
        // about 21 pixels apart, so the distance limit drops none of the present points.
        for (const auto& other : scenes)
            if (other.mode != scene.mode && other.ink.getDistanceFrom (scene.ink) > 20)
            {
                EXPECT_FALSE (test::coloursClose (image.getPixelAt (other.ink.x, other.ink.y), g.colours.graph, 10))
                    << scene.mode << " shows " << other.mode;
            }
    }

    // The image is still the one from the last pass, mode 5; the click after it returns to the
    // title.
    test::saveScreenshot (image, "chaos_graph_software_oscilloscope");
    g.click ({ 10.0f, 10.0f });
    test::saveScreenshot (test::paintToImage (*g.graph), "chaos_graph_software_title");
}

TEST (ChaosGraph, TitleGrowsWithTheDisplayLevel)
{
    SoftwareGraph g;
    // Counts the rows between the first and last pixel near the graph colour. With no such pixel
    // the result is -1 - 300 = -301, which the check for more than 50 below catches.
    auto inkHeight = [&]
    {
        const auto image = test::paintToImage (*g.graph);
        int top = kH, bottom = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (test::coloursClose (image.getPixelAt (x, y), g.colours.graph, 40))
                {
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        return bottom - top;
    };

    // Levels are held to 0..1, so -3 must give the same title as 0, and 5 the full size.
    g.data.chaosGraphLevel = -3.0f;
    const auto low = inkHeight();
    g.data.chaosGraphLevel = 0.0f;
    EXPECT_EQ (inkHeight(), low);
    g.data.chaosGraphLevel = 5.0f;
    const auto high = inkHeight();
    EXPECT_GT (low, 50);
    // Ink is not as high as the font, so the ratio is compared: 121.6 / 108.8 is about 1.118. With
    // 80 rows at the low level, 87 to 92 rows would pass.
    EXPECT_NEAR ((double) high / low, 121.6 / 108.8, 0.04);
}

//==============================================================================
struct LiveGraph
{
    explicit LiveGraph (bool withSamples = true)
    {
        test::settingsRecord().openGLEnabled = true;
        if (withSamples)
            for (int i = 0; i < 1000; ++i)
                data.chaosGraphBuffer.push ({ std::sin (i * 0.05f), std::cos (i * 0.031f), std::sin (i * 0.02f), 0.0f });
        graph = std::make_unique<ChaosGraph> (data);
        colours.applyTo (*graph);
        // Comes last, so the graph already has its samples and colours when it goes on screen.
        host = std::make_unique<test::DesktopHost> (*graph, kW, kH, 20);
    }

    // The host was built around the graph, so it goes first, while the graph still exists.
    ~LiveGraph()
    {
        host.reset();
        graph.reset();
    }

    SharedDataObject data { 1000 };
    test::ViewColours colours;
    std::unique_ptr<ChaosGraph> graph;
    std::unique_ptr<test::DesktopHost> host;
};

bool cornersShowPanel (const juce::Image& image, juce::Colour panel)
{
    const auto w = image.getWidth() - 1, h = image.getHeight() - 1;
    return test::coloursClose (image.getPixelAt (0, 0), panel) && test::coloursClose (image.getPixelAt (w, 0), panel)
           && test::coloursClose (image.getPixelAt (0, h), panel) && test::coloursClose (image.getPixelAt (w, h), panel);
}

TEST (ChaosGraph, OpenGLPathShowsTheTitleThroughThePostEffect)
{
    ZYO_REQUIRE_DISPLAY();
    // Must exist before the graph, or shader messages written during start-up would be missed.
    test::StderrCapture log;
    LiveGraph live;
    ASSERT_TRUE (live.graph->openGLEnabled);

    // The component's own paint can show the title before the context's first frame: wait for
    // the curved-screen frame, whose corners show the panel.
    const auto titleShown = [&] (const juce::Image& image)
    { return test::hasColourIn (image, { 120, 110, 160, 80 }, live.colours.graph, 60); };
    const auto postEffectFrameShown = [&] (const juce::Image& image)
    { return titleShown (image) && cornersShowPanel (image, live.colours.panel); };
    ASSERT_TRUE (test::waitForScreen (*live.graph, postEffectFrameShown));
    const auto image = test::grabScreenArea (*live.graph);
    test::saveScreenshot (image, "chaos_graph_gl_title");

    // A frame with the post effect has been seen by now, so the shader messages are already in the
    // log and need no wait.
    EXPECT_TRUE (log.contains ("ChaosGraph: Attempting to compile vertex shader..."));
    EXPECT_TRUE (log.contains ("ChaosGraph: Shader program linked successfully"));

    // Three clicks on: the third projection's dots.
    for (int i = 0; i < 3; ++i)
        live.graph->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f,
                                                 0, 0, 0, 0, live.graph.get(), live.graph.get(), {}, { 5.0f, 5.0f }, {}, 1, false));
    test::pumpMessages (300);
    test::saveScreenshot (test::grabScreenArea (*live.graph), "chaos_graph_gl_dots");
}

TEST (ChaosGraph, OpenGLFramesComeOnlyWhenTheRingOrTheSceneMoves)
{
    ZYO_REQUIRE_DISPLAY();
    LiveGraph live;
    ASSERT_TRUE (test::waitForScreen (*live.graph, [&] (const juce::Image& image)
                                      { return test::hasColourIn (image, { 120, 110, 160, 80 }, live.colours.graph, 60); }));

    // Nothing plays: after the first picture, no frame.
    test::pumpMessages (500);
    // Taken after a pause, so that frames still on their way after the first picture are not
    // counted as new ones.
    const auto settled = live.graph->getRenderedFrameCount();
    test::pumpMessages (1000);
    EXPECT_EQ (live.graph->getRenderedFrameCount(), settled);

    // A voice writes the ring: frames again, and none once it stops.
    EXPECT_TRUE (test::pumpMessagesUntil ([&]
    {
        // The push is part of the polled condition, so the ring keeps moving until five more
        // frames have come.
        live.data.chaosGraphBuffer.push (kSample);
        return live.graph->getRenderedFrameCount() >= settled + 5;
    }, 5000));
    test::pumpMessages (500);
    const auto afterRing = live.graph->getRenderedFrameCount();
    test::pumpMessages (1000);
    EXPECT_EQ (live.graph->getRenderedFrameCount(), afterRing);

    // A click to the next scene draws it.
    live.graph->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f,
                                             0, 0, 0, 0, live.graph.get(), live.graph.get(), {}, { 5.0f, 5.0f }, {}, 1, false));
    EXPECT_TRUE (test::pumpMessagesUntil ([&] { return live.graph->getRenderedFrameCount() > afterRing; }, 5000));
}

TEST (ChaosGraph, HidingRemovesTheOpenGLWindowAndShowingBringsItBack)
{
    ZYO_REQUIRE_DISPLAY();
    LiveGraph live;
    const auto titleShown = [&] (const juce::Image& image)
    { return test::hasColourIn (image, { 120, 110, 160, 80 }, live.colours.graph, 60); };
    // The title must be seen first; otherwise the wait for the host's colour could succeed before
    // the graph was ever drawn.
    ASSERT_TRUE (test::waitForScreen (*live.graph, titleShown));

    // What an overlay does before it covers the editor: pause and hide.
    live.graph->renderingPaused = true;
    live.graph->setVisible (false);
    // The host window's own colour shows where the graph was.
    EXPECT_TRUE (test::waitForScreen (*live.graph, [&] (const juce::Image& image)
                                      { return test::coloursClose (image.getPixelAt (kW / 2, kH / 2), juce::Colours::darkgrey); }));

    live.graph->renderingPaused = false;
    live.graph->setVisible (true);
    // Neither the ring nor the scene moves here, so the new frame is asked for.
    live.graph->requestFrame();
    EXPECT_TRUE (test::waitForScreen (*live.graph, titleShown));
}

TEST (ChaosGraph, ForcedCompileFailureShowsOnlyTheBackground)
{
    ZYO_REQUIRE_DISPLAY();
    // A context below 3.2 gets the 110 version line, under which the shaders' in/out syntax
    // does not compile.
    if (! test::inFreshProcess())
        return test::expectPassesInFreshProcess ({ { "MESA_GL_VERSION_OVERRIDE", "3.1" } });

    // Only the fresh process, started with the version override in its environment, gets this far.
    test::StderrCapture log;
    LiveGraph live;

    ASSERT_TRUE (test::pumpMessagesUntil ([&] { return log.contains ("ChaosGraph: VERTEX SHADER COMPILATION FAILED!"); }, 10000));
    EXPECT_TRUE (log.contains ("Vertex shader error log: "));
    EXPECT_FALSE (log.contains ("Vertex shader source:"));  // the chaos graph does not log its sources
    // The centre and (150, 120) lie in the area where the other tests look for the title; the
    // other two points are opposite corners.
    const auto onlyBackground = [&] (const juce::Image& image)
    {
        for (auto [x, y] : { std::pair { 0, 0 }, { kW / 2, kH / 2 }, { 150, 120 }, { kW - 1, kH - 1 } })
            if (! test::coloursClose (image.getPixelAt (x, y), live.colours.panel, 1))
                return false;
        return true;
    };
    EXPECT_TRUE (test::waitForScreen (*live.graph, onlyBackground));
    test::saveScreenshot (test::grabScreenArea (*live.graph), "chaos_graph_gl_compile_failure");
}
} // namespace
} // namespace zyo
