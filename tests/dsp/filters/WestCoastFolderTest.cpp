/*
 * Checks the wave folder's static curve, its correction at a fold's corner, its tone coefficient
 * and its DC blocker against values worked out here. The result of fold depends on the previous
 * call as well, because a threshold crossed between two samples adds a correction; the tests
 * therefore call it twice with one value when they want the plain curve of a folding signal.
 * process is used where the finished output matters.
 */
#include <gtest/gtest.h>

#include "dsp/filters/WestCoastFolder.h"

#include <cmath>

using namespace zyo;

using zyo::WestCoastFolder;

TEST (WestCoastFolder, SmallSignalsPassAsFiveTimesTheInput)
{
    // Below every threshold each cell sits near 0; the residue of the rounded cell constants
    // stays under 0.005.
    struct Case { float in, drive, symmetry; };
    // Each x stays under 0.4 in size, so V = 1.5 * x stays under 0.6: the largest, 0.39, gives
    // 0.585, and symmetry 0.4 lifts 0.1 to 0.3.
    const Case cases[] = { { 0.0f, 1.0f, 0.0f }, { 0.1f, 1.0f, 0.0f }, { -0.3f, 1.0f, 0.0f }, { 0.39f, 1.0f, 0.0f },
                           { 0.05f, 2.0f, 0.0f }, { 0.1f, 1.0f, 0.4f }, { -0.2f, 0.5f, -0.5f } };
    for (const auto& c : cases)
    {
        WestCoastFolder folder;
        folder.prepare (48000.0f);
        const float x = c.drive * (c.in + 0.5f * c.symmetry);
        EXPECT_NEAR (folder.fold (c.in, c.drive, c.symmetry), 5.0f * x, 5.0e-3f) << c.in << " " << c.drive;
    }
}

TEST (WestCoastFolder, LargeSignalsFoldBack)
{
    // At V = 1.5 * 0.8 = 1.2 the first cell is folding: the output is below the straight line.
    WestCoastFolder folder;
    folder.prepare (48000.0f);
    folder.fold (0.8f, 1.0f, 0.0f);
    const float y = folder.fold (0.8f, 1.0f, 0.0f);
    // The first cell gives 0.49996 here, so -12 * cell nearly cancels 7.5 * 0.8 = 6 and the output
    // lands near 0 instead of at 4.
    const float cell = 0.8333f * 1.2f - 0.5f;
    EXPECT_NEAR (y, (2.0f / 3.0f) * (-12.0f * cell + 7.5f * 0.8f + (0.3768f * 2.994f - 1.1281f) * -27.777f
                                   + (0.2829f * 5.46f - 1.5446f) * -21.428f + (0.5743f * 1.8f - 1.0338f) * 17.647f
                                   + (0.2673f * 4.08f - 1.0907f) * 36.363f),
                 1.0e-4f);
    EXPECT_LT (y, 5.0f * 0.8f);
    // Odd symmetry.
    WestCoastFolder mirrored;
    mirrored.prepare (48000.0f);
    mirrored.fold (-0.8f, 1.0f, 0.0f);
    EXPECT_NEAR (mirrored.fold (-0.8f, 1.0f, 0.0f), -y, 1.0e-4f);
}

TEST (WestCoastFolder, CrossingCarriesTheBlampCorrection)
{
    // A slow ramp crossing 0.4 (V crossing the first threshold 0.6) between two samples.
    struct Case { float before, after; };
    const Case cases[] = { { 0.39f, 0.41f }, { 0.395f, 0.45f }, { 0.41f, 0.39f } };
    for (const auto& c : cases)
    {
        WestCoastFolder ramp, settled;
        ramp.prepare (48000.0f);
        settled.prepare (48000.0f);
        ramp.fold (c.before, 1.0f, 0.0f);
        const float corrected = ramp.fold (c.after, 1.0f, 0.0f);
        settled.fold (c.after, 1.0f, 0.0f);
        const float plain = settled.fold (c.after, 1.0f, 0.0f); // same value again: no crossing

        const float prevV = 1.5f * c.before, v = 1.5f * c.after;
        // d is the fraction of the step that lies before the crossing. From 0.39 to 0.41, V goes
        // from 0.585 to 0.615, so d = 0.5, the correction is 0.03 * 0.125 / 6 = 0.000625 and the
        // output shifts by about -0.0042.
        const float d = (0.6f - std::abs (prevV)) / (std::abs (v) - std::abs (prevV));
        // For these positive signals, entering and leaving the fold both give a positive slope, so
        // the correction has the same sign either way.
        const float slope = std::abs (v) > 0.6f ? v - prevV : prevV - v;
        const float correction = slope * std::pow (1.0f - d, 3.0f) / 6.0f;
        EXPECT_NEAR (corrected - plain, (2.0f / 3.0f) * -12.0f * 0.8333f * correction, 2.0e-5f) << c.before;
        EXPECT_GT (std::abs (corrected - plain), 1.0e-6f);
    }
}

TEST (WestCoastFolder, ToneCornerPerRate)
{
    struct Case { float rate; bool bright; float fc; };
    // At 8000 Hz the 5000 Hz corner would lie above half the rate, so it is held at 3999.2 Hz.
    const Case cases[] = { { 44100.0f, false, 1330.0f }, { 44100.0f, true, 5000.0f }, { 192000.0f, true, 5000.0f },
                           { 8000.0f, true, 8000.0f * 0.4999f }, { 22050.0f, true, 5000.0f } };
    for (const auto& c : cases)
    {
        WestCoastFolder folder;
        folder.prepare (c.rate);
        folder.setBright (c.bright);
        const double t = 1.0 / c.rate;
        const double expected = t / (1.0 / (2.0 * 3.141592653589793 * c.fc) + t);
        EXPECT_NEAR (folder.getToneCoefficient(), expected, 1.0e-6) << c.rate << " " << c.bright;
    }
}

TEST (WestCoastFolder, ConstantInputIsRemovedByTheDcBlocker)
{
    const float rates[] = { 22050.0f, 48000.0f, 192000.0f };
    for (float rate : rates)
    {
        WestCoastFolder folder;
        folder.prepare (rate);
        float y = 0.0f;
        for (int n = 0; n < (int) rate * 2; ++n)
            y = folder.process (0.3f, 1.0f, 0.0f);
        EXPECT_NEAR (y, 0.0f, 1.0e-3f) << rate;
    }
}

TEST (WestCoastFolder, HostileInputsStayFinite)
{
    const float inputs[] = { 1.0e30f, -1.0e30f, std::nanf (""), INFINITY, 0.5f };
    // One folder takes all inputs in turn without a reset, so the closing 0.5 also meets whatever
    // the NaN and the infinity left behind.
    WestCoastFolder folder;
    folder.prepare (44100.0f);
    for (float in : inputs)
        for (int n = 0; n < 100; ++n)
        {
            const float y = folder.process (in, 10.0f, 1.0f);
            ASSERT_TRUE (std::isfinite (y)) << in;
        }
    // Recovers to normal behaviour afterwards.
    float y = 0.0f;
    for (int n = 0; n < 48000; ++n)
        y = folder.process (0.0f, 1.0f, 0.0f);
    EXPECT_NEAR (y, 0.0f, 1.0e-2f);
}
