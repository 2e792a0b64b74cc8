/*
 * Checks that TriggerPulse raises a parameter to 1 within press() and lowers it to 0 later through
 * the message loop, or at once when the pulse object is destroyed.
 */
#include <gtest/gtest.h>

#include "panels/ModulePanelTestSupport.h"
#include "panels/TriggerPulse.h"

using namespace zyo;
using namespace zyo::test;

TEST (TriggerPulse, pressesNowAndReleasesAMillisecondLater)
{
    PanelRig rig;
    TriggerPulse pulse;
    auto* trigger = rig.state().getParameter ("LFO2_RETRIG_TRIGGER");

    pulse.press (trigger);
    EXPECT_EQ (trigger->getValue(), 1.0f);
    EXPECT_EQ (pulse.getNumPending(), 1);

    pumpMessages (30);
    EXPECT_EQ (trigger->getValue(), 0.0f);
    EXPECT_EQ (pulse.getNumPending(), 0);

    pulse.press (nullptr);  // a missing parameter is no press
    EXPECT_EQ (pulse.getNumPending(), 0);
}

TEST (TriggerPulse, anOwnerThatGoesFirstReleasesAtOnce)
{
    PanelRig rig;
    auto* trigger = rig.state().getParameter ("DSLOPE1_RETRIG_ALL_TRIGGER");
    {
        TriggerPulse pulse;
        pulse.press (trigger);
        // Two presses are made on one parameter, and leaving the scope must still release it.
        pulse.press (trigger);
    }
    EXPECT_EQ (trigger->getValue(), 0.0f);
    pumpMessages (30);
    EXPECT_EQ (trigger->getValue(), 0.0f);
}
