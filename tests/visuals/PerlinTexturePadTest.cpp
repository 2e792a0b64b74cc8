#include <gtest/gtest.h>

#include "modulation/PerlimModulator.h"
#include "common/ModuleTexts.h"
#include "processor/ParameterChangeHub.h"
#include "processor/SharedDataObject.h"
#include "support/HeadlessProcessor.h"
#include "themes/ThemeManager.h"
#include "visuals/PerlinTexturePad.h"
#include "visuals/support/ScreenGrab.h"
#include "visuals/support/ViewTestSupport.h"

namespace zyo
{
namespace
{
constexpr int kPad = 360;

juce::MouseEvent eventAt (juce::Component& target, float x, float y)
{
    const juce::Point<float> at { x, y };
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}

TEST (PerlinTexturePad, MapIsDeterministicForASeed)
{
    PerlinTexturePad a, b, c;
    a.generateTexture (1.0f, 2, { 12.0f, -40.0f }, 77, 1.0f);
    b.generateTexture (1.0f, 2, { 12.0f, -40.0f }, 77, 1.0f);
    c.generateTexture (1.0f, 2, { 12.0f, -40.0f }, 78, 1.0f);
    EXPECT_TRUE (test::samePixels (a.getTextureCopy(), b.getTextureCopy()));
    EXPECT_FALSE (test::samePixels (a.getTextureCopy(), c.getTextureCopy()));
}

TEST (PerlinTexturePad, DriftingMapMatchesOneDrawnAfresh)
{
    // One pad follows the field as it drifts (keeping what it can of the last map); each step
    // must match a new pad drawn at that place alone.
    struct Step
    {
        float x, y, scale;
        int seed;
    };
    const Step steps[] = { { 12.0f, -40.0f, 1.0f, 5 }, { 15.7f, -40.0f, 1.0f, 5 },  { 15.0f, -33.2f, 1.0f, 5 },
                           { 9.0f, -37.0f, 1.0f, 5 },  { 14.0f, -45.0f, 1.0f, 5 }, { 9.0f, -120.0f, 1.0f, 5 }, { 300.0f, -120.0f, 1.0f, 5 },
                           { 301.0f, -121.0f, 2.0f, 5 }, { 302.0f, -121.0f, 2.0f, 6 }, { 175.0f, 6.0f, 2.0f, 6 } };

    PerlinTexturePad drifting;
    for (const auto& step : steps)
    {
        PerlinTexturePad fresh;
        drifting.generateTexture (step.scale, 2, { step.x, step.y }, step.seed, 1.0f);
        fresh.generateTexture (step.scale, 2, { step.x, step.y }, step.seed, 1.0f);
        EXPECT_TRUE (test::samePixels (drifting.getTextureCopy(), fresh.getTextureCopy())) << step.x << ", " << step.y;
    }
}

TEST (PerlinTexturePad, BuiltInRampRunsFromDeepBlueToPalePink)
{
    const auto& ramp = PerlinTexturePad::defaultRamp();
    ASSERT_EQ (ramp.size(), 9);
    EXPECT_EQ (ramp.getFirst(), juce::Colour (0xff003d89));
    EXPECT_EQ (ramp.getLast(), juce::Colour (0xffffc8c8));

    // A very high contrast pushes the values to the ends of the ramp, both of which appear;
    // contrast 0 flattens the field onto the ramp's middle colour.
    PerlinTexturePad pad;
    pad.generateTexture (3.0f, 1, {}, 5, 1.0e6f);
    auto texture = pad.getTextureCopy();
    bool sawFirst = false, sawLast = false;
    for (int y = 0; y < texture.getHeight(); ++y)
        for (int x = 0; x < texture.getWidth(); ++x)
        {
            sawFirst |= texture.getPixelAt (x, y) == ramp.getFirst();
            sawLast |= texture.getPixelAt (x, y) == ramp.getLast();
        }
    EXPECT_TRUE (sawFirst);
    EXPECT_TRUE (sawLast);

    pad.generateTexture (3.0f, 1, {}, 5, 0.0f);
    texture = pad.getTextureCopy();
    for (auto [x, y] : { std::pair { 0, 0 }, { 64, 64 }, { 127, 5 } })
        EXPECT_EQ (texture.getPixelAt (x, y), juce::Colour (0xffc8c800));
}

TEST (PerlinTexturePad, ThemeRampReplacesTheBuiltInOne)
{
    auto& theme = ThemeManager::getInstance().currentTheme;
    const auto saved = theme.texturePadColors;

    // One colour: the whole map in it.
    theme.texturePadColors = { juce::Colour (0xff123456) };
    PerlinTexturePad pad;
    pad.generateTexture (2.0f, 2, { 3.0f, 4.0f }, 11, 1.0f);
    auto texture = pad.getTextureCopy();
    for (auto [x, y] : { std::pair { 0, 0 }, { 50, 90 }, { 127, 127 } })
        EXPECT_EQ (texture.getPixelAt (x, y), juce::Colour (0xff123456));

    // Two colours: the ends of the field reach them, the middle blends.
    theme.texturePadColors = { juce::Colours::black, juce::Colours::white };
    pad.generateTexture (2.0f, 2, { 3.0f, 4.0f }, 11, 0.0f);  // contrast 0: all in the middle
    texture = pad.getTextureCopy();
    EXPECT_EQ (texture.getPixelAt (10, 10), juce::Colours::black.interpolatedWith (juce::Colours::white, 0.5f));

    // An empty theme list falls back to the built-in ramp.
    theme.texturePadColors = {};
    pad.generateTexture (2.0f, 2, { 3.0f, 4.0f }, 11, 0.0f);
    EXPECT_EQ (pad.getTextureCopy().getPixelAt (10, 10), juce::Colour (0xffc8c800));
    theme.texturePadColors = saved;
}

TEST (PerlinTexturePad, ContrastCurve)
{
    struct Case
    {
        float u, contrast, expected;
    };
    const Case cases[] = {
        { 0.3f, 1.0f, 0.3f },    { 0.5f, 3.0f, 0.5f },    { 0.75f, 0.5f, 0.625f }, { 0.25f, 0.5f, 0.375f },
        { 0.75f, 2.0f, 0.8535534f }, { 0.0f, 2.0f, 0.0f }, { 1.0f, 2.0f, 1.0f },   { 0.6f, 0.0f, 0.5f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (PerlinTexturePad::contrastCurve (c.u, c.contrast), c.expected, 1e-5f) << c.u << " / " << c.contrast;
}

// The colour the map gives a value v in -1..1 (built-in ramp, contrast 1).
juce::Colour rampColour (float v)
{
    const auto& ramp = PerlinTexturePad::defaultRamp();
    const auto q = juce::jlimit (0.0f, 1.0f, 0.5f * v + 0.5f) * 8.0f;
    const auto k = (int) q;
    return k < 8 ? ramp[k].interpolatedWith (ramp[k + 1], q - (float) k) : ramp[8];
}

TEST (PerlinTexturePad, PadAndModulatorAgreeAtTheSameLatticePoint)
{
    for (int octaves = 1; octaves <= 3; ++octaves)
    {
        PerlimModulator field ("PIM2@0");
        field.prepareToPlay (512, 44100.0);
        field.octaves = octaves;
        field.scale = 2.5f;
        field.seed = 4242;
        field.directionX = field.directionY = 0.0f;  // no drift: the offset stays put
        field.fieldOffset = { 1000.0, -500.0 };
        field.position = { PerlimModulator::Position { 0.25f, 0.25f }, PerlimModulator::Position { 0.5f, 0.125f },
                           PerlimModulator::Position { 0.9f, 0.6f }, PerlimModulator::Position { 0.0f, 1.0f } };

        std::array<float, 4> out {};
        field.computeOutputs (out.data(), 0);

        SharedDataObject shared (16);
        field.sharedData = &shared;
        field.voiceIndex = 0;
        field.publishToDisplay (out.data());
        const auto& record = shared.noiseFieldViews[0];

        PerlinTexturePad pad;
        pad.generateTexture (record.scale.load(), record.octaves.load(), { record.fieldOffsetX.load(), record.fieldOffsetY.load() },
                             record.seed.load(), record.contrast.load());
        const auto texture = pad.getTextureCopy();

        for (int i = 0; i < 4; ++i)
        {
            // The probe's lattice point, as the modulator finds it, in the pad's grid.
            const auto& p = field.position[(size_t) i];
            const auto gx = (int) std::trunc (127.0 * p.x + 1000.0);
            const auto gy = (int) std::trunc (127.0 - 500.0 - 127.0 * p.y);
            const auto column = gx - 1000, row = 127 - (gy - (-500));
            ASSERT_TRUE (juce::isPositiveAndBelow (column, 128) && juce::isPositiveAndBelow (row, 128));
            EXPECT_EQ (texture.getPixelAt (column, row), rampColour (out[(size_t) i])) << octaves << " octaves, probe " << i;
        }
    }
}

TEST (PerlinTexturePad, GrabDragAndRelease)
{
    PerlinTexturePad pad;
    pad.flipVertically = false;
    pad.setSize (kPad, kPad);
    EXPECT_EQ (pad.getHighlightedProbe(), 3);  // omega highlighted, alpha in the info box
    EXPECT_EQ (pad.getSelectedProbe(), 0);

    std::vector<int> grabs;
    std::vector<std::pair<int, juce::Point<float>>> moves;
    pad.onProbeGrabbed = [&] (int i) { grabs.push_back (i); };
    pad.onProbeMoved = [&] (int i, juce::Point<float> p) { moves.emplace_back (i, p); };

    // Farther than 0.05 from every probe: nothing.
    pad.mouseDown (eventAt (pad, 0.5f * kPad, 0.5f * kPad));
    EXPECT_EQ (pad.getGrabbedProbe(), -1);
    pad.mouseDrag (eventAt (pad, 10.0f, 10.0f));
    EXPECT_TRUE (grabs.empty());
    EXPECT_TRUE (moves.empty());

    // Gamma at (0.25, 0.75): 0.04 away is a grab.
    pad.mouseDown (eventAt (pad, 0.29f * kPad, 0.75f * kPad));
    EXPECT_EQ (grabs, std::vector<int> { 2 });
    EXPECT_EQ (pad.getGrabbedProbe(), 2);
    EXPECT_EQ (pad.getSelectedProbe(), 2);
    EXPECT_EQ (pad.getHighlightedProbe(), 2);
    EXPECT_TRUE (pad.getProbe (2).dragging);
    EXPECT_EQ (pad.getProbe (2).order, 1);

    // Dragging past the edges pins the probe at 0 or 1.
    pad.mouseDrag (eventAt (pad, -50.0f, 1.2f * kPad));
    ASSERT_EQ (moves.size(), 1u);
    EXPECT_EQ (moves[0].first, 2);
    EXPECT_EQ (moves[0].second, (juce::Point<float> { 0.0f, 1.0f }));
    pad.mouseDrag (eventAt (pad, 0.6f * kPad, 0.3f * kPad));
    EXPECT_NEAR (pad.getProbe (2).x, 0.6f, 1e-6f);
    EXPECT_NEAR (pad.getProbe (2).y, 0.3f, 1e-6f);

    // Release ends the grab without moving.
    pad.mouseUp (eventAt (pad, 0.0f, 0.0f));
    EXPECT_EQ (pad.getGrabbedProbe(), -1);
    EXPECT_FALSE (pad.getProbe (2).dragging);
    EXPECT_EQ (moves.size(), 2u);
    EXPECT_NEAR (pad.getProbe (2).x, 0.6f, 1e-6f);
}

TEST (PerlinTexturePad, FlippedPadReadsMouseYFromTheBottom)
{
    PerlinTexturePad pad;  // flipVertically stays true, as inside the OpenGL pad
    pad.setSize (kPad, kPad);
    int grabbed = -1;
    pad.onProbeGrabbed = [&] (int i) { grabbed = i; };

    // Alpha (0.25, 0.25) is reached at y = 0.75 of the component's height.
    pad.mouseDown (eventAt (pad, 0.25f * kPad, 0.75f * kPad));
    EXPECT_EQ (grabbed, 0);
}

TEST (PerlinTexturePad, EqualOrdersHitTheLowerIndexButDrawTheHigherOnTop)
{
    PerlinTexturePad pad;
    pad.flipVertically = false;
    pad.setSize (kPad, kPad);

    // Grabbing alpha first gives it order 1, the same as beta's.
    pad.mouseDown (eventAt (pad, 0.25f * kPad, 0.25f * kPad));
    pad.mouseUp (eventAt (pad, 0.25f * kPad, 0.25f * kPad));
    ASSERT_EQ (pad.getProbe (0).order, pad.getProbe (1).order);

    pad.setProbePosition (1, 0.25f, 0.25f);
    int grabbed = -1;
    pad.onProbeGrabbed = [&] (int i) { grabbed = i; };
    pad.mouseDown (eventAt (pad, 0.25f * kPad, 0.25f * kPad));
    EXPECT_EQ (grabbed, 0);

    // selectProbe raises without grabbing.
    pad.mouseUp (eventAt (pad, 0.0f, 0.0f));
    pad.selectProbe (3);
    EXPECT_EQ (pad.getSelectedProbe(), 3);
    EXPECT_EQ (pad.getHighlightedProbe(), 3);
    EXPECT_EQ (pad.getGrabbedProbe(), -1);
    EXPECT_GT (pad.getProbe (3).order, pad.getProbe (0).order);
}

TEST (PerlinTexturePad, InfoBoxNamesTheSelectedProbeAndItsSurveyPosition)
{
    EXPECT_EQ (texts::probeShortLabels, (juce::StringArray { juce::String::fromUTF8 (u8"pα"), juce::String::fromUTF8 (u8"pβ"),
                                                              juce::String::fromUTF8 (u8"pγ"), juce::String::fromUTF8 (u8"pω") }));

    PerlinTexturePad pad;
    EXPECT_EQ (pad.infoLines(), (juce::StringArray { juce::String::fromUTF8 (u8"Probe α"), "Position: 0.3, 0.3" }));

    // Offset in grid steps plus 1.28 x scale x the probe's position.
    pad.generateTexture (2.0f, 1, { 10.0f, -20.0f }, 1, 1.0f);
    pad.selectProbe (1);  // beta at (0.75, 0.25)
    EXPECT_EQ (pad.infoLines(), (juce::StringArray { juce::String::fromUTF8 (u8"Probe β"), "Position: 11.9, -19.4" }));
}

TEST (PerlinTexturePad, PaintShowsProbesLabelsAndInfoBoxTheRightWayUp)
{
    test::ViewColours colours;
    for (const bool flipped : { false, true })
    {
        PerlinTexturePad pad;
        pad.flipVertically = flipped;
        pad.setSize (kPad, kPad);
        pad.generateTexture (1.0f, 2, {}, 9, 1.0f);

        auto image = test::paintToImage (pad);
        if (flipped)  // what the OpenGL stage shows
            image = [&]
            {
                juce::Image upright (juce::Image::ARGB, kPad, kPad, true);
                juce::Graphics g (upright);
                g.drawImageTransformed (image, juce::AffineTransform::verticalFlip ((float) kPad));
                return upright;
            }();
        test::saveScreenshot (image, flipped ? "noise_pad_flipped_back" : "noise_pad_software");

        // Probe bodies (white) at their positions; the info box dark at the top right.
        for (auto [x, y] : { std::pair { 0.25f, 0.25f }, { 0.75f, 0.25f }, { 0.25f, 0.75f }, { 0.75f, 0.75f } })
            EXPECT_GT (image.getPixelAt ((int) (x * kPad), (int) (y * kPad)).getBrightness(), 0.7f) << flipped;
        EXPECT_LT (image.getPixelAt (kPad - 120, 12).getBrightness(), 0.5f) << flipped;

        // The labels face the centre: alpha's label is below-right of it.
        EXPECT_TRUE (test::hasColourIn (image, { (int) (0.25f * kPad) + 10, (int) (0.25f * kPad) + 10, 25, 14 },
                                        juce::Colours::white, 65)) << flipped;
        EXPECT_FALSE (test::hasColourIn (image, { (int) (0.25f * kPad) - 35, (int) (0.25f * kPad) + 10, 25, 14 },
                                         juce::Colours::white, 65)) << flipped;
    }
}

TEST (PerlinTexturePad, GridLinesEveryFourthHeavierNegativeIndicesIncluded)
{
    // At scale 1 the pad spans 1.28 survey units, a line every 0.04: x = 11.25 px on a 360 pad is
    // line 1 (light) at offset 0, and line -24 (heavy) at offset -100 grid steps (-1 survey unit).
    auto alphaAt = [] (juce::Point<float> offset, int x)
    {
        juce::Image image (juce::Image::ARGB, kPad, kPad, true);
        juce::Graphics g (image);
        PerlinTexturePad::paintGrid (g, (float) kPad, (float) kPad, offset, 1.0f);
        return image.getPixelAt (x, kPad / 3 + 1).getAlpha();
    };

    const auto light = alphaAt ({ 0.0f, 0.0f }, 11);
    const auto heavy = alphaAt ({ -100.0f, 0.0f }, 11);
    EXPECT_GT (light, 0);
    EXPECT_GT (heavy, light + 20);
    EXPECT_EQ (alphaAt ({ 0.0f, 0.0f }, 16), 0);  // between lines

    // A far drifted offset still draws its lines (and the walk ends).
    juce::Image far (juce::Image::ARGB, kPad, kPad, true);
    {
        juce::Graphics g (far);
        PerlinTexturePad::paintGrid (g, (float) kPad, (float) kPad, { 3.0e9f, -3.0e9f }, 0.1f);
    }
    bool inked = false;
    for (int x = 0; x < kPad; ++x)
        inked |= far.getPixelAt (x, kPad / 3 + 1).getAlpha() > 0;
    EXPECT_TRUE (inked);
}

//==============================================================================
// How the noise-field panel wires the pad: a grab opens a named transaction, moves write the
// probe's two position parameters as the user's edits, so one drag is one undo step.
TEST (PerlinTexturePad, ADragIsOneUndoStepMoveProbe)
{
    test::HeadlessProcessor processor;
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state (
        processor, nullptr, "PARAMETERS",
        { std::make_unique<juce::AudioParameterFloat> ("PIM2_POS2_X", "x", 0.0f, 1.0f, 0.75f),
          std::make_unique<juce::AudioParameterFloat> ("PIM2_POS2_Y", "y", 0.0f, 1.0f, 0.25f) });
    const ParameterChangeHub hub (processor, &undo);
    auto* px = state.getParameter ("PIM2_POS2_X");
    auto* py = state.getParameter ("PIM2_POS2_Y");

    PerlinTexturePad pad;
    pad.flipVertically = false;
    pad.setSize (kPad, kPad);
    pad.onProbeGrabbed = [&] (int i) { undo.beginNewTransaction ("Move Probe " + juce::String (i + 1)); };
    pad.onProbeMoved = [&] (int, juce::Point<float> p)
    {
        ParameterChangeHub::setAsUserEdit (*px, p.x);
        ParameterChangeHub::setAsUserEdit (*py, p.y);
    };

    undo.beginNewTransaction();
    pad.mouseDown (eventAt (pad, 0.75f * kPad, 0.25f * kPad));
    for (int step = 1; step <= 5; ++step)
        pad.mouseDrag (eventAt (pad, (0.75f - 0.1f * (float) step) * kPad, (0.25f + 0.1f * (float) step) * kPad));
    pad.mouseUp (eventAt (pad, 0.0f, 0.0f));

    EXPECT_NEAR (px->getValue(), 0.25f, 1e-6f);
    EXPECT_NEAR (py->getValue(), 0.75f, 1e-6f);
    EXPECT_EQ (undo.getUndoDescription(), "Move Probe 2");

    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (px->getValue(), 0.75f, 1e-6f);
    EXPECT_NEAR (py->getValue(), 0.25f, 1e-6f);
    EXPECT_FALSE (undo.canUndo());
}
} // namespace
} // namespace zyo
