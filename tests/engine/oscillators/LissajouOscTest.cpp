/*
 * Checks how parameter changes reach the oscillator's generator and how its output is recorded for
 * the display. Changes arrive by id and are taken up when process() next runs, so tests call it
 * before they read frequency targets or compare outputs. Display records go to a ring that the
 * test owns and declares before the oscillator.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "engine/oscillators/LissajouOsc.h"

using namespace zyo;

using zyo::LissajouOsc;
namespace ids = zyo::ids;

TEST (LissajouOsc, ParametersReachTheGeneratorAtTheNextSample)
{
    struct Case { bool lfo; float freq, ratio, keyTrack; int note; float x, y; };
    // With the LFO flag on, 1000 gives a target of 1. Y is x times the ratio, capped at 15000, so
    // 10000 * 2 becomes 15000. Key tracking is centred on note 48: note 60 is an octave up and
    // doubles 100 to 200, or to 400 with tracking 2, and note 36 halves it.
    const Case cases[] = { { true, 1000.0f, 1.0f, 0.0f, 69, 1.0f, 1.0f }, { false, 1000.0f, 1.0f, 0.0f, 69, 1000.0f, 1000.0f },
                           { false, 10000.0f, 2.0f, 0.0f, 69, 10000.0f, 15000.0f }, { false, 100.0f, 1.0f, 1.0f, 60, 200.0f, 200.0f },
                           { false, 100.0f, 1.0f, 2.0f, 60, 400.0f, 400.0f }, { false, 100.0f, 1.0f, 1.0f, 36, 50.0f, 50.0f } };
    for (const auto& c : cases)
    {
        LissajouOsc osc;
        osc.setNote (c.note, (float) c.note);
        osc.parameterChanged (ids::LISSAJOU_LFO_, c.lfo ? 1.0f : 0.0f);
        osc.parameterChanged (ids::LISSAJOU_FREQ_, c.freq);
        osc.parameterChanged (ids::LISSAJOU_RATIO_, c.ratio);
        osc.parameterChanged (ids::LISSAJOU_KEYTRACK_, c.keyTrack);
        osc.process();
        EXPECT_NEAR (osc.getGenerator().getXFrequencyTarget(), c.x, c.x * 1.0e-5f);
        EXPECT_NEAR (osc.getGenerator().getYFrequencyTarget(), c.y, c.y * 1.0e-5f);
    }
}

TEST (LissajouOsc, FlagsAndUnsetDestinations)
{
    LissajouOsc osc;
    EXPECT_FALSE (osc.shouldRetrigger());
    osc.parameterChanged (ids::LISSAJOU_RETRIG_, 1.0f);
    EXPECT_TRUE (osc.shouldRetrigger());
    osc.updateModulationIndices();
    for (int p = 0; p < LissajouOsc::numModulatable; ++p)
        EXPECT_EQ (osc.getDestination (p), -1);
    osc.parameterChanged (ids::LISSAJOU_PHASE_, 0.25f);
    EXPECT_EQ (osc.getParameterValue (LissajouOsc::phase), 0.25f);
}

TEST (LissajouOsc, MonitoredDisplayRecordsPerMode)
{
    struct Case { bool lfo; int samples, records; };
    // LFO mode records once per 1000 samples, the other mode at every sample. Both sample counts
    // end exactly on a record, which lets the latest record be compared with the current output.
    const Case cases[] = { { true, 3000, 3 }, { false, 50, 50 } };
    for (const auto& c : cases)
    {
        LissajouOsc::DisplayBuffer ring (100);
        LissajouOsc osc;
        osc.setDisplayRing (&ring);
        osc.setDisplayEnabled (true);
        osc.parameterChanged (ids::LISSAJOU_LFO_, c.lfo ? 1.0f : 0.0f);
        for (int n = 0; n < c.samples; ++n)
            osc.process();
        EXPECT_EQ (ring.getWriteIndex(), c.records);
        EXPECT_EQ (ring.latest()[0], osc.getOutput()[0]);
        EXPECT_EQ (ring.latest()[2], 1.0f);
    }
}

// A monitored slow curve rendered a block at a time gives the display the records the sample
// steps give, at the same samples, and with values within the block path's straight lines (1e-7
// of the curve) and the rounding of the points they join.
TEST (LissajouOsc, BlockOfMonitoredSlowCurveFeedsTheDisplayLikeSampleSteps)
{
    constexpr int kBlock = 512;
    constexpr int kBlocks = 9; // 4608 samples: four records, the fifth counted into
    constexpr float kTolerance = 5.0e-7f;
    LissajouOsc::DisplayBuffer blockRing (16), stepRing (16);
    LissajouOsc byBlock, bySteps;
    std::vector<float> x (kBlock), y (kBlock);
    for (auto* osc : { &byBlock, &bySteps })
    {
        osc->setDisplayRing (osc == &byBlock ? &blockRing : &stepRing);
        osc->setDisplayEnabled (true);
        osc->parameterChanged (ids::LISSAJOU_FREQ_, 700.0f);
        osc->parameterChanged (ids::LISSAJOU_RATIO_, 1.5f);
        osc->parameterChanged (ids::LISSAJOU_PHASE_, 0.25f);
        // This step counts towards the display interval as well, so the first record, at sample
        // 1000, falls inside the second block and not on a block edge.
        osc->process(); // takes up the values
    }

    for (int b = 0; b < kBlocks; ++b)
    {
        byBlock.processBlock (byBlock.getRouting(), x.data(), y.data(), kBlock);
        for (int n = 0; n < kBlock; ++n)
        {
            bySteps.process();
            EXPECT_NEAR (x[(size_t) n], bySteps.getOutput()[0], kTolerance);
            EXPECT_NEAR (y[(size_t) n], bySteps.getOutput()[1], kTolerance);
        }
        // Compared after each block, so a record written in the wrong block is caught even if the
        // totals agree at the end.
        ASSERT_EQ (blockRing.getWriteIndex(), stepRing.getWriteIndex()) << "block " << b;
    }
    ASSERT_EQ (stepRing.getWriteIndex(), 4);
    // Four records fit in the 16 slots without overwriting, so index r means the same record in
    // both rings.
    for (int r = 0; r < stepRing.getWriteIndex(); ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR (blockRing[r][c], stepRing[r][c], kTolerance) << "record " << r;
}
