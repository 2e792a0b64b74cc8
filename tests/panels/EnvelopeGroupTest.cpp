/*
 * Tests one envelope group on its own, without the panel around it. A configuration with prefix,
 * title and index decides which parameters the group binds to and whether its layout is mirrored.
 * The tests size the group and compare knob and switch positions, then check units, arc origins
 * and the number of controls.
 */
#include <gtest/gtest.h>

#include "panels/EnvelopeGroup.h"
#include "panels/ModulePanelTestSupport.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Index 0 gives the plain layout and index 1 the mirrored one; the prefix has to match the index
// for the parameter lookups below to work.
EnvelopeGroupConfig configFor (int index)
{
    EnvelopeGroupConfig config;
    config.prefix = index == 0 ? "DSLOPE1_ENV1_" : "DSLOPE1_ENV2_";
    config.title = index == 0 ? "Env1" : "Env2";
    config.index = index;
    return config;
}

// Centre of the drawn knob in group coordinates. The component's own centre would not do, as the
// component can be larger than the knob square.
juce::Point<float> knobCentre (MyRotarySlider& knob)
{
    return knob.getPosition().toFloat() + knob.getSlider().getKnobSquare().getCentre();
}
} // namespace

TEST (EnvelopeGroup, secondGroupMirrorsLevelAndLoop)
{
    PanelRig rig;
    EnvelopeGroup plain (configFor (0), rig.state(), rig.shared());
    EnvelopeGroup mirrored (configFor (1), rig.state(), rig.shared());
    plain.setSize (240, 330);
    mirrored.setSize (240, 330);

    EXPECT_LT (plain.getLevelKnob().getX(), plain.getCurveKnob().getX());
    EXPECT_LT (plain.getLoopToggle().getX(), plain.getHoldToggle().getX());
    EXPECT_GT (mirrored.getLevelKnob().getX(), mirrored.getCurveKnob().getX());
    EXPECT_GT (mirrored.getLoopToggle().getX(), mirrored.getHoldToggle().getX());
    // Mirroring puts the level knob into the same column as the release knob.
    EXPECT_EQ (mirrored.getLevelKnob().getX(), mirrored.getReleaseKnob().getX());

    EXPECT_NE (mirrored.findControl ("DSLOPE1_ENV2_MODE"), nullptr);
    // A group answers only for parameters under its own prefix.
    EXPECT_EQ (plain.findControl ("DSLOPE1_ENV2_MODE"), nullptr);
}

TEST (EnvelopeGroup, riseAndFallSitLowerThanHoldAtAnySize)
{
    PanelRig rig;
    EnvelopeGroup group (configFor (0), rig.state(), rig.shared());

    // From cramped to very large: the order of heights must hold throughout, and at 600 x 900 the
    // diameter cap of 65 keeps knobs from growing with the space.
    for (auto size : { juce::Point<int> { 180, 240 }, { 240, 330 }, { 600, 900 } })
    {
        group.setSize (size.x, size.y);
        const auto hold = knobCentre (group.getHoldKnob());
        EXPECT_GT (knobCentre (group.getAttackKnob()).y, hold.y);
        EXPECT_GT (knobCentre (group.getReleaseKnob()).y, hold.y);
        for (auto* knob : { &group.getAttackKnob(), &group.getLevelKnob(), &group.getCurveKnob() })
            EXPECT_LE (knob->getSlider().getKnobDiameter(), 65.0f);

        // Same row, the "Hold" switch ten pixels higher.
        EXPECT_EQ (group.getHoldToggle().getY(), group.getLoopToggle().getY() - 10);
    }
}

TEST (EnvelopeGroup, timesReadInSecondsAndBipolarKnobsStartAtZero)
{
    PanelRig rig;
    EnvelopeGroup group (configFor (0), rig.state(), rig.shared());

    for (auto* knob : { &group.getAttackKnob(), &group.getHoldKnob(), &group.getReleaseKnob() })
        EXPECT_TRUE (knob->getSlider().getTextFromValue (0.0).endsWith (" s"));
    // Level and curve run to both sides of zero, so their arc starts in the middle of the travel.
    for (auto* knob : { &group.getLevelKnob(), &group.getCurveKnob() })
        EXPECT_FLOAT_EQ (knob->getSlider().getTickMarks().getMainTickProportion(), 0.5f);
    // Five knobs and two switches.
    EXPECT_EQ (group.getControls().size(), 7u);
}
