/*
 * Checks the output stage: its log-cosh helper, the soft clipper and the main level. The helper is
 * tested on its own first, over the ordinary range and far beyond it. The other tests build a
 * fresh stage, set the channel count, send one parameter by its ID and process a buffer in place.
 * A fresh stage per case matters because the clipper's output also depends on earlier samples.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestHelpers.h"
#include "engine/OutStage.h"

#include <cmath>

using namespace zyo;

using zyo::OutStage;

TEST (OutStage, LogCoshMatchesTheDirectFormInTheNormalRange)
{
    // The tolerance grows with the input because the result does: log cosh 80 is about 79.3, and
    // 8.1e-11 is allowed there.
    for (const double x : { 0.0, 1.0e-6, 0.01, -0.3, 1.0, -2.5, 7.0, 20.0, -40.0, 80.0 })
        EXPECT_NEAR (OutStage::logCosh (x), std::log (std::cosh (x)), 1.0e-12 * (1.0 + std::abs (x))) << x;
}

TEST (OutStage, LogCoshStaysFiniteWhereCoshOverflows)
{
    for (const double x : { 89.5, -100.0, 1000.0, 1.0e6, -1.0e30, 3.0e38 })
    {
        const auto v = OutStage::logCosh (x);
        ASSERT_TRUE (std::isfinite (v)) << x;
        // log cosh x equals |x| - ln 2 + ln(1 + exp(-2|x|)). From 89.5 upwards the last term is
        // below 1e-77, so the simpler form serves as the reference.
        EXPECT_NEAR (v, std::abs (x) - std::log (2.0), 1.0e-9 * std::abs (x)) << x;
    }
}

TEST (OutStage, SoftClipValuesAndLimits)
{
    struct Case { float input; float expected; };
    // A constant input settles to tanh of it from the second sample on.
    const Case cases[] = { { 1.0f, 0.7615942f }, { -0.5f, -0.4621172f }, { 3.0f, 0.9950548f }, { 200.0f, 1.0f },
                           { -1.0e6f, -1.0f }, { 0.0f, 0.0f } };

    for (const auto& c : cases)
    {
        OutStage stage;
        stage.setNumChannels (2);
        stage.parameterChanged ("OUT_SOFT_CLIP", 1.0f);
        juce::AudioBuffer<float> buffer (2, 8);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 8; ++i)
                buffer.setSample (ch, i, c.input);
        stage.process (buffer, 0, 8);
        for (int i = 1; i < 8; ++i)
            EXPECT_NEAR (buffer.getSample (0, i), c.expected, 2.0e-6f) << c.input;
        // This also covers sample 0 and the second channel, which the value check above leaves
        // out.
        EXPECT_TRUE (zyo::test::allFinite (buffer));
    }
}

TEST (OutStage, HugeAlternatingInputStaysBoundedAndFinite)
{
    OutStage stage;
    stage.setNumChannels (1);
    stage.parameterChanged ("OUT_SOFT_CLIP", 1.0f);
    juce::AudioBuffer<float> buffer (1, 64);
    // Signs alternate while the magnitude climbs from 1 to 1e38 at index 38, then restarts at -1.
    // The exponent stops at 38 because 1e39 does not fit in a float, and the input itself must be
    // finite.
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, (i % 2 == 0 ? 1.0f : -1.0f) * (float) std::pow (10.0, i % 39));
    stage.process (buffer, 0, 64);
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;
        EXPECT_LE (std::abs (buffer.getSample (0, i)), 1.0f + 1.0e-6f) << i;
    }
}

TEST (OutStage, SilenceStaysExactlyZero)
{
    OutStage stage;
    stage.setNumChannels (2);
    stage.parameterChanged ("OUT_SOFT_CLIP", 1.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    stage.process (buffer, 0, 256);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (OutStage, MainLevelFollowsTheDecibelLaw)
{
    struct Case { float db; float gain; };
    // The gain is 10^(dB / 20), so 16 dB gives 10^0.8 = 6.31, with a cut to exact zero at -100 dB
    // and below. The 16 dB row also needs the soft clipper to be off by default.
    const Case cases[] = { { 0.0f, 1.0f }, { -100.0f, 0.0f }, { -120.0f, 0.0f }, { -6.0206f, 0.5f },
                           { 16.0f, 6.3095734f }, { -99.99f, 1.0011e-5f } };
    for (const auto& c : cases)
    {
        OutStage stage;
        stage.setNumChannels (2);
        stage.parameterChanged ("OUT_MAIN_LEVEL", c.db);
        juce::AudioBuffer<float> buffer (2, 4);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4; ++i)
                buffer.setSample (ch, i, 0.25f * (float) (i + 1));
        stage.process (buffer, 0, 4);
        // Sample 0 is checked too, so a level set before the first block must apply at once,
        // without a ramp. In the -99.99 dB row only the last sample, 1.0011e-5, lies further from
        // zero than the tolerance of about 1.0000e-5.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR (buffer.getSample (ch, i), 0.25f * (float) (i + 1) * c.gain, 1.0e-5f * (1.0f + c.gain)) << c.db;
    }
}

TEST (OutStage, ProcessesOnlyTheGivenRange)
{
    OutStage stage;
    stage.setNumChannels (2);
    stage.parameterChanged ("OUT_MAIN_LEVEL", -100.0f);
    juce::AudioBuffer<float> buffer (2, 16);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 16; ++i)
            buffer.setSample (ch, i, 1.0f);
    // The arguments are start and count, so samples 4 to 11 are muted. The checks sit on both
    // sides of each edge: 3 and 4, 11 and 12.
    stage.process (buffer, 4, 8);
    EXPECT_EQ (buffer.getSample (0, 3), 1.0f);
    EXPECT_EQ (buffer.getSample (1, 4), 0.0f);
    EXPECT_EQ (buffer.getSample (0, 11), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 12), 1.0f);
}
