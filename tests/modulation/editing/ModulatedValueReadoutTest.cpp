#include <gtest/gtest.h>

#include "modulation/editing/ModulationSystem.h"
#include "processor/ProcessorTestRig.h"

using namespace zyo;
using namespace zyo::test;

// The editor's readout of a modulated value: the connection snapshot applied to the sources'
// latest published values, never the audio thread's live routing.
TEST (ModulatedValueReadout, SnapshotAmountsTimesPublishedSourceValues)
{
    ZYOAudioProcessor processor;
    startFromLayoutDefaults (processor);
    auto& system = *processor.modulationSystem;
    auto& matrix = *system.getVoiceContext (2)->getMatrix();
    const auto source = matrix.getSlotIndex ("MLFO1@2#0");

    EXPECT_EQ (system.getModulatedValue ("LADDER_RES", 0.2f, 2), 0.2f);

    system.setConnectionAmount ("LADDER_RES", "MLFO1@0#0", 0.5f);
    matrix.currentValues.set (source, 1.0f);
    EXPECT_NEAR (system.getModulatedValue ("LADDER_RES", 0.2f, 2), 0.7f, 1e-6f);

    matrix.currentValues.set (source, -1.0f);
    EXPECT_NEAR (system.getModulatedValue ("LADDER_RES", 0.2f, 2), 0.0f, 1e-6f);   // clamped to the range

    matrix.setSourceMuted (source, true);
    EXPECT_EQ (system.getModulatedValue ("LADDER_RES", 0.2f, 2), 0.2f);
    matrix.setSourceMuted (source, false);

    EXPECT_EQ (system.getModulatedValue ("LADDER_RES", 0.2f, 8), 0.2f);
    EXPECT_EQ (system.getModulatedValue ("LADDER_RES", 0.2f, -1), 0.2f);
    EXPECT_EQ (system.getModulatedValue ("NOT_A_TARGET", 0.2f, 2), 0.2f);
}
