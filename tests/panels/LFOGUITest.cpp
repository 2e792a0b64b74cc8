/*
 * Covers an LFO panel together with its sync drawer. The type given at construction picks
 * parameter names and title, and menu results drive locking, unlocking and the retrigger pulse.
 * Locking and randomizing have to take in the drawer's controls as well as the panel's own.
 * Opening the drawer moves it out of the panel into an overlay host, and closing it brings it
 * back.
 */
#include <gtest/gtest.h>

#include "panels/LFOGUI.h"
#include "panels/ModulePanelTestSupport.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
struct LFOFixture : ::testing::Test
{
    PanelRig rig;
    LFOGUI panel { rig.state(), rig.shared(), LFOType::lfo1 };

    GenericSyncDrawer& drawer() { return *panel.getSyncDrawer(); }
    // Calls the listener directly, so the drawer has changed when this returns and no messages
    // need pumping.
    void clickSync() { panel.buttonClicked (&panel.getSyncButton()); }
};

struct TypeCase
{
    int type;
    const char* rateID;
    const char* title;
};
} // namespace

TEST (LFOPanel, typeChoosesParametersAndTitle)
{
    PanelRig rig;
    // Types 1 and 2 share the second LFO's parameters and title.
    for (const auto& c : { TypeCase { 0, "LFO1_RATE", "Morphing LFO" }, TypeCase { 1, "LFO2_RATE", "Morphing LFO 2" },
                           TypeCase { 2, "LFO2_RATE", "Morphing LFO 2" } })
    {
        LFOGUI panel (rig.state(), rig.shared(), (LFOType) c.type);
        EXPECT_EQ (panel.getKnob (0).getParameterID(), c.rateID);
        EXPECT_EQ (panel.getTitleLabel().getText(), c.title);
        EXPECT_EQ (panel.getKnob (0).getCaption().getText(), "Rate");
    }
}

TEST_F (LFOFixture, knobsShowUnitsAndArcOrigins)
{
    auto text = [this] (int knob) { return panel.getKnob (knob).getSlider().getTextFromValue (0.0); };
    EXPECT_TRUE (text (0).endsWith (" Hz"));
    EXPECT_TRUE (text (5).endsWith (juce::String::fromUTF8 (" \xc2\xb0")));
    EXPECT_EQ (panel.getKnob (5).getCaption().getText(), juce::String::fromUTF8 ("Output 2 \xcf\x86"));

    auto origin = [this] (int knob) { return panel.getKnob (knob).getSlider().getTickMarks().getMainTickProportion(); };
    EXPECT_FLOAT_EQ (origin (3), 0.5f);  // symmetry
    const auto& depth = panel.getKnob (1).getSlider();
    // The arc starts where 0 lies in the knob's range. A linear range of -1 to 1 would give 0.5,
    // one of 0 to 1 would give 0.
    EXPECT_FLOAT_EQ (origin (1), (float) depth.getPlainRange().convertTo0to1 (0.0));
    EXPECT_EQ (panel.getKnob (5).getSlider().getTickMarks().getTicks().size(), 3u);
}

TEST_F (LFOFixture, retriggerPulsesTheTriggerEvenWhenLocked)
{
    // Result 2 locks the module and result 3, used further down, unlocks it.
    panel.handleMenuResult (2);
    ASSERT_TRUE (panel.isModuleFullyLocked());

    const auto rows = rowsOf (panel.buildPopupMenu());
    // The retrigger row comes last and stays enabled, since a lock protects settings and not this
    // momentary action.
    EXPECT_EQ (rows.back(), MenuRow (4, "Retrigger", true));

    panel.handleMenuResult (4);
    EXPECT_EQ (rig.value ("LFO1_RETRIG_TRIGGER"), 1.0f);
    // The second LFO has a trigger of its own and must not be touched.
    EXPECT_EQ (rig.value ("LFO2_RETRIG_TRIGGER"), 0.0f);
    // The pulse falls back on a timer: wait for it, however busy the machine.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return rig.value ("LFO1_RETRIG_TRIGGER") == 0.0f; }, 5000));
}

TEST_F (LFOFixture, lockingTakesInTheDrawer)
{
    panel.handleMenuResult (2);
    for (const auto* id : { "LFO1_TEMPO_SYNC", "LFO1_KEYBOARD_ENABLED", "LFO1_BEAT_DIVISION", "LFO1_SYNC_MODE",
                            "LFO1_BIPOLAR", "LFO1_RATE" })
        EXPECT_TRUE (isLocked (rig, id)) << id;

    panel.handleMenuResult (3);
    EXPECT_FALSE (panel.isAnyControlLocked());

    // A drawer control alone makes "Unlock Module" available and the module not fully locked.
    lockParameter (rig, "LFO1_BEAT_DIVISION");
    EXPECT_TRUE (panel.isAnyControlLocked());
    panel.setModuleLocked (false);
    // Locks the panel's own list of controls. One open drawer control must then still keep the
    // module from counting as fully locked.
    for (auto* control : panel.getControls())
        control->setLocked (true);
    lockParameter (rig, "LFO1_SYNC_MODE", false);
    EXPECT_FALSE (panel.isModuleFullyLocked());
}

TEST_F (LFOFixture, randomizeLeavesLockedDrawerControlsAlone)
{
    lockParameter (rig, "LFO1_BEAT_DIVISION");
    lockParameter (rig, "LFO1_TEMPO_SYNC");
    // Setting the parameter directly works despite the lock, which holds back randomizing only.
    rig.set ("LFO1_BEAT_DIVISION", 3.0f);
    const auto tempo = rig.value ("LFO1_TEMPO_SYNC");

    // One round could leave a value unchanged by chance; ten make a missed lock far more likely to
    // show.
    for (int round = 0; round < 10; ++round)
        panel.randomizeModule();
    pumpMessages (50);

    EXPECT_EQ (rig.value ("LFO1_BEAT_DIVISION"), 3.0f);
    EXPECT_EQ (rig.value ("LFO1_TEMPO_SYNC"), tempo);
}

TEST_F (LFOFixture, syncButtonOpensAndClosesTheDrawerAndLightsWithSync)
{
    OverlayHost host (panel, { 0, 0, 170, 420 });
    EXPECT_FALSE (panel.getSyncButton().isSyncActive());

    clickSync();
    EXPECT_TRUE (drawer().isVisible());
    // While open, the drawer is a child of the host and so is not confined to the narrow panel.
    EXPECT_EQ (drawer().getParentComponent(), &host);
    clickSync();
    EXPECT_FALSE (drawer().isVisible());
    EXPECT_EQ (drawer().getParentComponent(), &panel);

    // The button lights from the sync setting, not from the drawer being open: the drawer is
    // closed here.
    drawer().getKeyboardToggle()->getShapeButton().triggerClick();
    pumpMessages (10);
    EXPECT_TRUE (panel.getSyncButton().isSyncActive());
    drawer().getKeyboardToggle()->getShapeButton().triggerClick();
    pumpMessages (10);
    EXPECT_FALSE (panel.getSyncButton().isSyncActive());
}

TEST_F (LFOFixture, avoidanceAreasEndWithTheSyncButton)
{
    panel.setSize (170, 420);
    const auto areas = panel.getAvoidanceAreas();
    ASSERT_FALSE (areas.empty());
    // Centred in the width, (170 - 60) / 2 = 55, with the lower edge at 405, 15 above the bottom.
    EXPECT_EQ (areas.back(), juce::Rectangle<float> (55.0f, 375.0f, 60.0f, 30.0f));
}
