/*
 * Exercises the noise field panel from its layout to its probes, both ways: mouse drags on the pad
 * must reach the parameters as one undo step, and parameter changes must reach the pad through the
 * panel's tick. The fixture puts four probes at known places and switches OpenGL off before the
 * panel exists. Code uses probe indices 0 to 3, while parameter IDs and undo names count from 1,
 * so index 1 is PIM2_POS2 and "Move Probe 2".
 */
#include <gtest/gtest.h>

#include "panels/PIM2GUI.h"
#include "panels/ModulePanelTestSupport.h"
#include "panels/StaticImageComponent.h"
#include "visuals/PerlinTexturePad.h"

#include <thread>

using namespace zyo;
using namespace zyo::test;

namespace
{
// Keeps values in order of arrival without their IDs, so it should listen to one parameter at a
// time. The vector has no lock, so changes must come from the test's own thread.
struct ValueRecorder : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String&, float value) override { values.push_back (value); }
    std::vector<float> values;
};

struct NoiseFieldFixture : ::testing::Test
{
    NoiseFieldFixture()
    {
        // Probes far apart, so a press grabs exactly one.
        const float positions[4][2] { { 0.2f, 0.2f }, { 0.3f, 0.6f }, { 0.7f, 0.3f }, { 0.8f, 0.8f } };
        for (int p = 0; p < 4; ++p)
        {
            // True selects the X parameter and false the Y parameter; both take normalised values
            // from 0 to 1.
            parameterOf (rig, PIM2GUI::positionID (p, true)).setValueNotifyingHost (positions[p][0]);
            parameterOf (rig, PIM2GUI::positionID (p, false)).setValueNotifyingHost (positions[p][1]);
        }
        flushParameterState();
        // Drops whatever the set-up left behind, because the drag test expects nothing to undo
        // after a single step back.
        rig.rig.undo().clearUndoHistory();

        panel = std::make_unique<PIM2GUI> (rig.state(), rig.shared());
        panel->setSize (740, 420);
    }

    // The singleton outlives the fixture, so the setting must not stay off for later tests.
    ~NoiseFieldFixture() override { ZYOSingleton::getInstance()->config.openGLEnabled = true; }

    float normalised (const juce::String& id) { return parameterOf (rig, id).getValue(); }
    PerlinTexturePad& pad() { return panel->getActivePad(); }
    // Turns normalised coordinates into pixels of the active pad, so the tests can speak of probe
    // positions directly.
    juce::Point<float> onPad (float x, float y)
    {
        return { x * (float) pad().getWidth(), y * (float) pad().getHeight() };
    }

    // Members are initialised in order of declaration, so standing first makes this run before the
    // rig and panel are built. Only the side effect matters, not the value.
    bool openGLOff = [] { ZYOSingleton::getInstance()->config.openGLEnabled = false; return true; }();
    PanelRig rig;
    std::unique_ptr<PIM2GUI> panel;
};

struct BoundsCase
{
    const char* what;
    std::function<juce::Component& (PIM2GUI&)> get;
    juce::Rectangle<int> expected;
};
} // namespace

TEST_F (NoiseFieldFixture, laysOutColumnsAtTheRowWidth)
{
    // The width limits the map here: 740 - 2 * 10 for the margins - 2 * 180 for the side columns =
    // 360. The height offers 372, from 38 to 410, so the square sits (372 - 360) / 2 = 6 lower, at
    // y 44.
    const std::vector<BoundsCase> cases {
        { "map", [] (PIM2GUI& p) -> juce::Component& { return *p.getTexturePad(); }, { 190, 44, 360, 360 } },
        { "speed", [] (PIM2GUI& p) -> juce::Component& { return p.getSpeedKnob(); }, { 12, 38, 86, 106 } },
        { "scale", [] (PIM2GUI& p) -> juce::Component& { return p.getScaleKnob(); }, { 102, 38, 86, 106 } },
        { "direction", [] (PIM2GUI& p) -> juce::Component& { return p.getDirectionPad(); }, { 26, 150, 147, 147 } },
        { "octaves", [] (PIM2GUI& p) -> juce::Component& { return p.getOctavesKnob(); }, { 12, 303, 86, 107 } },
        { "label 1", [] (PIM2GUI& p) -> juce::Component& { return p.getProbeLabel (0); }, { 553, 41, 174, 12 } },
        { "bipolar 1", [] (PIM2GUI& p) -> juce::Component& { return p.getBipolarToggle (0); }, { 556, 61, 53, 58 } },
        { "gain 1", [] (PIM2GUI& p) -> juce::Component& { return p.getGainKnob (0); }, { 610, 47, 120, 87 } },
        { "gain 2", [] (PIM2GUI& p) -> juce::Component& { return p.getGainKnob (1); }, { 610, 140, 120, 87 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.get (*panel).getBounds(), c.expected) << c.what;

    // Sections lie 93 apart, so the fourth starts at 41 + 3 * 93 = 320.
    EXPECT_EQ (panel->getProbeSectionArea (3), juce::Rectangle<int> (553, 320, 174, 87));
    EXPECT_NEAR (panel->getTitleLabel().getBounds().getCentreX(), 370, 1);
    EXPECT_EQ (panel->getTitleLabel().getText(), juce::String::fromUTF8 ("RID\xc2\xb2 Topographic Surface Surveyor"));

    // Wider: the side columns stay at 180, the map is the largest square, centred.
    panel->setSize (1000, 420);
    // Now the height limits it: 1000 - 20 - 360 = 620 across but still 372 high, so x is 190 +
    // (620 - 372) / 2 = 314.
    EXPECT_EQ (panel->getTexturePad()->getBounds(), juce::Rectangle<int> (314, 38, 372, 372));
}

TEST_F (NoiseFieldFixture, draggingProbeBetaIsOneUndoStep)
{
    const auto x0 = normalised ("PIM2_POS2_X"), y0 = normalised ("PIM2_POS2_Y");
    auto& p = pad();

    // The press lands exactly on index 1, placed at (0.3, 0.6) by the fixture.
    p.mouseDown (mouseAt (p, onPad (0.3f, 0.6f)));
    // Several moves, each carrying the original press position, so that a transaction opened per
    // move would show up in the undo history.
    for (auto step : { 0.35f, 0.45f, 0.5f })
        p.mouseDrag (mouseAt (p, onPad (step, step + 0.2f), leftButton(), 1, onPad (0.3f, 0.6f)));
    p.mouseUp (mouseAt (p, onPad (0.5f, 0.7f)));
    flushParameterState();

    // The tolerance of 0.01 is 3.6 pixels on the 360 pixel map.
    EXPECT_NEAR (normalised ("PIM2_POS2_X"), 0.5f, 0.01f);
    EXPECT_NEAR (normalised ("PIM2_POS2_Y"), 0.7f, 0.01f);
    EXPECT_NEAR (normalised ("PIM2_POS1_X"), 0.2f, 1.0e-4f);
    EXPECT_EQ (rig.rig.undo().getUndoDescription(), "Move Probe 2");

    rig.rig.undo().undo();
    EXPECT_NEAR (normalised ("PIM2_POS2_X"), x0, 1.0e-4f);
    EXPECT_NEAR (normalised ("PIM2_POS2_Y"), y0, 1.0e-4f);
    // Both axes came back with one undo and nothing is left, so press, moves and release formed a
    // single transaction.
    EXPECT_FALSE (rig.rig.undo().canUndo());
}

TEST_F (NoiseFieldFixture, automationFromAnotherThreadOnlyMarksTheProbe)
{
    const auto before = pad().getProbe (2);

    std::thread host ([this] { parameterOf (rig, "PIM2_POS3_Y").setValueNotifyingHost (0.9f); });
    // Joined without running the message loop, so the next two checks see only what the callback
    // did on the other thread.
    host.join();

    EXPECT_FALSE (panel->isProbeDirty (2));      // nothing touched off the message thread
    EXPECT_EQ (pad().getProbe (2).y, before.y);

    // The message thread learns of it at its next pickup and marks the probe; its tick moves it.
    const auto moved = [this] { return std::abs (pad().getProbe (2).y - normalised ("PIM2_POS3_Y")) < 1.0e-6f; };
    // Allows up to two seconds for the pickup and the tick, and goes on as soon as the probe has
    // moved.
    EXPECT_TRUE (pumpMessagesUntil (moved, 2000));
    EXPECT_FALSE (panel->isProbeDirty (2));
    EXPECT_EQ (pad().getProbe (2).x, before.x);
}

TEST_F (NoiseFieldFixture, newSurveyPressesReseedOnce)
{
    ValueRecorder recorder;
    rig.state().addParameterListener ("PIM2_RESEED", &recorder);

    panel->handleMenuResult (PIM2GUI::newSurveyId);
    // Removed before the recorder goes out of scope, since the state holds a plain pointer to it.
    rig.state().removeParameterListener ("PIM2_RESEED", &recorder);

    // Comparing the whole list proves one press and one release, in that order.
    EXPECT_EQ (recorder.values, (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (rig.value ("PIM2_RESEED"), 0.0f);
}

TEST_F (NoiseFieldFixture, randomizingMovesProbesAndReseedsEvenWhenLocked)
{
    // Locks the module first. Its "Randomize Module" row is then disabled, so the test calls
    // randomizeModule() directly below.
    panel->handleMenuResult (2);
    const auto expectedRows = moduleRows (false, true) + std::vector<MenuRow> { { 0, "-", false }, { 4, "New Survey", true } };
    EXPECT_EQ (rowsOf (panel->buildPopupMenu()), expectedRows);
    const auto speed = rig.value ("PIM2_SPEED");
    std::array<float, 4> xs;
    for (int p = 0; p < 4; ++p)
        xs[(size_t) p] = normalised (PIM2GUI::positionID (p, true));

    ValueRecorder recorder;
    rig.state().addParameterListener ("PIM2_RESEED", &recorder);
    panel->randomizeModule();
    rig.state().removeParameterListener ("PIM2_RESEED", &recorder);
    flushParameterState();

    // The lock holds for the speed, while the probes move in spite of it.
    EXPECT_EQ (rig.value ("PIM2_SPEED"), speed);
    for (int p = 0; p < 4; ++p)
        EXPECT_NE (normalised (PIM2GUI::positionID (p, true)), xs[(size_t) p]) << p;
    EXPECT_EQ (recorder.values, (std::vector<float> { 1.0f, 0.0f }));

    // Called by hand so that the pad takes over the new positions without waiting for a timer.
    panel->onTick();
    for (int p = 0; p < 4; ++p)
        EXPECT_NEAR (pad().getProbe (p).x, normalised (PIM2GUI::positionID (p, true)), 1.0e-6f);
}

TEST_F (NoiseFieldFixture, pressesInAProbeSectionSelectThatProbe)
{
    // Counted before all the presses, so the last check would also notice a menu left open by the
    // right clicks.
    const auto before = juce::Desktop::getInstance().getNumComponents();

    // Each index differs from the one before, so every press has to change the selection.
    for (int n : { 2, 0, 3 })
    {
        panel->mouseDown (mouseAt (*panel, panel->getProbeSectionArea (n).getCentre().toFloat(), rightButton()));
        EXPECT_EQ (pad().getSelectedProbe(), n);
    }

    // A left press on the title opens nothing and selects nothing.
    panel->mouseDown (mouseAt (*panel, panel->getTitleLabel().getBounds().getCentre().toFloat()));
    EXPECT_EQ (pad().getSelectedProbe(), 3);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), before);
}

TEST_F (NoiseFieldFixture, stillImageReplacesTheMapAndKeepsTheFirstPlaceholder)
{
    panel->showStaticImage (true);
    auto* still = panel->getStaticImageComponent();
    ASSERT_NE (still, nullptr);
    EXPECT_FALSE (panel->getTexturePad()->isVisible());
    EXPECT_TRUE (still->isVisible());
    EXPECT_EQ (still->getBounds(), panel->getTexturePad()->getBounds());
    EXPECT_EQ (still->getImage().getBounds(), panel->getTexturePad()->getLocalBounds());
    // Compares the identity of the pixel data, not its contents, so a placeholder drawn again
    // would fail even if it looked the same.
    const auto firstPixels = still->getImage().getPixelData();

    // Showing it twice in a row must not make a second image either.
    panel->showStaticImage (true);
    panel->showStaticImage (false);
    EXPECT_TRUE (panel->getTexturePad()->isVisible());
    EXPECT_FALSE (still->isVisible());

    panel->showStaticImage (true);
    EXPECT_EQ (panel->getStaticImageComponent(), still);
    EXPECT_EQ (still->getImage().getPixelData(), firstPixels);
}

TEST_F (NoiseFieldFixture, knobsAndLabelsAreSetUpPerProbe)
{
    EXPECT_EQ (panel->getProbeLabel (1).getText(), juce::String::fromUTF8 ("Probe \xce\xb2 Transmission"));
    EXPECT_EQ (panel->getBipolarToggle (3).getCaption().getText(), "Bipolar");
    // The main tick belongs at the value 1.0, converted by the slider's own range rather than
    // written as a fixed proportion.
    EXPECT_FLOAT_EQ (panel->getContrastKnob().getSlider().getTickMarks().getMainTickProportion(),
                     (float) panel->getContrastKnob().getSlider().getPlainRange().convertTo0to1 (1.0));
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (panel->getGainKnob (n).getMaxDiameter(), 65.0f);
    EXPECT_EQ (panel->getDirectionPad().getAreaMode(), 2);
}
