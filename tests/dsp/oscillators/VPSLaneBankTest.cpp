/*
 * Tests the seven-lane oscillator bank from its parts up to whole renders. The cosine, phase wrap,
 * gain, octave and detune functions are checked against tables or reference formulas, then render
 * and advance are checked through the phases and samples they leave behind. Each render or advance
 * moves the bank's stored phases, so comparisons use a separate bank for each side and feed them
 * in step. Several tests choose a low frequency and few samples so that no phase wraps and lanes
 * can be compared as plain ratios.
 */
#include <gtest/gtest.h>

#include "dsp/oscillators/VPSCosine.h"
#include "dsp/oscillators/VPSLaneBank.h"

#include <cmath>

using namespace zyo;

using zyo::VPSLaneBank;

namespace
{
constexpr double kTwoPi = 6.283185307179586;
// The rational cosine stays within this of the true cosine over a whole cycle.
constexpr float kCosineTolerance = 3.0e-4f;

// Adds the padding entry too; gainsFor sets it to zero, so the sum is that of the seven lanes.
float sumOf (const VPSLaneBank::Lanes& lanes)
{
    float sum = 0.0f;
    for (auto v : lanes)
        sum += v;
    return sum;
}
} // namespace

TEST (VPSCosine, FollowsTheCosineOverPositiveAndNegativePhases)
{
    float worst = 0.0f;
    for (int i = -2000; i <= 2000; ++i)
    {
        // Dividing by 2001 keeps the phase strictly inside -1 to 1, the ends being 2000 / 2001 =
        // 0.9995.
        const float s = (float) i / 2001.0f;
        worst = std::max (worst, std::abs (zyo::cycleCosine (s) - (float) std::cos (kTwoPi * s)));
    }
    EXPECT_LT (worst, kCosineTolerance);
}

TEST (VPSCosine, WrapPhaseTruncatesTowardZeroAndSanitises)
{
    struct Case { float in, out; };
    // The sign survives the wrap: -1.25 loses its -1 and leaves -0.25, not 0.75. At 1e9
    // neighbouring floats are 64 apart, so there is no fraction left, and NaN and infinity must
    // come back as 0.
    const Case cases[] = { { 0.25f, 0.25f }, { 1.75f, 0.75f }, { -1.25f, -0.25f }, { 3.0f, 0.0f },
                           { 1.0e9f, 0.0f }, { std::nanf (""), 0.0f }, { INFINITY, 0.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (zyo::wrapPhase (c.in), c.out, 1.0e-6f) << c.in;
}

// The inputs mix and size, then the gains expected: one for the centre lane and two that the side
// lanes share out.
struct GainCase
{
    float mix, size, centre, a, b;
};

class VPSLaneGains : public ::testing::TestWithParam<GainCase> {};

// Left gives a to lanes 0, 2 and 5 and b to lanes 1, 4 and 6; right swaps them. Both sides
// therefore sum to centre + 3 * (a + b), which later tests rely on when they use the left sum for
// both outputs.
TEST_P (VPSLaneGains, CentreSideAndWidth)
{
    const auto c = GetParam();
    VPSLaneBank::Lanes left, right;
    VPSLaneBank::gainsFor (c.mix, c.size, left, right);
    const float expectedLeft[] = { c.a, c.b, c.a, c.centre, c.b, c.a, c.b, 0.0f };
    const float expectedRight[] = { c.b, c.a, c.b, c.centre, c.a, c.b, c.a, 0.0f };
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_NEAR (left[k], expectedLeft[k], 1.0e-5f) << "lane " << k;
        EXPECT_NEAR (right[k], expectedRight[k], 1.0e-5f) << "lane " << k;
    }
}

// Size moves gain between a and b without changing their sum: at mix 1 it is 1.181664 for size 0
// and size 1 alike. At size 0.5 the two stand as 1 to 3, here 0.251006 and 0.753018.
INSTANTIATE_TEST_SUITE_P (Table, VPSLaneGains,
                          ::testing::Values (GainCase { 0.0f, 0.0f, 0.99785f, 0.044372f, 0.044372f },
                                             GainCase { 0.0f, 1.0f, 0.99785f, 0.0f, 0.088744f },
                                             GainCase { 1.0f, 0.0f, 0.44419f, 0.590832f, 0.590832f },
                                             GainCase { 0.5f, 0.5f, 0.72102f, 0.251006f, 0.753018f },
                                             GainCase { 1.0f, 1.0f, 0.44419f, 0.0f, 1.181664f }));

// Outer stands for lanes 0 and 6, inner for lanes 1 and 5; the middle three keep a multiplier of
// 1.
struct SubModeCase
{
    int mode;
    float outer, inner;
};

class VPSSubModes : public ::testing::TestWithParam<SubModeCase> {};

TEST_P (VPSSubModes, LaneOctaves)
{
    const auto c = GetParam();
    VPSLaneBank::Lanes m;
    VPSLaneBank::multipliersFor (c.mode, m);
    const float expected[] = { c.outer, c.inner, 1.0f, 1.0f, 1.0f, c.inner, c.outer };
    for (size_t k = 0; k < 7; ++k)
        EXPECT_FLOAT_EQ (m[k], expected[k]) << "mode " << c.mode << " lane " << k;
}

// Modes 9, -1 and 1000 lie outside the table of octaves and must leave the lanes at their normal
// pitch.
INSTANTIATE_TEST_SUITE_P (Table, VPSSubModes,
                          ::testing::Values (SubModeCase { 0, 1.0f, 1.0f }, SubModeCase { 1, 0.5f, 1.0f },
                                             SubModeCase { 2, 1.0f, 0.5f }, SubModeCase { 3, 0.5f, 0.5f },
                                             SubModeCase { 4, 0.25f, 1.0f }, SubModeCase { 5, 0.25f, 0.5f },
                                             SubModeCase { 6, 1.0f, 0.25f }, SubModeCase { 7, 0.5f, 0.25f },
                                             SubModeCase { 8, 0.25f, 0.25f }, SubModeCase { 9, 1.0f, 1.0f },
                                             SubModeCase { -1, 1.0f, 1.0f }, SubModeCase { 1000, 1.0f, 1.0f }));

TEST (VPSLaneBank, DetuneCurveEndsAndClamp)
{
    struct Case { float spread, expected, tolerance; };
    // Reference polynomial evaluated term by term.
    auto poly = [] (double s) {
        const double c[] = { -0.00062938105, 0.99310904068, -25.53082013357, 292.27026415909, -1660.45736652124,
                             5301.02991774901, -9962.77436276844, 10934.06163409573, -6475.53840535398, 1596.94586748761 };
        double sum = 0.0;
        for (int i = 0; i < 10; ++i)
            sum += c[i] * std::pow (s, i);
        return (float) std::clamp (sum, 0.0, 1.0);
    };
    // A tolerance of 0 demands the exact value. The polynomial itself reaches only about 0.99921
    // at 1, so the end has to be pinned to 1. At 0.0005 it gives -0.00063 + 0.00050 - 0.00001,
    // about -0.00014, which clamps to 0.
    const Case cases[] = { { 0.0f, 0.0f, 0.0f },          { 1.0f, 1.0f, 0.0f },
                           { 1.0f + 1.0e-7f, 1.0f, 0.0f }, { 0.0005f, 0.0f, 0.0f }, // the constant term makes it negative
                           { 0.25f, poly (0.25), 1.0e-5f }, { 0.5f, poly (0.5), 1.0e-5f },
                           { 0.9f, poly (0.9), 1.0e-5f },   { 1.5f, poly (1.5), 1.0e-5f },
                           { -1.0f, 0.0f, 0.0f } };
    for (const auto& c : cases)
    {
        const float d = VPSLaneBank::detuneForSpread (c.spread);
        EXPECT_NEAR (d, c.expected, c.tolerance) << c.spread;
        EXPECT_GE (d, 0.0f);
        EXPECT_LE (d, 1.0f);
    }
}

TEST (VPSLaneBank, ShapeBendsThePhaseThroughTheInflectionPoint)
{
    struct Case { float w, p, d, expected; };
    // The values follow two straight lines with whole cycles dropped: p * w / d up to d, then w +
    // (1 - w) * (p - d) / (1 - d). For w = 2, p = 0.75, d = 0.5 the second gives 2 - 0.5 = 1.5,
    // hence 0.5.
    const Case cases[] = {
        { 0.5f, 0.3f, 0.5f, 0.3f },    // v = d: the plain phase
        { 1.0f, 0.25f, 0.5f, 0.5f },   // v = 1: a whole cycle in the first half
        { 1.0f, 0.75f, 0.5f, 0.0f },   // ... and the peak held in the second
        { 0.0f, 0.25f, 0.5f, 0.0f },   // v = 0: peak held in the first half
        { 0.0f, 0.75f, 0.5f, 0.5f },   // ... and a cycle in the second
        { 2.0f, 0.125f, 0.5f, 0.5f },  // v = 2: two cycles in the first half
        { 2.0f, 0.75f, 0.5f, 0.5f },   // ... one backwards in the second (1.5 without its integer)
        { 3.0f, 0.5f, 1.0f, 0.5f },    // d = 1: only the rising branch
        { 3.0f, 0.75f, 1.0e-7f, 0.5f }, // tiny d: all falling (1.5)
    };
    for (const auto& c : cases)
        EXPECT_NEAR (VPSLaneBank::shape (c.w, c.p, c.d), c.expected, 1.0e-5f) << c.w << " " << c.p << " " << c.d;
}

TEST (VPSLaneBank, NoSpreadAfterResetIsOneShapedWaveTimesSummedGains)
{
    VPSLaneBank bank;
    bank.resetPhases();
    const float sr = 48000.0f, f = 440.0f;
    const float sumLeft = sumOf (bank.getLeftGains());
    // Counting starts at 1 because render advances the phases before it computes the sample.
    for (int n = 1; n <= 500; ++n)
    {
        const auto out = bank.render (f, 0.0f, 0.5f, 0.5f, false, sr);
        const double p = std::fmod ((double) n * f / sr, 1.0);
        // With v equal to d the phase is unbent, and with no detune the seven lanes coincide, so
        // the output is one cosine times the summed gains over 7.
        EXPECT_NEAR (out.left, std::cos (kTwoPi * p) * sumLeft / 7.0, 2.0e-3) << n;
        EXPECT_NEAR (out.left, out.right, 1.0e-6f);
        for (int k = 1; k < 7; ++k)
            EXPECT_FLOAT_EQ (bank.getPhase (k), bank.getPhase (0));
    }
}

TEST (VPSLaneBank, AntiAliasedSlopeIsTheEvenMixOfItsIntegerNeighbours)
{
    struct Case { float v, lo; };
    // The even mix holds only because each v lies halfway between two integers: 2.5 blends the
    // renders for 2 and 3.
    const Case cases[] = { { 0.5f, 0.0f }, { 2.5f, 2.0f }, { 7.5f, 7.0f } };
    for (const auto& c : cases)
    {
        VPSLaneBank aa, low, high;
        aa.setGains (0.3f, 0.4f);
        low.setGains (0.3f, 0.4f);
        high.setGains (0.3f, 0.4f);
        for (int n = 0; n < 300; ++n)
        {
            // All three get the same frequency and detune, which keeps their phases aligned; only
            // the slope differs.
            const auto mixed = aa.render (220.0f, 0.5f, 0.4f, c.v, true, 44100.0f);
            const auto a = low.render (220.0f, 0.5f, 0.4f, c.lo, false, 44100.0f);
            const auto b = high.render (220.0f, 0.5f, 0.4f, c.lo + 1.0f, false, 44100.0f);
            EXPECT_NEAR (mixed.left, 0.5f * (a.left + b.left), 1.0e-5f) << c.v << " sample " << n;
            EXPECT_NEAR (mixed.right, 0.5f * (a.right + b.right), 1.0e-5f);
        }
    }
}

TEST (VPSLaneBank, SubModesDropLanesByOctaves)
{
    struct Case { int mode; float outerRatio; };
    // These modes give the outer and inner lanes the same ratio, so one number serves lanes 0, 1
    // and 6.
    const Case cases[] = { { 3, 0.5f }, { 8, 0.25f }, { 0, 1.0f } };
    for (const auto& c : cases)
    {
        VPSLaneBank bank;
        bank.setSubMode (c.mode);
        // 10 Hz at 48 kHz for 1000 samples: no lane wraps, so phases compare directly.
        for (int n = 0; n < 1000; ++n)
            bank.render (10.0f, 0.0f, 0.5f, 0.5f, true, 48000.0f);
        EXPECT_NEAR (bank.getPhase (0), c.outerRatio * bank.getPhase (3), 1.0e-5f) << c.mode;
        EXPECT_NEAR (bank.getPhase (6), c.outerRatio * bank.getPhase (3), 1.0e-5f);
        EXPECT_NEAR (bank.getPhase (1), c.outerRatio * bank.getPhase (3), 1.0e-5f);
        // The centre lane travels 1000 * 10 / 48000 = 0.2083 of a cycle; in mode 8 the outer lanes
        // reach a quarter of that, 0.0521.
        EXPECT_NEAR (bank.getPhase (3), 1000.0f * 10.0f / 48000.0f, 1.0e-4f);
    }
}

TEST (VPSLaneBank, SpreadDetunesLanesByTheirRatios)
{
    VPSLaneBank bank;
    for (int n = 0; n < 1000; ++n)
        bank.render (10.0f, 1.0f, 0.5f, 0.5f, false, 48000.0f);
    const float centre = bank.getPhase (3);
    // Without a wrap the phase is proportional to the lane's frequency, so the detune ratio can be
    // read straight from it.
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR (bank.getPhase (k), centre * (1.0f + VPSLaneBank::laneDetune[(size_t) k]), 1.0e-5f) << k;
}

TEST (VPSLaneBank, AdvanceIgnoresSubModes)
{
    VPSLaneBank bank;
    bank.setSubMode (8);
    for (int n = 0; n < 100; ++n)
        bank.advance (10.0f, 0.0f, 48000.0f);
    // If advance applied mode 8, lane 0 would stand at a quarter of the centre's 0.0208 instead of
    // level with it.
    EXPECT_NEAR (bank.getPhase (0), bank.getPhase (3), 1.0e-7f);
    EXPECT_NEAR (bank.getPhase (3), 100.0f * 10.0f / 48000.0f, 1.0e-5f);
}

TEST (VPSLaneBank, HostileInputsStayFiniteAndBounded)
{
    struct Case { float f, detune, d, v; bool aa; };
    const Case cases[] = { { -3000.0f, 1.0f, 0.5f, 0.5f, true }, { 1.0e12f, 1.0f, 1.0e-7f, 15.0f, false },
                           { std::nanf (""), 0.0f, 0.5f, 0.5f, true }, { 440.0f, 0.0f, std::nanf (""), 3.0f, true },
                           { 440.0f, 1.0f, 1.0f, 10.0f, true }, { 440.0f, 1.0f, 1.0f, 1.0f, false } };
    for (const auto& c : cases)
    {
        VPSLaneBank bank;
        bank.setGains (1.0f, 1.0f);
        // Each lane contributes at most its gain times a cosine, and the margin of 1e-3 covers the
        // cosine's own error of up to 3e-4. The gain table's row for mix 1 and size 1 sums to
        // 0.44419 + 3 * 1.181664 = 3.989, or 0.570 after the division.
        const float bound = sumOf (bank.getLeftGains()) / 7.0f + 1.0e-3f;
        for (int n = 0; n < 2000; ++n)
        {
            const auto out = bank.render (c.f, c.detune, c.d, c.v, c.aa, 22050.0f);
            ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << c.f << " " << c.d;
            ASSERT_LE (std::abs (out.left), bound);
            ASSERT_LE (std::abs (out.right), bound);
        }
    }
}

// The processor's own kernel (AVX2 where there is one) against the portable loop: the same phases,
// and samples that differ only in the last bits of the lane sum.
TEST (VPSLaneBank, ChosenKernelMatchesThePortableLoop)
{
    for (const bool antiAliased : { true, false })
    {
        VPSLaneBank chosen, portable;
        juce::Random random (antiAliased ? 3 : 4);
        for (int k = 0; k < VPSLaneBank::kNumLanes; ++k)
        {
            // One draw for both banks; lanes that start at different phases keep a mistake in lane
            // order from going unnoticed.
            const auto phase = random.nextFloat();
            chosen.setPhase (k, phase);
            portable.setPhase (k, phase);
        }
        chosen.setGains (0.4f, 0.7f);
        portable.setGains (0.4f, 0.7f);
        // Mode 5 runs the outer, inner and middle lanes at 0.25, 0.5 and 1, so the multipliers
        // take part in the comparison.
        chosen.setSubMode (5);
        portable.setSubMode (5);

        float worst = 0.0f;
        int phaseMismatches = 0;
        for (int n = 0; n < 4000; ++n)
        {
            const auto frequency = 20.0f + 8000.0f * random.nextFloat();
            const auto detune = random.nextFloat();
            // Each 97th sample, the first included, sets d to exactly 1, where the falling branch
            // has no width and a plain division by 1 - d would be by zero.
            const auto d = n % 97 == 0 ? 1.0f : juce::jmax (VPSLaneBank::kMinD, random.nextFloat());
            const auto v = 6.0f * random.nextFloat();
            const auto a = chosen.render (frequency, detune, d, v, antiAliased, 48000.0f);
            const auto b = portable.renderPortable (frequency, detune, d, v, antiAliased, 48000.0f);
            worst = std::max ({ worst, std::abs (a.left - b.left), std::abs (a.right - b.right) });
            // Phases are compared after each sample and exactly: they feed the next sample, so
            // even a last-bit difference would carry on.
            for (int k = 0; k < VPSLaneBank::kNumLanes; ++k)
                phaseMismatches += chosen.getPhase (k) != portable.getPhase (k);
        }
        EXPECT_EQ (phaseMismatches, 0);
        EXPECT_LT (worst, 1.0e-6f);
    }
}

// Many steps in one call land where as many single steps land, within the single steps' own
// rounding; one step, steps of half a cycle or more and NaN take the single steps exactly.
TEST (VPSLaneBank, AdvanceOfManyStepsFollowsSingleSteps)
{
    // The flag exact marks the cases where one call must equal the repeated steps to the bit.
    struct Case { float phase, increment; int numSamples; bool exact; };
    // NaN can be compared for equality because wrapPhase turns it into 0 at each single step,
    // which leaves 0 as the expected result.
    const Case cases[] = { { 0.0f, 0.0668f, 4096, false },  { 0.9f, 1.0e-5f, 2048, false },
                           { 0.3f, -0.0123f, 999, false },  { -0.2f, 0.01f, 777, false },   // crossing zero both ways
                           { 0.5f, 0.0f, 100, false },      { 0.25f, 0.1f, 1, true },
                           { 0.1f, 0.75f, 300, true },      { 0.4f, std::nanf (""), 10, true } };
    for (const auto& c : cases)
    {
        float single = c.phase;
        for (int n = 0; n < c.numSamples; ++n)
            single = wrapPhase (single + c.increment);
        // The allowance of 3e-8 per step is about half the float spacing just below 1, the
        // rounding one addition can add there. For 4096 steps it comes to about 1.2e-4.
        const float many = advancePhase (c.phase, c.increment, c.numSamples);
        if (c.exact)
            EXPECT_EQ (many, single) << c.phase << " + " << c.increment;
        else
            EXPECT_NEAR (many, single, (float) c.numSamples * 3.0e-8f + 1.0e-7f) << c.phase << " + " << c.increment;
    }

    VPSLaneBank stepped, advanced;
    for (int n = 0; n < 999; ++n)
        stepped.advance (3210.0f, 0.7f, 48000.0f);
    advanced.advance (3210.0f, 0.7f, 48000.0f, 999);
    // Runs over kWidth, not just the sounding lanes, so the padding lane must advance alike too.
    for (int k = 0; k < VPSLaneBank::kWidth; ++k)
        EXPECT_NEAR (advanced.getPhase (k), stepped.getPhase (k), 999 * 3.0e-8f) << k;
}
