/*
 * Drives LissajouGenerator, which turns two phases into an x and a y output, through its
 * per-sample process call and its many-sample advance call. Mode, note and rate are set up front,
 * while frequency, ratio, phase offset and key tracking are passed anew with each call.
 * Frequencies, phases, outputs and display records are checked against formulas; advance is
 * checked against a twin generator that takes single steps from the same state.
 */
#include <gtest/gtest.h>

#include "dsp/oscillators/LissajouGenerator.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace zyo;

using zyo::LissajouGenerator;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Inputs of one generator plus the two frequencies they should lead to. Tests that only need the
// inputs leave the expected values at 0 and do not read them.
struct RateCase
{
    bool lfo;
    float frequency, ratio, keyTrack, notePitch;
    float expectedX, expectedY;
};

LissajouGenerator makeGenerator (const RateCase& c)
{
    LissajouGenerator g;
    g.setLfoMode (c.lfo);
    g.setFrequency (c.frequency);
    g.setRatio (c.ratio);
    g.setKeyTrack (c.keyTrack);
    g.setNote ((int) c.notePitch, c.notePitch);
    // This comes last, because the targets are worked out from the settings made before it.
    g.updateFrequencies();
    return g;
}

// Crossings of x through zero over numSamples (two per cycle).
int countZeroCrossings (LissajouGenerator& g, const RateCase& c, int numSamples)
{
    int crossings = 0;
    float previous = 0.0f;
    for (int n = 0; n < numSamples; ++n)
    {
        g.process (c.frequency, c.ratio, 0.0f, c.keyTrack);
        const float x = g.getOutput()[0];
        // The first sample has no predecessor and is skipped. Zero counts as positive, so a value
        // of exactly 0 between two signs makes one crossing, not two.
        if (n > 0 && (previous < 0.0f) != (x < 0.0f))
            ++crossings;
        previous = x;
    }
    return crossings;
}
} // namespace

class LissajouRates : public ::testing::TestWithParam<RateCase> {};

TEST_P (LissajouRates, TargetsFollowModeRatioAndKeyTracking)
{
    const auto c = GetParam();
    auto g = makeGenerator (c);
    EXPECT_NEAR (g.getXFrequencyTarget(), c.expectedX, c.expectedX * 1.0e-5f);
    EXPECT_NEAR (g.getYFrequencyTarget(), c.expectedY, c.expectedY * 1.0e-5f);
}

// Key tracking multiplies by 2^((note / 12 - 4) * keyTrack): note 60 gives 2 with full tracking
// and 4 with double. The cap of 15000 in audio mode comes after the ratio, as 10000 * 2 would be
// 20000. The last row is 2000 mHz * 2 = 4 Hz for x, times 20 = 80 Hz for y.
INSTANTIATE_TEST_SUITE_P (
    Table, LissajouRates,
    ::testing::Values (RateCase { true, 1000.0f, 1.0f, 0.0f, 69.0f, 1.0f, 1.0f },          // LFO: millihertz
                       RateCase { false, 1000.0f, 1.0f, 0.0f, 69.0f, 1000.0f, 1000.0f },   // audio: hertz
                       RateCase { false, 440.0f, 2.0f, 0.0f, 69.0f, 440.0f, 880.0f },      // ratio 2
                       RateCase { false, 10000.0f, 2.0f, 0.0f, 69.0f, 10000.0f, 15000.0f }, // y capped
                       RateCase { false, 440.0f, 0.05f, 0.0f, 69.0f, 440.0f, 22.0f },
                       RateCase { false, 100.0f, 1.0f, 1.0f, 60.0f, 200.0f, 200.0f },      // one octave above 48
                       RateCase { false, 100.0f, 1.0f, 1.0f, 36.0f, 50.0f, 50.0f },        // one below
                       RateCase { false, 100.0f, 1.0f, 2.0f, 60.0f, 400.0f, 400.0f },      // double tracking
                       RateCase { false, 100.0f, 1.0f, 0.0f, 120.0f, 100.0f, 100.0f },     // no tracking
                       RateCase { false, 2000.0f, 20.0f, 2.0f, 127.0f, 15000.0f, 15000.0f }, // both capped
                       RateCase { true, 2000.0f, 20.0f, 1.0f, 60.0f, 4.0f, 80.0f } ));

TEST (LissajouGenerator, RunsAtItsFrequencyAtEveryRate)
{
    struct Case { float sampleRate; RateCase rate; };
    const Case cases[] = { { 22050.0f, { false, 1000.0f, 1.0f, 0.0f, 69.0f, 0, 0 } },
                           { 48000.0f, { false, 1000.0f, 1.0f, 0.0f, 69.0f, 0, 0 } },
                           { 192000.0f, { false, 1000.0f, 1.0f, 0.0f, 69.0f, 0, 0 } },
                           { 48000.0f, { false, 100.0f, 1.0f, 1.0f, 60.0f, 0, 0 } } };
    for (const auto& c : cases)
    {
        auto g = makeGenerator (c.rate);
        g.setSampleRate (c.sampleRate);
        const int crossings = countZeroCrossings (g, c.rate, (int) c.sampleRate);
        // The last case expects 2 * 100 * 2^((60 / 12 - 4) * 1) = 400 crossings in one second; the
        // margin of 2 covers a crossing gained or lost at the ends.
        const float expected = 2.0f * c.rate.frequency * std::exp2 ((c.rate.notePitch / 12.0f - 4.0f) * c.rate.keyTrack);
        EXPECT_NEAR (crossings, expected, 2.0f) << c.sampleRate;
    }
}

TEST (LissajouGenerator, LfoModeMakesOneCycleOfOneHertzInASecond)
{
    RateCase c { true, 1000.0f, 1.0f, 0.0f, 69.0f, 0, 0 };
    auto g = makeGenerator (c);
    g.setSampleRate (48000.0f);
    // n starts at 1 so that it equals the number of samples done. The wave starts from its low
    // point, -0.5, so it passes 0 after a quarter of the 48000, peaks at half and is back at -0.5
    // at the end.
    for (int n = 1; n <= 48000; ++n)
    {
        g.process (1000.0f, 1.0f, 0.0f, 0.0f);
        if (n == 12000)
        {
            EXPECT_NEAR (g.getOutput()[0], 0.0f, 1.0e-3f);
        }
        if (n == 24000)
        {
            EXPECT_NEAR (g.getOutput()[0], 0.5f, 1.0e-3f);
        }
    }
    EXPECT_NEAR (g.getOutput()[0], -0.5f, 1.0e-3f);
}

TEST (LissajouGenerator, QuarterPhaseOffsetDrawsACircle)
{
    RateCase c { false, 300.0f, 1.0f, 0.0f, 69.0f, 0, 0 };
    auto g = makeGenerator (c);
    g.setSampleRate (48000.0f);
    for (int n = 0; n < 2000; ++n)
    {
        g.process (300.0f, 1.0f, 0.25f, 0.0f);
        const auto [x, y] = g.getOutput();
        // The getters give the phases after the step, which are the ones the output was made from.
        EXPECT_NEAR (x, -0.5 * std::cos (kTwoPi * g.getPhaseX()), 2.0e-4);
        EXPECT_NEAR (y, -0.5 * std::cos (kTwoPi * (g.getPhaseY() + 0.25)), 2.0e-4);
        // With ratio 1 both phases run together, so the quarter turn makes y = 0.5 * sin of the
        // angle whose cosine gives x, and the squares add up to 0.5 * 0.5 = 0.25.
        EXPECT_NEAR (x * x + y * y, 0.25f, 2.0e-4f);
    }
}

TEST (LissajouGenerator, DisplayRecordsPerMode)
{
    struct Case { bool lfo, enabled; int samples, expectedRecords; };
    // In LFO mode a record comes about once in 1000 samples: 5000 give five and 999 none. Audio
    // mode hands one out on each sample, unless the display is off.
    const Case cases[] = { { true, true, 5000, 5 }, { true, true, 999, 0 }, { false, true, 100, 100 }, { false, false, 100, 0 } };
    for (const auto& c : cases)
    {
        LissajouGenerator g;
        g.setLfoMode (c.lfo);
        g.setDisplayEnabled (c.enabled);
        g.updateFrequencies();
        int records = 0;
        for (int n = 0; n < c.samples; ++n)
            if (g.process (440.0f, 1.0f, 0.0f, 0.0f))
            {
                ++records;
                EXPECT_EQ (g.getDisplayRecord()[0], g.getOutput()[0]);
                EXPECT_EQ (g.getDisplayRecord()[1], g.getOutput()[1]);
                EXPECT_EQ (g.getDisplayRecord()[2], 1.0f);
                EXPECT_EQ (g.getDisplayRecord()[3], 0.0f);
            }
        EXPECT_EQ (records, c.expectedRecords) << c.lfo << " " << c.samples;
    }
}

TEST (LissajouGenerator, RampsGlideAfterPrepareAndJumpBefore)
{
    LissajouGenerator g;
    g.setLfoMode (false);
    g.setSampleRate (48000.0f);
    g.updateFrequencies();
    g.process (440.0f, 1.0f, 0.0f, 0.0f);
    const float before = g.getPhaseX();
    g.process (880.0f, 1.0f, 0.0f, 0.0f); // no ramp yet: the step doubles at once
    EXPECT_NEAR (g.getPhaseX() - before, 880.0f / 48000.0f, 1.0e-6f);

    g.setRampLength (144);
    const float start = g.getPhaseX();
    g.process (440.0f, 1.0f, 0.0f, 0.0f);
    const float step = g.getPhaseX() - start;
    // The first step of the glide from 880 to 440 lies strictly between the two, where a jump
    // would land on 440.
    EXPECT_GT (step, 440.0f / 48000.0f);
    EXPECT_LT (step, 880.0f / 48000.0f);
}

TEST (LissajouGenerator, HostileModulationStaysInRange)
{
    const float values[][4] = { { -5000.0f, 1.0f, 0.0f, 0.0f }, { 1.0e20f, 1.0e20f, 5.0f, 2.0f }, { 440.0f, -3.0f, -0.7f, -2.0f },
                                 { std::nanf (""), 1.0f, std::nanf (""), 0.0f }, { INFINITY, 1.0f, 0.0f, INFINITY } };
    for (const auto& v : values)
    {
        LissajouGenerator g;
        g.setLfoMode (false);
        // Many steps, so that a bad value which reached the phase has time to show in the output.
        for (int n = 0; n < 3000; ++n)
        {
            g.process (v[0], v[1], v[2], v[3]);
            for (float out : g.getOutput())
            {
                ASSERT_TRUE (std::isfinite (out));
                ASSERT_LE (std::abs (out), 0.5f + 1.0e-4f);
            }
        }
    }
}

// A voice that only keeps moving advances in one call to where as many single steps take it, within
// the single steps' own rounding: while the frequency ramps glide, while the phase offset glides,
// and once everything has settled.
TEST (LissajouGenerator, AdvanceLandsWhereSingleStepsLand)
{
    LissajouGenerator stepped, advanced;
    for (auto* g : { &stepped, &advanced })
    {
        g->setLfoMode (false);
        g->setSampleRate (48000.0f);
        g->setRampLength (300);
        g->setNote (60, 60.0f);
        g->updateFrequencies();
    }

    struct Block { float frequency, ratio, phase, keyTrack; int numSamples; bool glideOffset; };
    // Ramps take 300 samples, so the 211 of the second block stop in mid-glide, and the remaining
    // 89 end inside the third block's single advance call.
    const Block blocks[] = { { 440.0f, 1.0f, 0.0f, 0.0f, 100, false },   // settled
                             { 1234.0f, 1.5f, 0.0f, 0.5f, 211, false },  // ramps start gliding
                             { 1234.0f, 1.5f, 0.25f, 0.5f, 512, false }, // ramps finish, offset jumps
                             { 1234.0f, 1.5f, 0.25f, 0.5f, 77, true } }; // offset glides towards its new target
    for (const auto& b : blocks)
    {
        if (b.glideOffset)
            for (auto* g : { &stepped, &advanced })
                g->setPhaseOffsetTarget (0.75f);
        for (int n = 0; n < b.numSamples; ++n)
            stepped.process (b.frequency, b.ratio, b.phase, b.keyTrack);
        advanced.advance (b.frequency, b.ratio, b.phase, b.keyTrack, b.numSamples);

        // Measured against the single steps from the same start, so the error does not add up.
        const auto tolerance = (float) b.numSamples * 3.0e-8f;
        EXPECT_NEAR (advanced.getPhaseX(), stepped.getPhaseX(), tolerance);
        EXPECT_NEAR (advanced.getPhaseY(), stepped.getPhaseY(), tolerance);
        // The output may be off by more than the phase: 0.5 * cos (2 * pi * p) changes by at most
        // pi per unit of phase, here rounded up to 4.
        EXPECT_NEAR (advanced.getOutput()[0], stepped.getOutput()[0], 4.0f * tolerance);
        EXPECT_NEAR (advanced.getOutput()[1], stepped.getOutput()[1], 4.0f * tolerance);
        // The offset has no tolerance: a glide cut off after 77 samples must stand exactly where
        // single steps leave it.
        EXPECT_EQ (advanced.getPhaseOffset(), stepped.getPhaseOffset());
        advanced = stepped;
    }
}

// With the display on, a voice that only keeps moving hands out the records that single steps hand
// out, at the same samples: in LFO mode with values within the single steps' rounding (the phases
// jump from record to record once nothing glides), in audio mode (a record every sample) exactly.
TEST (LissajouGenerator, AdvanceWithTheDisplayOnHandsOutTheRecordsOfSingleSteps)
{
    struct Block { float frequency, ratio, phase, keyTrack; int numSamples; bool glideOffset; };
    const Block blocks[] = { { 440.0f, 1.0f, 0.0f, 0.0f, 1500, false },    // settled
                             { 1234.0f, 1.5f, 0.0f, 0.5f, 2311, false },   // ramps glide, then settle
                             { 1234.0f, 1.5f, 0.25f, 0.5f, 999, false },   // offset jumps
                             { 1234.0f, 1.5f, 0.25f, 0.5f, 3001, true } }; // offset glides, then settles

    for (const bool lfo : { true, false })
    {
        LissajouGenerator stepped, advanced;
        for (auto* g : { &stepped, &advanced })
        {
            g->setLfoMode (lfo);
            g->setSampleRate (48000.0f);
            g->setRampLength (300);
            g->setNote (60, 60.0f);
            g->updateFrequencies();
            g->setDisplayEnabled (true);
        }

        for (const auto& b : blocks)
        {
            if (b.glideOffset)
                for (auto* g : { &stepped, &advanced })
                    g->setPhaseOffsetTarget (0.75f);

            std::vector<std::pair<int, LissajouGenerator::DisplayRecord>> expected;
            for (int n = 0; n < b.numSamples; ++n)
                if (stepped.process (b.frequency, b.ratio, b.phase, b.keyTrack))
                    expected.emplace_back (n, stepped.getDisplayRecord());

            // A copy from before the block; each record check below replays from here with a
            // different length.
            const auto start = advanced;
            // Counts the records that one advance call hands to its callback, and also keeps them
            // when taken is given. It moves g on, so it gets either the generator under test or a
            // throwaway copy.
            const auto countRecords = [&b] (LissajouGenerator& g, int numSamples, std::vector<LissajouGenerator::DisplayRecord>* taken)
            {
                size_t count = 0;
                g.advance (b.frequency, b.ratio, b.phase, b.keyTrack, numSamples, [&] (const LissajouGenerator::DisplayRecord& record)
                           {
                               ++count;
                               if (taken != nullptr)
                                   taken->push_back (record);
                           });
                return count;
            };
            std::vector<LissajouGenerator::DisplayRecord> taken;
            // This has to be an ASSERT, as the loop below indexes taken by the size of expected.
            ASSERT_EQ (countRecords (advanced, b.numSamples, &taken), expected.size()) << (lfo ? "lfo" : "audio") << ", block of " << b.numSamples;

            for (size_t r = 0; r < expected.size(); ++r)
            {
                // Due at the same sample: the steps up to it hand out the ones before, and it adds one.
                for (const int extra : { 0, 1 })
                {
                    // A first record at index 999 would mean that 999 steps hand out none and 1000
                    // steps one. In audio mode the first index is 0, so advance is also called
                    // with no samples and must hand out nothing.
                    auto upTo = start;
                    EXPECT_EQ (countRecords (upTo, expected[r].first + extra, nullptr), r + (size_t) extra) << "record " << r;
                }
                // Measured against the single steps from the block's start, so the error does not add up.
                const auto tolerance = lfo ? 4.0f * (float) (expected[r].first + 1) * 3.0e-8f : 0.0f;
                // It takes first + 1 steps to reach the record, so one at index 999 may differ by
                // 4 * 1000 * 3.0e-8 = 0.00012 in LFO mode, and by nothing in audio mode.
                for (size_t c = 0; c < 4; ++c)
                    EXPECT_NEAR (taken[r][c], expected[r].second[c], tolerance) << "record " << r;
            }
            EXPECT_NEAR (advanced.getOutput()[0], stepped.getOutput()[0], 4.0f * (float) b.numSamples * 3.0e-8f);
            EXPECT_NEAR (advanced.getPhaseX(), stepped.getPhaseX(), (float) b.numSamples * 3.0e-8f);
            advanced = stepped;
        }
    }
}
