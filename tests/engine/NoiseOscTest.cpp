/*
 * Checks the statistics of the noise source and its silent path. The tests render stereo blocks
 * through one helper and then measure peak, RMS, channel correlation or sample equality. Apart
 * from the bypass test the limits are statistical, so a shorter buffer would need wider
 * tolerances.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestHelpers.h"
#include "engine/oscillators/NoiseOsc.h"

#include <cmath>

using namespace zyo;

using zyo::NoiseOsc;

namespace
{
void render (NoiseOsc& osc, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    zyo::test::processWhole (osc, buffer, bypassed);
}
} // namespace

TEST (NoiseOsc, LevelScalesUncorrelatedUniformNoise)
{
    struct Case { float level; float expectedPeak; };
    // Levels outside 0 to 1 are expected to clamp: 3.0 peaks at 1.0 and -0.5 gives silence.
    const Case cases[] = { { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 0.25f, 0.25f }, { 3.0f, 1.0f }, { -0.5f, 0.0f } };
    for (const auto& c : cases)
    {
        NoiseOsc osc;
        osc.prepare (zyo::test::makeSpec (48000.0, 8192));
        osc.parameterChanged ("NOISE_LEVEL_", c.level);
        juce::AudioBuffer<float> buffer (2, 8192);
        render (osc, buffer);

        EXPECT_LE (buffer.getMagnitude (0, 8192), c.expectedPeak) << c.level;
        EXPECT_GE (buffer.getMagnitude (0, 8192), c.expectedPeak * 0.99f) << c.level;
        // Uniform on [-a, a] has RMS a / sqrt(3).
        EXPECT_NEAR (zyo::test::rms (buffer.getReadPointer (1), 8192), c.expectedPeak / std::sqrt (3.0), 0.02) << c.level;

        if (c.expectedPeak > 0.0f)
        {
            double correlation = 0.0;
            for (int i = 0; i < 8192; ++i)
                correlation += (double) buffer.getSample (0, i) * buffer.getSample (1, i);
            // Dividing by the count and the variance a * a / 3 makes the result independent of
            // level. For independent channels it scatters by about 1 / sqrt(8192) = 0.011, well
            // inside the 0.05 limit.
            correlation /= 8192.0 * (c.expectedPeak * c.expectedPeak / 3.0);
            EXPECT_LT (std::abs (correlation), 0.05) << c.level;
        }
    }
}

TEST (NoiseOsc, BypassWritesSilence)
{
    NoiseOsc osc;
    osc.prepare (zyo::test::makeSpec (48000.0, 64));
    juce::AudioBuffer<float> buffer (2, 64);
    // The buffer starts non-zero, so a bypass that merely left it alone would fail.
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);
    render (osc, buffer, true);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (NoiseOsc, TwoOscillatorsAreIndependent)
{
    NoiseOsc a, b;
    juce::AudioBuffer<float> bufferA (2, 256), bufferB (2, 256);
    render (a, bufferA);
    render (b, bufferB);
    int equal = 0;
    for (int i = 0; i < 256; ++i)
        equal += bufferA.getSample (0, i) == bufferB.getSample (0, i) ? 1 : 0;
    // No level is set, so this relies on an audible default: at level 0 all 256 pairs would match.
    EXPECT_LT (equal, 5);
}
