/*
 * Drives the ladder filter block by block and checks its cutoff calculation, frequency response,
 * stability and bypass. Parameters go in through setters or parameterChanged, and the tests then
 * read the output buffer or the cutoff the filter last applied. Order matters: a value set before
 * prepare is in force from the first sample, while one set afterwards is reached by a glide.
 * Processing overwrites the buffer, so tests that need a steady input refill it before each block.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestHelpers.h"
#include "engine/filters/Ladder.h"

#include <cmath>

using namespace zyo;

using zyo::Ladder;

namespace
{
// Writes the same sine, peak 0.5, to every channel. The offset is the index of the block's first
// sample in the whole signal; passing it keeps the phase continuous, where a restart at each block
// would add clicks to the measurement.
void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double rate, int offset = 0)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency * (i + offset) / rate)));
}

void processBlock (Ladder& ladder, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    zyo::test::processWhole (ladder, buffer, bypassed);
}

// Output RMS of a sine after the filter has settled.
double settledGain (Ladder& ladder, double frequency, double rate, int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    double out = 0.0;
    for (int b = 0; b < 40; ++b)
    {
        fillSine (buffer, frequency, rate, b * blockSize);
        processBlock (ladder, buffer);
        // The first 30 blocks let the start-up transient die away. Each of the last ten adds a
        // tenth of its RMS, giving their mean; at 150 Hz and 48000 they span 2560 samples, exactly
        // eight periods.
        if (b >= 30)
            out += zyo::test::rms (buffer.getReadPointer (0), blockSize) / 10.0;
    }
    // Dividing by the input's RMS, 0.5 / sqrt (2) or about 0.354, turns the level into a gain,
    // with 1.0 meaning unchanged.
    return out / (0.5 / std::sqrt (2.0));
}
} // namespace

TEST (Ladder, KeyTrackingCentresOnNoteSixtyAndClamps)
{
    struct Case { float cutoff, keyTrack, notePitch, expected; };
    // The target is cutoff * 2^(keyTrack * (note - 60) / 12), held between 40 and 16000. Note 84
    // at half tracking is 24 * 0.5 = 12 semitones, so 1000 becomes 2000; note 24 would take 100
    // down to 12.5 and is raised to 40. Fractional notes count as well.
    const Case cases[] = {
        { 1000.0f, 1.0f, 72.0f, 2000.0f }, { 1000.0f, 1.0f, 48.0f, 500.0f },  { 10000.0f, 1.0f, 72.0f, 16000.0f },
        { 1000.0f, 0.0f, 72.0f, 1000.0f }, { 1000.0f, 2.0f, 66.0f, 2000.0f }, { 1000.0f, 0.5f, 84.0f, 2000.0f },
        { 100.0f, 1.0f, 24.0f, 40.0f },    { 1000.0f, 1.0f, 60.5f, 1029.3022f },
    };

    for (const auto& c : cases)
    {
        Ladder ladder;
        ladder.prepare (zyo::test::makeSpec (48000.0, 64));
        ladder.setCutoff (c.cutoff);
        ladder.setKeyTrack (c.keyTrack);
        ladder.setNotePitch (c.notePitch);
        EXPECT_NEAR (ladder.getCutoffTarget(), c.expected, c.expected * 1.0e-5f)
            << c.cutoff << " kt " << c.keyTrack << " note " << c.notePitch;
    }
}

TEST (Ladder, AppliedCutoffIsLimitedToAQuarterOfTheRate)
{
    struct Case { double rate; float cutoff; float expected; };
    // A quarter of 44100 is 11025, which cuts 16000 down; a quarter of 96000 is 24000, so there
    // 16000 passes unchanged.
    const Case cases[] = { { 44100.0, 16000.0f, 11025.0f }, { 22050.0, 10000.0f, 5512.5f },
                           { 96000.0, 16000.0f, 16000.0f }, { 48000.0, 1000.0f, 1000.0f } };
    for (const auto& c : cases)
    {
        Ladder ladder;
        ladder.prepare (zyo::test::makeSpec (c.rate, 128));
        ladder.parameterChanged ("LADDER_FREQ", c.cutoff);
        juce::AudioBuffer<float> buffer (2, 128);
        // Four blocks are 512 samples, longer than the 3 ms cutoff glide at the highest rate here
        // (288 samples at 96000), so the value read is the final one.
        for (int b = 0; b < 4; ++b)
        {
            fillSine (buffer, 100.0, c.rate);
            processBlock (ladder, buffer);
        }
        EXPECT_NEAR (ladder.getLastAppliedCutoff(), c.expected, 0.01f) << c.rate;
    }
}

TEST (Ladder, ContourAtItsPeakAddsTwentyKilohertzThenTheLimitsApply)
{
    Ladder ladder;
    ladder.setCutoff (16000.0f);
    ladder.parameterChanged ("CONTOUR_AMOUNT", 1.0f);
    ladder.parameterChanged ("CONTOUR_ADSR_ATTACK", 0.001f);
    ladder.parameterChanged ("CONTOUR_ADSR_DECAY", 2.0f);
    // At this rate a quarter is 48000 and does not interfere. The block's 192 samples last 1 ms,
    // the length of the attack, so it ends at the contour's peak: 16000 + 20000 = 36000, which the
    // upper limit brings to 35000.
    ladder.prepare (zyo::test::makeSpec (192000.0, 192)); // the ramps start at their targets
    ladder.setNotePitch (60.0f);
    ladder.noteOn (60, 1.0f, 0.0f);

    juce::AudioBuffer<float> buffer (2, 192);
    buffer.clear();
    processBlock (ladder, buffer);
    EXPECT_FLOAT_EQ (ladder.getLastAppliedCutoff(), 35000.0f);
}

TEST (Ladder, PassesLowsAndCutsHighs)
{
    Ladder ladder;
    ladder.prepare (zyo::test::makeSpec (48000.0, 256));
    ladder.parameterChanged ("LADDER_FREQ", 1000.0f);
    // Preparing again makes the filter start at 1000 instead of gliding there from its earlier
    // cutoff.
    ladder.prepare (zyo::test::makeSpec (48000.0, 256));

    const auto low = settledGain (ladder, 150.0, 48000.0, 256);
    // Clears what the low sine left in the filter, so the second measurement starts from rest.
    ladder.reset();
    const auto high = settledGain (ladder, 8000.0, 48000.0, 256);
    EXPECT_GT (low, 0.7);
    // 8000 is three octaves above the cutoff, and a gain of 0.01 is -40 dB, so the slope must
    // average more than 13 dB per octave.
    EXPECT_LT (high, 0.01);
}

TEST (Ladder, ConstantInputConvergesToZero)
{
    Ladder ladder;
    ladder.prepare (zyo::test::makeSpec (48000.0, 512));
    juce::AudioBuffer<float> buffer (2, 512);
    // The output must lose a constant offset altogether, which a plain low-pass would let through.
    // The 200 blocks give it about 2.1 seconds, and only the last block is judged.
    for (int b = 0; b < 200; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.8f, 512);
        processBlock (ladder, buffer);
    }
    EXPECT_LT (buffer.getMagnitude (0, 512), 1.0e-3f);
}

TEST (Ladder, ExtremeResonanceAndDriveStayFinite)
{
    Ladder ladder;
    ladder.parameterChanged ("LADDER_RES", 1.0f);
    ladder.parameterChanged ("LADDER_DRIVE", 10.0f);
    ladder.parameterChanged ("LADDER_FREQ", 16000.0f);
    ladder.prepare (zyo::test::makeSpec (44100.0, 256));
    juce::AudioBuffer<float> buffer (2, 256);
    for (int b = 0; b < 100; ++b)
    {
        // Alternating signs put the input at half the sample rate, with a level 10000 times full
        // scale.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, (i % 2 == 0 ? 1.0e4f : -1.0e4f));
        processBlock (ladder, buffer);
        ASSERT_TRUE (zyo::test::allFinite (buffer));
    }
}

TEST (Ladder, DisabledOrBypassedLeavesTheBlockAndClearsTheState)
{
    for (const auto bypass : { true, false })
    {
        Ladder ladder;
        ladder.prepare (zyo::test::makeSpec (48000.0, 64));
        juce::AudioBuffer<float> buffer (2, 64);
        fillSine (buffer, 440.0, 48000.0);
        processBlock (ladder, buffer); // leave state behind

        fillSine (buffer, 440.0, 48000.0);
        juce::AudioBuffer<float> copy (buffer);
        // One pass bypasses through the context flag, the other through the filter's own switch;
        // both must leave the samples bit for bit as they were.
        if (! bypass)
            ladder.setEnabled (0);
        processBlock (ladder, buffer, bypass);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), copy.getSample (ch, i));

        // Re-enabled, silence in gives exact silence out: nothing was left in the memories.
        ladder.setEnabled (1);
        buffer.clear();
        // The bypass argument is back at its default of false, so the filter really runs and any
        // state still held would ring into the silent buffer.
        processBlock (ladder, buffer);
        EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
    }
}

TEST (Ladder, CutoffGlidesToANewValueOverThreeMilliseconds)
{
    Ladder ladder;
    ladder.setCutoff (1000.0f);
    ladder.prepare (zyo::test::makeSpec (48000.0, 72));
    juce::AudioBuffer<float> buffer (2, 72);
    buffer.clear();
    processBlock (ladder, buffer);
    EXPECT_FLOAT_EQ (ladder.getLastAppliedCutoff(), 1000.0f);

    ladder.parameterChanged ("LADDER_FREQ", 2000.0f);
    processBlock (ladder, buffer);
    // The glide is linear: 3 ms at 48000 is 144 samples, so one block of 72 gives 1000 + 1000 * 72
    // / 144 = 1500, and the second block lands exactly on 2000.
    EXPECT_NEAR (ladder.getLastAppliedCutoff(), 1500.0f, 1.0f); // half-way after 72 of 144 samples
    processBlock (ladder, buffer);
    EXPECT_FLOAT_EQ (ladder.getLastAppliedCutoff(), 2000.0f);
}
