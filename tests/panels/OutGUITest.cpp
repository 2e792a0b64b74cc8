/*
 * Checks which parameters the output panel's menu randomises and locks, how far its gain knobs may
 * be randomised, and how its knobs are set up. The level knob is the special case: it is kept out
 * of control lookup and modulation, yet the module's lock still reaches its parameter.
 */
#include <gtest/gtest.h>

#include "panels/OutGUI.h"
#include "panels/ModulePanelTestSupport.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
struct OutFixture : ::testing::Test
{
    // Must come before the panel, whose initialiser uses it.
    PanelRig rig;
    OutGUI panel { rig.state(), rig.shared() };

    void randomizeFromMenu()
    {
        panel.handleMenuResult (1);
        flushParameterState();
    }
};
} // namespace

TEST_F (OutFixture, randomizeModuleChangesOnlyBalanceAndSoftClip)
{
    const auto drive = rig.value ("OUT_DRIVE");
    const auto level = rig.value ("OUT_MAIN_LEVEL");
    const auto balance = rig.value ("OUT_BALANCE");

    bool balanceMoved = false, switchMoved = false;
    for (int round = 0; round < 20 && ! (balanceMoved && switchMoved); ++round)
    {
        // Read anew each round, because the switch is compared with the round before while balance
        // is compared with its starting value.
        const auto clip = rig.value ("OUT_SOFT_CLIP");
        randomizeFromMenu();
        EXPECT_EQ (rig.value ("OUT_DRIVE"), drive);
        EXPECT_EQ (rig.value ("OUT_MAIN_LEVEL"), level);
        // Keeps an earlier move on record, as a later draw could return to the start.
        balanceMoved |= rig.value ("OUT_BALANCE") != balance;
        switchMoved |= rig.value ("OUT_SOFT_CLIP") != clip;
    }
    EXPECT_TRUE (balanceMoved);
    EXPECT_TRUE (switchMoved);
}

TEST_F (OutFixture, withBalanceLockedOnlyTheSwitchChanges)
{
    lockParameter (rig, "OUT_BALANCE");
    const auto balance = rig.value ("OUT_BALANCE");

    bool switchMoved = false;
    // One draw may well leave the switch where it was. With even odds, twenty in a row would do so
    // about once in a million runs.
    for (int round = 0; round < 20 && ! switchMoved; ++round)
    {
        const auto clip = rig.value ("OUT_SOFT_CLIP");
        randomizeFromMenu();
        EXPECT_EQ (rig.value ("OUT_BALANCE"), balance);
        switchMoved = rig.value ("OUT_SOFT_CLIP") != clip;
    }
    EXPECT_TRUE (switchMoved);
}

TEST_F (OutFixture, gainKnobsRandomiseOnlyBelowUnity)
{
    // -100 to 16 dB on a linear range: 0 dB lies at 100 / 116 of the travel.
    for (auto* knob : { &panel.getDriveKnob(), &panel.getLevelKnob() })
    {
        const auto range = knob->getSlider().getRandomisationRange();
        EXPECT_EQ (range.first, 0.0f);
        EXPECT_NEAR (range.second, 100.0f / 116.0f, 1.0e-5f);
    }
    // Balance keeps its full travel, so the limit belongs to the two gain knobs.
    EXPECT_EQ (panel.getBalanceKnob().getSlider().getRandomisationRange().second, 1.0f);

    // Evenly spread draws over the whole travel would pass 0 dB with a chance of 16 / 116, about
    // 14 percent each, so fifty rounds would almost surely show a limit that is not applied.
    for (int round = 0; round < 50; ++round)
    {
        panel.getLevelKnob().getSlider().randomizeValue();
        EXPECT_LE (panel.getLevelKnob().getSlider().getValue(), 0.0);
    }
}

TEST_F (OutFixture, levelKnobTakesNoPartInModulationButLocks)
{
    auto& level = panel.getLevelKnob();
    // With an empty ID, findControl cannot return this knob, so the lock is checked on the
    // parameter itself.
    EXPECT_TRUE (level.getParameterID().isEmpty());
    EXPECT_TRUE ((bool) level.getSlider().getProperties()["isNonModulatable"]);
    EXPECT_EQ (panel.findControl ("OUT_MAIN_LEVEL"), nullptr);
    EXPECT_EQ (panel.findControl ("OUT_DRIVE"), &panel.getDriveKnob());
    EXPECT_FALSE (panel.getDriveKnob().getSlider().getProperties().contains ("isNonModulatable"));

    panel.handleMenuResult (2);
    EXPECT_TRUE (isLocked (rig, "OUT_MAIN_LEVEL"));
}

TEST_F (OutFixture, knobsShowTheirUnitsAndSizes)
{
    for (auto* knob : { &panel.getDriveKnob(), &panel.getLevelKnob() })
        EXPECT_TRUE (knob->getSlider().getTextFromValue (knob->getSlider().getValue()).endsWith (" dB"));

    EXPECT_EQ (panel.getDriveKnob().getMaxDiameter(), 65.0f);
    EXPECT_EQ (panel.getBalanceKnob().getMaxDiameter(), 65.0f);
    EXPECT_EQ (panel.getLevelKnob().getMaxDiameter(), 95.0f);
    EXPECT_EQ (panel.getSoftClipToggle().getCaption().getText(), "Soft Clip");
}
