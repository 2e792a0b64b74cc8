/*
 * Checks the CRT post effect in three steps: the GLSL version line chosen from a context's version
 * text, the CrtViewFrame read from a component and its parent, and the pixels that the shader
 * draws. For the pixels, a StageHarness shows a known picture through the effect in a desktop
 * window, and CrtReference works out the expected colours from the same picture and frame. Such a
 * test builds the harness, hosts it, waits for frames and only then reads results. Pixel rows
 * count from the bottom of the screen. The failure tests pass broken shader texts and expect
 * nothing but the background.
 */
#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "themes/ThemeManager.h"
#include "themes/lookandfeel/ModuleLookAndFeels.h"
#include "visuals/CrtShaderSources.h"
#include "visuals/support/CrtReference.h"
#include "visuals/support/DesktopHost.h"
#include "visuals/support/StageHarness.h"
#include "visuals/support/StderrCapture.h"

namespace zyo
{
namespace
{
using test::CrtReference;

TEST (CrtShaderVersion, VersionLineFollowsTheContextVersion)
{
    struct Case
    {
        const char* glVersion;
        const char* expected;
    };
    // The border is 3.2: from there on the line is 150, below it 110. "10.0" needs the whole major
    // number, not its first digit, and the ES text has words before the number. Empty, unreadable
    // and null texts must end up below the border.
    const Case cases[] = {
        { "4.5 (Core Profile) Mesa 22.3.6", "#version 150" },
        { "3.2.0 NVIDIA 535", "#version 150" },
        { "3.3", "#version 150" },
        { "10.0", "#version 150" },
        { "OpenGL ES 3.2 Mesa", "#version 150" },
        { "3.1 Mesa 22.3.6", "#version 110" },
        { "2.1 Mesa", "#version 110" },
        { "", "#version 110" },
        { "unknown", "#version 110" },
        { nullptr, "#version 110" },
    };

    for (const auto& c : cases)
    {
        const auto [major, minor] = crt::parseGLVersion (c.glVersion);
        EXPECT_EQ (crt::versionLineFor (major, minor), juce::String (c.expected))
            << (c.glVersion != nullptr ? c.glVersion : "(null)");
    }
}

TEST (CrtShaderVersion, SourcesBeginWithALineBreak)
{
    // The version line is put immediately before them and must stand on its own line.
    EXPECT_EQ (crt::vertexSource()[0], '\n');
    EXPECT_EQ (crt::fragmentSource()[0], '\n');
}

TEST (CrtViewFrame, GeometryComesFromTheViewAndItsParent)
{
    juce::Component parent, view;
    parent.setSize (300, 600);
    parent.addAndMakeVisible (view);
    view.setBounds (10, 120, 200, 150);
    view.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff123456));

    auto frame = CrtViewFrame::fromView (view);
    EXPECT_EQ (frame.componentYPos, 120.0f);
    EXPECT_EQ (frame.componentHeight, 150.0f);
    EXPECT_EQ (frame.parentHeight, 600.0f);
    EXPECT_EQ (frame.background, juce::Colour (0xff123456));
    // Without a gradient both colours equal the background, so mixing them in any proportion still
    // gives the plain colour.
    EXPECT_FALSE (frame.hasGradient);
    EXPECT_EQ (frame.gradientColour1, frame.background);
    EXPECT_EQ (frame.gradientColour2, frame.background);

    // The position includes the transform: 120 from the bounds plus 30 gives 150.
    view.setTransform (juce::AffineTransform::translation (0.0f, 30.0f));
    EXPECT_EQ (CrtViewFrame::fromView (view).componentYPos, 150.0f);

    // With no parent the view counts as its own panel: position 0 and its own height of 150,
    // although its bounds and transform are still set.
    parent.removeChildComponent (&view);
    frame = CrtViewFrame::fromView (view);
    EXPECT_EQ (frame.componentYPos, 0.0f);
    EXPECT_EQ (frame.parentHeight, 150.0f);
}

TEST (CrtViewFrame, GradientOnlyFromAThemedLookAndFeelWithItsFlagSet)
{
    ThemeManager::getInstance().loadThemes();
    ZYOscLookAndFeel themed;
    juce::LookAndFeel_V4 plain;
    const juce::ColourGradient gradient (juce::Colour (0xff112233), 0.0f, 0.0f, juce::Colour (0xff445566), 0.0f, 100.0f, false);

    struct Case
    {
        juce::LookAndFeel* laf;
        bool holdsGradient, flag, expectGradient;
    };
    // The gradient needs both the object and the flag, so the second and third rows each take one
    // away. The last row has a look and feel with neither member.
    const Case cases[] = {
        { &themed, true, true, true },
        { &themed, true, false, false },
        { &themed, false, true, false },
        { &plain, false, false, false },
    };

    for (const auto& c : cases)
    {
        // One themed object serves all rows, so both members are set afresh each time and nothing
        // carries over from the row before.
        themed.backgroundGradient = c.holdsGradient ? std::make_unique<juce::ColourGradient> (gradient) : nullptr;
        themed.hasBackgroundGradient = c.flag;

        juce::Component view;
        view.setLookAndFeel (c.laf);
        view.setSize (50, 40);
        view.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff808080));
        const auto frame = CrtViewFrame::fromView (view);
        // Detached once the frame is taken, so the view no longer refers to the look and feel; the
        // checks below use only the frame.
        view.setLookAndFeel (nullptr);

        EXPECT_EQ (frame.hasGradient, c.expectGradient);
        EXPECT_EQ (frame.gradientColour1, c.expectGradient ? juce::Colour (0xff112233) : frame.background);
        EXPECT_EQ (frame.gradientColour2, c.expectGradient ? juce::Colour (0xff445566) : frame.background);
    }
}

//==============================================================================
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A smooth picture with a bright middle (so the glow takes part) whose green grows with the
// row index: the first row is the bottom of the screen.
juce::Image makeTestPicture()
{
    juce::Image image (juce::Image::ARGB, kWidth, kHeight, true);
    // Red follows the column and green the row, so swapped axes or channels change the colours. At
    // (200, 150) both are 127, and blue is 200 everywhere.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (255 * x / kWidth), (juce::uint8) (255 * y / kHeight),
                                                  (juce::uint8) 200));
    return image;
}

// Equal heights stand for a view that fills its panel. The gradient test changes the members that
// place the view in a taller one.
CrtViewFrame plainFrame()
{
    CrtViewFrame frame;
    frame.background = juce::Colour (0xff304050);
    frame.gradientColour1 = frame.gradientColour2 = frame.background;
    frame.componentHeight = (float) kHeight;
    frame.parentHeight = (float) kHeight;
    return frame;
}

// Returns false when the time runs out, so callers assert on it before they read any pixel.
bool waitForFrames (test::StageHarness& harness, int count = 3)
{
    return test::pumpMessagesUntil ([&] { return harness.frames.load() >= count; }, 10000);
}

void expectPixelMatchesReference (const test::StageHarness& harness, const CrtReference& reference, int x, int y)
{
    // Shaders run at pixel centres, hence the half: column 200 is 200.5 / 400 = 0.50125. The
    // reference must be asked for that same point.
    const auto expected = reference.shade (((float) x + 0.5f) / kWidth, ((float) y + 0.5f) / kHeight);
    const auto actual = harness.pixelFromBottom (x, y);
    const float got[3] = { actual.getFloatRed(), actual.getFloatGreen(), actual.getFloatBlue() };
    // Allows two and a half steps of an 8-bit channel, which leaves room for rounding.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (got[i], expected[(size_t) i], 2.5f / 255.0f) << "pixel " << x << ", " << y << " channel " << i;
}

// The first pixel along a row (from the left) that lies well inside the shadow band, away from
// both of its edges.
int firstPixelInShadow (int y)
{
    for (int x = 0; x < kWidth; ++x)
    {
        const auto d = CrtReference::screenDistance (((float) x + 0.5f) / kWidth, ((float) y + 0.5f) / kHeight);
        if (d > 0.0015f && d < 0.0065f)
            return x;
    }
    // No pixel of the row qualifies; the caller's ASSERT_GT stops the test before -1 is used as a
    // column.
    return -1;
}

TEST (CrtPostEffect, CompilesLinksAndLogsEachStep)
{
    ZYO_REQUIRE_DISPLAY();
    test::StderrCapture log;
    test::StageHarness harness (makeTestPicture(), plainFrame());
    test::DesktopHost host (harness, kWidth, kHeight);

    ASSERT_TRUE (waitForFrames (harness));
    EXPECT_TRUE (harness.ready);
    // Each line is looked for on its own, so their order is not checked.
    for (auto* line : { "StageHarness: Attempting to compile vertex shader...",
                        "StageHarness: Vertex shader compiled successfully",
                        "StageHarness: Attempting to compile fragment shader...",
                        "StageHarness: Fragment shader compiled successfully",
                        "StageHarness: Attempting to link shader program...",
                        "StageHarness: Shader program linked successfully" })
        EXPECT_TRUE (log.contains (line)) << line;
}

TEST (CrtPostEffect, ShaderMatchesTheReferenceAtChosenPoints)
{
    ZYO_REQUIRE_DISPLAY();
    // Kept in locals because the harness and the reference must work from the same picture and
    // frame.
    const auto picture = makeTestPicture();
    const auto frame = plainFrame();
    test::StageHarness harness (picture, frame);
    test::DesktopHost host (harness, kWidth, kHeight);
    ASSERT_TRUE (waitForFrames (harness));
    // On a scaled display the frame could have another size, and the pixel coordinates below would
    // no longer match the reference.
    ASSERT_EQ (harness.frameWidth(), kWidth);

    const CrtReference reference (picture, frame);

    // Content: middle (with glow), off-centre points near each corner of the screen.
    for (auto [x, y] : { std::pair { 200, 150 }, { 60, 80 }, { 340, 240 }, { 80, 250 }, { 320, 40 } })
    {
        // Makes sure that the chosen point is picture content, so that a match in the shadow or
        // the background cannot stand in for it.
        ASSERT_EQ (CrtReference::region (((float) x + 0.5f) / kWidth, ((float) y + 0.5f) / kHeight), CrtReference::Region::screen);
        expectPixelMatchesReference (harness, reference, x, y);
    }

    // The recessed shadow just outside the screen on the middle row.
    const auto shadowX = firstPixelInShadow (kHeight / 2);
    ASSERT_GT (shadowX, 0);
    expectPixelMatchesReference (harness, reference, shadowX, kHeight / 2);

    // The four corners of the view lie outside the curved screen: plain background.
    for (auto [x, y] : { std::pair { 0, 0 }, { kWidth - 1, 0 }, { 0, kHeight - 1 }, { kWidth - 1, kHeight - 1 } })
    {
        EXPECT_EQ (CrtReference::region (((float) x + 0.5f) / kWidth, ((float) y + 0.5f) / kHeight), CrtReference::Region::background);
        // Compared exactly, since no shading applies here. Alpha is set to 255 so that only the
        // colour counts.
        EXPECT_EQ (harness.pixelFromBottom (x, y).withAlpha ((juce::uint8) 255), frame.background);
    }

    // The picture's first row shows at the bottom: less green low on the screen than high.
    EXPECT_LT (harness.pixelFromBottom (200, 40).getGreen(), harness.pixelFromBottom (200, 260).getGreen());
}

TEST (CrtPostEffect, GradientBackgroundFollowsThePanelHeight)
{
    ZYO_REQUIRE_DISPLAY();
    const auto picture = makeTestPicture();
    auto frame = plainFrame();
    frame.hasGradient = true;
    frame.gradientColour1 = juce::Colour (0xff000080);
    frame.gradientColour2 = juce::Colour (0xffff8000);
    // The view covers 100 to 400 of a panel 600 high, so it shows only part of the gradient, which
    // spans the whole panel.
    frame.componentYPos = 100.0f;
    frame.parentHeight = 600.0f;

    test::StageHarness harness (picture, frame);
    test::DesktopHost host (harness, kWidth, kHeight);
    ASSERT_TRUE (waitForFrames (harness));

    const CrtReference reference (picture, frame);
    for (auto [x, y] : { std::pair { 0, 0 }, { kWidth - 1, kHeight - 1 }, { 0, kHeight / 2 } })
        expectPixelMatchesReference (harness, reference, x, y);

    // Top corner: f = (100 + 0.5) / 600 of the way to the second colour; bottom corner
    // (100 + 299.5) / 600.
    const auto top = harness.pixelFromBottom (0, kHeight - 1);
    // Red runs from 0 in the first colour to 255 in the second, so it equals 255 * f: about 42.7
    // here and 169.8 at the bottom.
    EXPECT_NEAR (top.getRed(), 100.5 / 600.0 * 255, 2.0);
    const auto bottom = harness.pixelFromBottom (0, 0);
    EXPECT_NEAR (bottom.getRed(), 399.5 / 600.0 * 255, 2.0);
}

struct FailureCase
{
    const char* name;
    CrtPostEffect::ShaderTexts texts;
    const char* failureLine;
    const char* errorLogLine;
    // True for the two compile failures, whose source goes to the log, and false for the link
    // failure.
    bool sourceLogged;
};

class CrtPostEffectFailure : public testing::TestWithParam<int>
{
public:
    // Static, so that both the test body and the name function at the end can look up a case by
    // its index.
    static std::vector<FailureCase> cases()
    {
        const auto standard = CrtPostEffect::standardTexts();
        // Each case breaks one text and keeps the standard one for the other stage. The link case
        // has no main, which a compiler accepts but the linker does not.
        return {
            { "vertex", { "\nthis is not a shader;\n", standard.fragment }, "StageHarness: VERTEX SHADER COMPILATION FAILED!",
              "Vertex shader error log: ", true },
            { "fragment", { standard.vertex, "\nvoid main() { undefinedCall(); }\n" },
              "StageHarness: FRAGMENT SHADER COMPILATION FAILED!", "Fragment shader error log: ", true },
            { "link", { standard.vertex, "\nout vec4 FragColor;\n" }, "StageHarness: SHADER PROGRAM LINKING FAILED!",
              "Linking error log: ", false },
        };
    }
};

TEST_P (CrtPostEffectFailure, LogsAndShowsOnlyTheBackground)
{
    ZYO_REQUIRE_DISPLAY();
    // A copy, because the vector returned by cases() is gone at the end of this statement.
    const auto c = cases()[(size_t) GetParam()];
    test::StderrCapture log;
    const auto frame = plainFrame();
    test::StageHarness harness (makeTestPicture(), frame, c.texts);
    test::DesktopHost host (harness, kWidth, kHeight);
    // Frames must keep coming even though the shader program could not be built.
    ASSERT_TRUE (waitForFrames (harness));

    EXPECT_FALSE (harness.ready);
    EXPECT_TRUE (log.contains (c.failureLine)) << log.text();
    EXPECT_TRUE (log.contains (c.errorLogLine));
    EXPECT_FALSE (log.contains ("StageHarness: Shader program linked successfully"));
    // The version line belongs to the logged source, so it must follow the heading directly.
    EXPECT_EQ (log.contains ("shader source:\n#version"), c.sourceLogged);

    // The centre and (60, 80) show picture content when the shader works, so background there
    // means that the picture was left out.
    for (auto [x, y] : { std::pair { 0, 0 }, { kWidth / 2, kHeight / 2 }, { 60, 80 }, { kWidth - 1, kHeight - 1 } })
        EXPECT_EQ (harness.pixelFromBottom (x, y).withAlpha ((juce::uint8) 255), frame.background) << x << ", " << y;
}

// The values are indices into cases(), so a new case also needs its index here. The names become
// part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P (Stage, CrtPostEffectFailure, testing::Values (0, 1, 2),
                          [] (const auto& caseInfo) { return std::string (CrtPostEffectFailure::cases()[(size_t) caseInfo.param].name); });
} // namespace
} // namespace zyo
