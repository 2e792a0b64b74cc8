/*
 * Tests the parts of a struck gate one by one: WestCoastStrike makes a rising and falling
 * envelope, WestCoastVactrol turns a drive into light with a lag and a memory, and
 * WestCoastLowPassGate uses light to set its cutoff and, in some modes, its gain. The parts are
 * stepped sample by sample and compared with closed formulas for time constants, cutoff span and
 * gain.
 */
#include <gtest/gtest.h>

#include "dsp/filters/WestCoastLowPassGate.h"
#include "dsp/filters/WestCoastVactrol.h"

#include <cmath>

using namespace zyo;

using zyo::WestCoastLowPassGate;
using zyo::WestCoastStrike;
using zyo::WestCoastVactrol;

namespace
{
// Samples until the light falls below a level when the drive drops to 0.
int releaseSamples (WestCoastVactrol& vactrol, double below)
{
    // process runs in the loop condition, so the vactrol also moves on by the sample that ends the
    // loop, which is not counted. The cap keeps a light that never falls from hanging the test;
    // the result is then 10000000.
    int n = 0;
    while (vactrol.process (0.0) >= below && n < 10000000)
        ++n;
    return n;
}
} // namespace

class VactrolProfiles : public ::testing::TestWithParam<int> {};

TEST_P (VactrolProfiles, FullControlOpensTheLightAndTheFilterToItsSpan)
{
    const int profile = GetParam();
    const double rates[] = { 22050.0, 48000.0, 192000.0 };
    for (double rate : rates)
    {
        WestCoastVactrol vactrol;
        vactrol.prepare (rate);
        vactrol.loadProfile (profile);
        double light = 0.0;
        // One second of full drive at each rate, within which the light has to pass 0.99 for each
        // profile.
        for (int n = 0; n < (int) rate; ++n)
            light = vactrol.process (1.0);
        EXPECT_GT (light, 0.99) << profile << " @ " << rate;
        EXPECT_LE (light, 1.0);

        WestCoastLowPassGate gate;
        gate.prepare (rate);
        const auto& row = zyo::kVactrolProfiles[(size_t) profile];
        // Five octaves multiply the base by 32, unless the ceiling is lower: 0.225 * rate gives
        // 4961.25 Hz at 22050 and 10800 Hz at 48000, while at 192000 the fixed 30000 Hz applies.
        EXPECT_NEAR (WestCoastLowPassGate::cutoffFor (1.0, row.baseCutoff, 5.0, gate.getMaxCutoff()),
                     std::min (row.baseCutoff * 32.0, std::min (0.225 * rate, 30000.0)), 1.0e-6);
        EXPECT_NEAR (WestCoastLowPassGate::cutoffFor (0.0, row.baseCutoff, 5.0, gate.getMaxCutoff()), row.baseCutoff, 1.0e-9);
    }
}

TEST_P (VactrolProfiles, NoDriveKeepsTheLightOff)
{
    WestCoastVactrol vactrol;
    vactrol.prepare (48000.0);
    vactrol.loadProfile (GetParam());
    for (int n = 0; n < 4800; ++n)
        ASSERT_EQ (vactrol.process (0.0), 0.0);
}

// Range leaves out its end, so the indices run from 0 to the last row, and a further row is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P (AllFive, VactrolProfiles, ::testing::Range (0, zyo::kNumVactrolProfiles));

TEST (WestCoastVactrol, ProfileIndexIsClampedAndLoadsItsRow)
{
    struct Case { int index, expected; };
    const Case cases[] = { { -3, 0 }, { 0, 0 }, { 3, 3 }, { 4, 4 }, { 9, 4 } };
    for (const auto& c : cases)
    {
        WestCoastVactrol vactrol;
        vactrol.loadProfile (c.index);
        EXPECT_EQ (vactrol.getProfileIndex(), c.expected);
        EXPECT_EQ (vactrol.getBaseCutoff(), zyo::kVactrolProfiles[(size_t) c.expected].baseCutoff);
        EXPECT_EQ (vactrol.getReleaseTime(), zyo::kVactrolProfiles[(size_t) c.expected].releaseTime);
    }
}

TEST (WestCoastVactrol, CreamyReleasesSlowerAfterLongBrightPassages)
{
    constexpr double rate = 48000.0;
    struct Result { double memory, relativeDrop; int samplesToTenth; };
    auto run = [&] (double brightSeconds) {
        WestCoastVactrol vactrol;
        vactrol.prepare (rate);
        vactrol.loadProfile (3);
        for (int n = 0; n < (int) (brightSeconds * rate); ++n)
            vactrol.process (1.0);
        Result r;
        // Memory and state are read before the release starts, as both describe the end of the
        // bright passage.
        r.memory = vactrol.getMemory();
        const double start = vactrol.getState();
        for (int n = 0; n < 48; ++n)
            vactrol.process (0.0);
        // The drop is taken relative to its start, because the two passages need not end at the
        // same state.
        r.relativeDrop = (start - vactrol.getState()) / start;
        r.samplesToTenth = releaseSamples (vactrol, 0.1);
        return r;
    };
    const auto brief = run (0.01);
    const auto longer = run (3.0);
    EXPECT_LT (brief.memory, 0.5);
    EXPECT_GT (longer.memory, 0.99);
    // The release coefficient is divided by 1 + memory * 0.8.
    const double ratio = brief.relativeDrop / longer.relativeDrop;
    // The short passage, with memory under 0.5, divides by less than 1.4 and the long one, above
    // 0.99, by more than 1.79, so the ratio must come out above about 1.28.
    EXPECT_NEAR (ratio, (1.0 + 0.8 * longer.memory) / (1.0 + 0.8 * brief.memory), 0.05);
    EXPECT_GT (longer.samplesToTenth, brief.samplesToTenth);
}

TEST (WestCoastStrike, StrikeRisesThenFalls)
{
    WestCoastStrike strike;
    strike.setTimes (0.015, 0.12, 48000.0);
    strike.reset();
    strike.strike (1.0, false);
    double peak = 0.0;
    int n = 0;
    while (strike.getStage() == WestCoastStrike::attack && n < 48000)
    {
        peak = strike.next();
        ++n;
    }
    EXPECT_GE (peak, 0.99);
    // The stage changes once the envelope is at 99 % of the level, so n should be near 720 * 4.605
    // = 3316 samples.
    EXPECT_EQ (strike.getStage(), WestCoastStrike::releasing);
    // Attack time constant 15 ms: reaching 99 % takes about 4.6 time constants.
    EXPECT_NEAR (n, 0.015 * 48000.0 * std::log (100.0), 10.0);
    double previous = peak;
    for (int i = 0; i < 48000; ++i)
    {
        const double e = strike.next();
        ASSERT_LE (e, previous);
        previous = e;
    }
    // Exact zero is asked for: a plain exponential would still be slightly above it after one
    // second, so the release has to end by itself.
    EXPECT_EQ (previous, 0.0);
}

TEST (WestCoastStrike, HoldStaysUntilReleased)
{
    WestCoastStrike strike;
    strike.setTimes (0.005, 0.05, 44100.0);
    strike.strike (1.0, true);
    for (int n = 0; n < 44100; ++n)
        strike.next();
    EXPECT_EQ (strike.getStage(), WestCoastStrike::holding);
    const double held = strike.getValue();
    EXPECT_GE (held, 0.99);
    strike.release();
    EXPECT_EQ (strike.getStage(), WestCoastStrike::releasing);
    EXPECT_LT (strike.next(), held);
}

TEST (WestCoastStrike, ZeroLevelGoesStraightToRelease)
{
    struct Case { double level, target; };
    // Levels are limited to 0..1. A target of 0 is already reached on the first step, while a
    // target of 1 with a 10 ms attack is still rising after one sample.
    const Case cases[] = { { 0.0, 0.0 }, { -2.0, 0.0 }, { 5.0, 1.0 } };
    for (const auto& c : cases)
    {
        WestCoastStrike strike;
        strike.setTimes (0.01, 0.08, 48000.0);
        strike.strike (c.level, true);
        EXPECT_EQ (strike.getTarget(), c.target);
        strike.next();
        if (c.target == 0.0)
            EXPECT_EQ (strike.getStage(), WestCoastStrike::holding); // reached at once; held when asked
        else
            EXPECT_EQ (strike.getStage(), WestCoastStrike::attack);
    }
    WestCoastStrike plain;
    plain.setTimes (0.01, 0.08, 48000.0);
    plain.strike (0.0, false);
    plain.next();
    EXPECT_EQ (plain.getStage(), WestCoastStrike::releasing);
}

TEST (WestCoastLowPassGate, ModesShapeTheInput)
{
    struct Case { int mode; bool twoPole; double light; };
    // Modes other than 0 and 1 count as 2, here 7 and -1.
    const Case cases[] = { { 0, true, 0.0 }, { 0, false, 0.5 }, { 1, true, 0.0 }, { 1, false, 0.0 },
                           { 2, true, 1.0 }, { 7, true, 0.5 }, { -1, false, 0.3 } };
    for (const auto& c : cases)
    {
        WestCoastLowPassGate gate;
        gate.prepare (48000.0);
        gate.setMode (c.mode, c.twoPole);
        const int mode = gate.getMode();
        EXPECT_EQ (mode, (c.mode == 0 || c.mode == 1) ? c.mode : 2);
        // A 20 Hz sine, far below every cutoff: the filter passes it, the light scales it.
        double worst = 0.0;
        for (int n = 0; n < 48000; ++n)
        {
            const double in = std::sin (2.0 * 3.141592653589793 * 20.0 * n / 48000.0);
            const double y = gate.process (in, c.light, 300.0, 5.0);
            const double expectedGain = mode == 1 ? 1.0 : c.light;
            // The first tenth of a second is left out while the filter settles. Afterwards one
            // pole at 300 Hz still turns the phase of a 20 Hz sine by about 0.067 rad, so the
            // difference cannot be near zero at full gain.
            if (n > 4800)
                worst = std::max (worst, std::abs (y - expectedGain * in));
        }
        EXPECT_LT (worst, 0.1) << c.mode << " " << c.twoPole;
    }
}

TEST (WestCoastLowPassGate, ClosedFilterSitsAtBaseCutoff)
{
    // Light 0 in "Filter" mode: a sine at the base cutoff comes out about 3 dB (one pole) down.
    WestCoastLowPassGate gate;
    gate.prepare (48000.0);
    gate.setMode (1, false);
    double peak = 0.0;
    for (int n = 0; n < 48000; ++n)
    {
        const double y = gate.process (std::sin (2.0 * 3.141592653589793 * 300.0 * n / 48000.0), 0.0, 300.0, 5.0);
        if (n > 24000)
            peak = std::max (peak, std::abs (y));
    }
    EXPECT_NEAR (peak, std::sqrt (0.5), 0.02);
}

TEST (WestCoastLowPassGate, SwitchingPolesKeepsBothMemories)
{
    WestCoastLowPassGate switched, steady;
    switched.prepare (44100.0);
    steady.prepare (44100.0);
    switched.setMode (1, true);
    steady.setMode (1, true);
    for (int n = 0; n < 200; ++n)
    {
        const double in = std::sin (n * 0.1);
        if (n == 100)
        {
            // No sample is processed between the two switches, so a filter memory cleared by
            // setMode would part the outputs from sample 100 on.
            switched.setMode (1, false);
            switched.setMode (1, true);
        }
        ASSERT_DOUBLE_EQ (switched.process (in, 0.5, 300.0, 5.0), steady.process (in, 0.5, 300.0, 5.0));
    }
}
