/*
 * Tests the quaternion oscillator on its own, without a synth or voice around it. Its state moves
 * with every sample and then passes a sample-rate reducer, a bit crusher and a bucket that chooses
 * which components go to the left and right outputs; a monitored oscillator also writes records
 * and a level for the display. The static functions for hold rate and bit depth are checked
 * directly, the rest by preparing an oscillator, rendering blocks and reading the buffer or state.
 * Some parameters and the pending kick are taken up only during a render, so several tests render
 * once before they check.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestHelpers.h"
#include "engine/oscillators/ZYOsc.h"

#include <cmath>

using namespace zyo;

using zyo::ZYOsc;

namespace
{
void render (ZYOsc& osc, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    zyo::test::processWhole (osc, buffer, bypassed);
}

// An oscillator that does not move: all rates 0, no pending kick, a unit quaternion.
void freeze (ZYOsc& osc, const ZYOsc::Quaternion& q)
{
    for (auto id : { "ZYOSC_IP_", "ZYOSC_IM_", "ZYOSC_JP_", "ZYOSC_JM_", "ZYOSC_KP_", "ZYOSC_KM_" })
        osc.parameterChanged (id, 0.0f);
    osc.setQuaternion (q, true);
}
} // namespace

TEST (ZYOsc, HoldRateFollowsTheReducerLaw)
{
    EXPECT_NEAR (ZYOsc::holdRateHz (1.0f, 48000.0f), 48000.0f, 0.1f);
    EXPECT_NEAR (ZYOsc::holdRateHz (0.7f, 48000.0f), 22050.0f, 0.5f);
    // Just below 0.7 the rate must still be close to 22050 Hz, so the law has no jump at that
    // point.
    EXPECT_NEAR (ZYOsc::holdRateHz (0.6999f, 48000.0f), 22050.0f, 20.0f);
    EXPECT_NEAR (ZYOsc::holdRateHz (0.0f, 48000.0f), 100.0f, 1.0e-3f);
}

TEST (ZYOsc, ReducerCapturesAtItsRate)
{
    struct Case { float amount; int expectedChanges; };
    // 4800 samples at 48 kHz with a moving quaternion: the held value changes once per capture.
    const Case cases[] = { { 1.0f, 4800 }, { 0.0f, 10 }, { 0.7f, 2205 } };
    for (const auto& c : cases)
    {
        ZYOsc osc;
        osc.prepare (zyo::test::makeSpec (48000.0, 4800));
        osc.parameterChanged ("ZYOSC_DOWNSAMPLE_", c.amount);
        osc.parameterChanged ("ZYOSC_BUCKET", 1.0f);
        juce::AudioBuffer<float> buffer (2, 4800);
        render (osc, buffer);
        int changes = 0;
        // A capture counts once if either channel moved, since one component alone may happen to
        // keep its value.
        for (int i = 1; i < 4800; ++i)
            if (buffer.getSample (0, i) != buffer.getSample (0, i - 1) || buffer.getSample (1, i) != buffer.getSample (1, i - 1))
                ++changes;
        EXPECT_NEAR (changes, c.expectedChanges, 2) << c.amount;
    }
}

TEST (ZYOsc, BitCrusherKeepsTheTopBitsAndMixesFractionalDepths)
{
    const float v = 0.123456789f;
    // Rebuilds the expected result by hand: scale to a 32-bit integer by 2^31, mask away the low
    // bits and scale back.
    const auto w = (std::int32_t) ((double) v * 2147483648.0);
    const auto top8 = (float) ((double) (std::int32_t) ((std::uint32_t) w & 0xFF000000u) / 2147483648.0);
    const auto top9 = (float) ((double) (std::int32_t) ((std::uint32_t) w & 0xFF800000u) / 2147483648.0);
    EXPECT_EQ (ZYOsc::crush (v, 8.0f), top8);
    EXPECT_EQ (ZYOsc::crush (v, 9.0f), top9);
    // A depth of 8.5 is half of the 8-bit and half of the 9-bit result.
    EXPECT_NEAR (ZYOsc::crush (v, 8.5f), 0.5f * (top8 + top9), 1.0e-7f);
    EXPECT_EQ (ZYOsc::crush (v, 0.0f), (float) ((double) w / 2147483648.0));
    // One bit leaves only the sign: -0.5 is 0xC0000000, which masks to 0x80000000, or -1.
    EXPECT_EQ (ZYOsc::crush (-0.5f, 1.0f), -1.0f);
}

TEST (ZYOsc, BitCrusherSaturatesOutOfRangeValues)
{
    struct Case { float value; float expected; };
    // Values from 1 upwards stop at the largest integer, whose top 8 bits are 0x7F: 127 / 128 =
    // 0.9921875. The negative side reaches -1 exactly, and NaN becomes 0.
    const Case cases[] = { { 1.0f, 0.9921875f }, { 999.0f, 0.9921875f }, { -1.0f, -1.0f }, { -1000.0f, -1.0f },
                           { std::nanf (""), 0.0f }, { INFINITY, 0.9921875f } };
    for (const auto& c : cases)
        EXPECT_EQ (ZYOsc::crush (c.value, 8.0f), c.expected) << c.value;
    for (const float depth : { -3.7f, -1.0e30f, 1.0f, 23.99f })
        EXPECT_TRUE (std::isfinite (ZYOsc::crush (0.3f, depth))) << depth;
}

TEST (ZYOsc, BucketsPickComponentsAndAFrozenStateIsConstant)
{
    // (0.5, 0.5, 0.5, 0.5) has norm 1, so renormalisation leaves it in place.
    const ZYOsc::Quaternion q { 0.1f, 0.3f, 0.5f, 0.7f };
    const auto norm = std::sqrt (0.01f + 0.09f + 0.25f + 0.49f);
    // About (0.109, 0.327, 0.546, 0.764), four different values, so a wrong component shows up in
    // the output.
    const ZYOsc::Quaternion unit { q[0] / norm, q[1] / norm, q[2] / norm, q[3] / norm };

    struct Case { int bucket; float left, right; };
    // Bucket 0 takes components 2 and 3, bucket 1 takes 0 and 1, and bucket 2 averages the two
    // pairs: (0.109 + 0.546) / 2 = 0.327 on the left. An unknown bucket such as 7 is silent.
    const Case cases[] = { { 0, unit[2], unit[3] }, { 1, unit[0], unit[1] },
                           { 2, 0.5f * (unit[0] + unit[2]), 0.5f * (unit[1] + unit[3]) }, { 7, 0.0f, 0.0f } };
    for (const auto& c : cases)
    {
        ZYOsc osc;
        osc.prepare (zyo::test::makeSpec (48000.0, 256));
        freeze (osc, unit);
        osc.parameterChanged ("ZYOSC_BUCKET", (float) c.bucket);
        juce::AudioBuffer<float> buffer (2, 256);
        render (osc, buffer);
        for (int i = 0; i < 256; ++i)
        {
            ASSERT_NEAR (buffer.getSample (0, i), c.left, 1.0e-3f) << c.bucket << " at " << i;
            ASSERT_NEAR (buffer.getSample (1, i), c.right, 1.0e-3f) << c.bucket << " at " << i;
        }
    }
}

TEST (ZYOsc, RetriggerRestartsFromTheDegenerateState)
{
    ZYOsc osc;
    osc.prepare (zyo::test::makeSpec (48000.0, 64));
    osc.parameterChanged ("ZYOSC_RETRIG_MODE_", 1.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    // Moves the state away from its start, so that the note-on has something to reset.
    render (osc, buffer);
    osc.noteOn (60, 1.0f, 0.0f);
    EXPECT_EQ (osc.getPendingKick(), 0.0f);
    // A single sample is rendered, so the state is seen right at the restart, before it can move
    // on.
    juce::AudioBuffer<float> one (2, 1);
    render (osc, one);
    const auto& n = osc.getNormalisedQuaternion();
    EXPECT_FLOAT_EQ (n[0], -1.0f);
    EXPECT_FLOAT_EQ (n[1], 0.0f);
    EXPECT_FLOAT_EQ (n[2], -1.0f);
    EXPECT_FLOAT_EQ (n[3], 0.0f);
}

TEST (ZYOsc, RandomRetriggerArmsANewKick)
{
    ZYOsc osc;
    osc.prepare (zyo::test::makeSpec (48000.0, 16));
    juce::AudioBuffer<float> buffer (2, 16);
    // Uses up any kick left from the start; the 1 found after the note-on can then only come from
    // the note-on.
    render (osc, buffer);
    EXPECT_EQ (osc.getPendingKick(), 0.0f);
    osc.noteOn (64, 1.0f, 0.0f); // default mode "ランダム"
    EXPECT_EQ (osc.getPendingKick(), 1.0f);
}

TEST (ZYOsc, DisplayReceivesAboutFortyFourThousandRecordsPerSecond)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        ZYOsc osc;
        // Far larger than the roughly 45000 records of one run, so the write index is a plain
        // count of them.
        ZYOsc::DisplayRing ring (1000000);
        std::atomic<float> level { 0.0f };
        osc.setDisplayTargets (&ring, &level);
        osc.setMonitored (true);
        osc.prepare (zyo::test::makeSpec (rate, 4096));
        juce::AudioBuffer<float> buffer (2, 4096);
        // Rounded up to cover at least one second: 47 blocks at 192 kHz make 192512 samples, and
        // the rate is worked out from that true length.
        const auto blocks = (int) std::ceil (rate / 4096.0);
        for (int b = 0; b < blocks; ++b)
            render (osc, buffer);
        const auto seconds = blocks * 4096.0 / rate;
        EXPECT_NEAR (ring.getWriteIndex() / seconds, 44100.0, 50.0) << rate;
    }
}

TEST (ZYOsc, DisplayLevelStaysStableAtAnyFrequencyAndRecoversFromNaN)
{
    ZYOsc osc;
    ZYOsc::DisplayRing ring (64);
    // Starting from NaN shows that the level is not carried on from a bad earlier value for ever.
    std::atomic<float> level { std::nanf ("") };
    osc.setDisplayTargets (&ring, &level);
    osc.setMonitored (true);
    osc.parameterChanged ("ZYOSC_FREQ", 2000.0f);
    osc.prepare (zyo::test::makeSpec (44100.0, 512));
    osc.setNote (127, 0.9f); // about 59 kHz once the frequency parameter is applied
    juce::AudioBuffer<float> buffer (2, 512);
    render (osc, buffer);
    ASSERT_GT (osc.getFrequencyHz(), 50000.0f);
    for (int b = 0; b < 50; ++b)
    {
        // Every second block is bypassed, so the level has to stay bounded on that path too.
        render (osc, buffer, b % 2 == 1);
        const auto v = level.load();
        ASSERT_TRUE (std::isfinite (v)) << b;
        ASSERT_LE (std::abs (v), 10.0f) << b;
    }
}

TEST (ZYOsc, BypassLeavesTheBlockButKeepsMoving)
{
    ZYOsc osc;
    osc.prepare (zyo::test::makeSpec (48000.0, 128));
    juce::AudioBuffer<float> buffer (2, 128);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 128);
    // A copy, so it keeps the state from before the render.
    const auto before = osc.getQuaternion();
    render (osc, buffer, true);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.25f);
    EXPECT_NE (osc.getQuaternion(), before);
}

TEST (ZYOsc, PitchFollowsNoteAndFrequencyParameter)
{
    ZYOsc osc;
    osc.prepare (zyo::test::makeSpec (48000.0, 64));
    osc.setNote (81, 0.0f);
    EXPECT_NEAR (osc.getFrequencyHz(), 880.0f, 1.0e-3f);
    osc.parameterChanged ("ZYOSC_FREQ", 220.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    render (osc, buffer);
    // The parameter is the frequency of note 69, so note 81 is now 220 * 2 = 440 Hz. The render in
    // between is needed, as the new value is taken up there.
    EXPECT_NEAR (osc.getFrequencyHz(), 440.0f, 1.0e-3f);
    EXPECT_NEAR (osc.getPhaseIncrement(), 440.0f / 48000.0f, 1.0e-7f);
}

TEST (ZYOsc, ComponentsNeverLeaveTheirLimitsWithWildParameters)
{
    ZYOsc osc;
    osc.prepare (zyo::test::makeSpec (22050.0, 256));
    for (auto id : { "ZYOSC_IP_", "ZYOSC_IM_", "ZYOSC_JP_", "ZYOSC_JM_", "ZYOSC_KP_", "ZYOSC_KM_" })
        osc.parameterChanged (id, 1.0f);
    osc.parameterChanged ("ZYOSC_CLIP_", 100.0f);
    osc.parameterChanged ("ZYOSC_FREQ", 2000.0f);
    osc.parameterChanged ("ZYOSC_BITDEPTH_", 1.0f);
    osc.parameterChanged ("ZYOSC_DOWNSAMPLE_", 0.0f);
    // Starts right at the limit of 1000 with alternating signs, so any growth would be seen in the
    // first block.
    osc.setQuaternion ({ 1000.0f, -1000.0f, 1000.0f, -1000.0f }, false);
    osc.setNote (127, 0.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    for (int b = 0; b < 20; ++b)
    {
        render (osc, buffer);
        ASSERT_TRUE (zyo::test::allFinite (buffer));
        for (auto c : osc.getQuaternion())
            ASSERT_LE (std::abs (c), 1000.0f);
    }
}
