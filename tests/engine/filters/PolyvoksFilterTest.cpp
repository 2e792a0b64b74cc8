/*
 * Tests the Polyvoks filter on its own, without a modulation context. A typical test builds a
 * PreparedPolyvoks, applies settings through setters or parameter IDs, calls reset and renders a
 * test signal. It then looks either at the per-sample control values behind getParams or at the
 * sound: level, channel difference, ringing and finiteness. The lifecycle tests cover bypass, bad
 * input, blocks longer than prepared and the numbering of channels.
 */
#include <gtest/gtest.h>

#include "engine/filters/PolyvoksFilter.h"
#include "engine/filters/FilterTestSignals.h"
#include "engine/EngineTestHelpers.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;

// A filter prepared for the given rate and block size. The tests build a new one for each table
// row or case, so no filter memory or setting carries over from one to the next.
struct PreparedPolyvoks
{
    explicit PreparedPolyvoks (double rate, int block = kBlock) : sampleRate (rate)
    {
        filter.prepare (makeSpec (rate, block));
    }

    PolyvoksFilter filter;
    double sampleRate;
};

// Left and right differ by at least this much RMS.
double channelDifference (const std::vector<std::vector<float>>& out)
{
    // RMS of the sample-by-sample difference over the second half, 0 for identical channels. The
    // divisor matches the number of samples summed because the length is even: 20 blocks of 256
    // give 5120 samples, of which 2560 are summed.
    double sum = 0.0;
    for (size_t i = out[0].size() / 2; i < out[0].size(); ++i)
        sum += std::pow ((double) out[0][i] - out[1][i], 2.0);
    return std::sqrt (sum / (double) (out[0].size() / 2));
}
} // namespace

//==============================================================================
TEST (PolyvoksFilterControls, KeyTrackingIsCentredOnNoteSixtyNine)
{
    struct Row { float keyTrack; float pitch; float bend; float cutoff; float expected; };
    // The expected cutoff is cutoff x 2^(keyTrack x (pitch + bend - 69) / 12), held to 20..20000
    // Hz. Tracking 2 at pitch 75 gives 2 x 6 / 12 = one octave, so 2000 Hz; a bend of 12 semitones
    // does the same at tracking 1. The last two rows run past the limits: 1000 Hz lowered by 11.5
    // octaves would be about 0.35 Hz and is held at 20.
    const Row rows[] = { { 1.0f, 81.0f, 0.0f, 1000.0f, 2000.0f }, { 1.0f, 57.0f, 0.0f, 1000.0f, 500.0f },
                         { 1.0f, 69.0f, 0.0f, 1000.0f, 1000.0f }, { 0.0f, 100.0f, 0.0f, 1000.0f, 1000.0f },
                         { 2.0f, 75.0f, 0.0f, 1000.0f, 2000.0f }, { 1.0f, 69.0f, 12.0f, 1000.0f, 2000.0f },
                         { 1.0f, 127.0f, 0.0f, 15000.0f, 20000.0f }, { 2.0f, 0.0f, 0.0f, 1000.0f, 20.0f } };

    for (const auto& row : rows)
    {
        PreparedPolyvoks p (48000.0);
        changeParameter (p.filter, "POLYVOKS_FREQ", row.cutoff);
        changeParameter (p.filter, "POLYVOKS_KEYTRACK", row.keyTrack);
        p.filter.setNotePitch (row.pitch);
        if (row.bend != 0.0f)
            p.filter.setPitchBend (row.bend);
        p.filter.reset();
        // One block is enough: the value is read at sample 10, so the cutoff must have arrived by
        // then and not still be gliding.
        renderThrough (p.filter, 48000.0, 100.0, 0.1f, kBlock, 1);

        EXPECT_NEAR (p.filter.getParams().cutoff[10], row.expected, 0.01f) << row.pitch << " " << row.keyTrack;
    }
}

TEST (PolyvoksFilterControls, NoteOnSetsTheTrackingNote)
{
    PreparedPolyvoks p (44100.0);
    p.filter.setKeyTrack (1.0f);
    // Note 93 is 24 semitones above 69, two octaves, so the starting cutoff of 1000 Hz becomes
    // 4000. It must hold from sample 0 of the first block.
    p.filter.noteOn (93, 1.0f, 0.0f);
    renderThrough (p.filter, 44100.0, 100.0, 0.1f, kBlock, 1);
    EXPECT_NEAR (p.filter.getParams().cutoff[0], 4000.0f, 0.05f);
}

TEST (PolyvoksFilterControls, ControlsAreHeldToTheirRanges)
{
    struct Row { float resonance, chaos, drive, cutoff; float expectedRes, expectedChaos, expectedDrive, expectedCutoff; };
    // Below the range, above it and inside it. Resonance and chaos are held to 0..1, drive to
    // 0..10 and cutoff to 20..20000 Hz; the last row shows that values in range pass unchanged.
    const Row rows[] = { { -1.0f, -0.5f, -3.0f, 5.0f, 0.0f, 0.0f, 0.0f, 20.0f },
                         { 3.0f, 2.0f, 30.0f, 50000.0f, 1.0f, 1.0f, 10.0f, 20000.0f },
                         { 0.4f, 0.3f, 2.0f, 800.0f, 0.4f, 0.3f, 2.0f, 800.0f } };

    for (const auto& row : rows)
    {
        PreparedPolyvoks p (44100.0);
        p.filter.setResonance (row.resonance);
        changeParameter (p.filter, "POLYVOKS_CHAOS", row.chaos);
        p.filter.setDrive (row.drive);
        p.filter.setCutoff (row.cutoff);
        p.filter.reset();
        renderThrough (p.filter, 44100.0, 100.0, 0.1f, kBlock, 1);

        const auto& params = p.filter.getParams();
        EXPECT_NEAR (params.resonance[3], row.expectedRes, 1.0e-6f);
        EXPECT_NEAR (params.chaos[3], row.expectedChaos, 1.0e-6f);
        EXPECT_NEAR (params.drive[3], row.expectedDrive, 1.0e-6f);
        EXPECT_NEAR (params.cutoff[3], row.expectedCutoff, 1.0e-3f);
    }
}

//==============================================================================
struct OffsetCase
{
    // Scales how far the offsets take effect; at 0 they must have none.
    float chaos;
    float offsetL, offsetR;
    // When false, the two outputs must match exactly, not just closely.
    bool channelsDiffer;
};

// Runs the test below once for each OffsetCase in the list that follows it.
class PolyvoksOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P (PolyvoksOffsets, PerVoiceOffsetsSplitTheChannelsOnlyWithChaos)
{
    const auto& c = GetParam();
    PreparedPolyvoks p (48000.0);
    p.filter.setOffsets (c.offsetL, c.offsetR);
    changeParameter (p.filter, "POLYVOKS_CHAOS", c.chaos);
    p.filter.setResonance (0.6f);
    p.filter.setDrive (4.0f);
    p.filter.reset();

    const auto out = renderThrough (p.filter, 48000.0, 220.0, 0.8f, kBlock, 20);
    // Checked first because a NaN would make the comparisons below fail without saying why.
    ASSERT_TRUE (allFinite (out[0]) && allFinite (out[1]));
    if (c.channelsDiffer)
        EXPECT_GT (channelDifference (out), 1.0e-3) << c.chaos;
    else
        EXPECT_EQ (out[0], out[1]) << c.chaos;
}

// The channels split only when chaos is above 0 and the two offsets differ. Chaos 1 with 0.05 on
// both sides shifts left and right alike, so they stay equal.
INSTANTIATE_TEST_SUITE_P (ChaosAndOffsets, PolyvoksOffsets, ::testing::Values (
    OffsetCase { 0.0f, 0.09f, -0.09f, false },
    OffsetCase { 0.3f, 0.09f, -0.09f, true },
    OffsetCase { 1.0f, 0.09f, -0.09f, true },
    OffsetCase { 1.0f, 0.05f, 0.05f, false },
    OffsetCase { 1.0f, 0.0f, 0.0f, false }));

TEST (PolyvoksFilterSound, ChaosChangesTheSound)
{
    PreparedPolyvoks clean (48000.0), chaotic (48000.0);
    // The only setting in which the two filters differ, so a change in level has to come from
    // chaos.
    changeParameter (chaotic.filter, "POLYVOKS_CHAOS", 1.0f);
    chaotic.filter.reset();

    const auto a = renderThrough (clean.filter, 48000.0, 220.0, 0.8f, kBlock, 10);
    const auto b = renderThrough (chaotic.filter, 48000.0, 220.0, 0.8f, kBlock, 10);
    EXPECT_GT (std::abs (settledRms (a[0]) - settledRms (b[0])), 0.01);
}

TEST (PolyvoksFilterSound, LowPassPassesLowsAndStopsHighs)
{
    struct Row { double frequency; double minGain, maxGain; };
    // Around the starting cutoff of 1000 Hz: 50 Hz must keep at least half its level, while 12000
    // Hz must fall to a twentieth or less.
    const Row rows[] = { { 50.0, 0.5, 10.0 }, { 12000.0, 0.0, 0.05 } };

    for (const auto& row : rows)
    {
        PreparedPolyvoks p (48000.0);
        p.filter.setResonance (0.0f);
        p.filter.reset();
        const auto out = renderThrough (p.filter, 48000.0, row.frequency, 0.1f, kBlock, 40);
        // A sine of amplitude 0.1 has an RMS of 0.1 / sqrt (2) = 0.0707, so dividing by that turns
        // the measured level into a gain.
        const auto gain = settledRms (out[0]) / (0.1 / std::sqrt (2.0));
        EXPECT_GE (gain, row.minGain) << row.frequency;
        EXPECT_LE (gain, row.maxGain) << row.frequency;
    }
}

TEST (PolyvoksFilterSound, BandPassTakesTheFirstIntegrator)
{
    PreparedPolyvoks lp (48000.0), bp (48000.0);
    // Mode 1 selects the band-pass; lp keeps the starting mode, which is the low-pass.
    changeParameter (bp.filter, "POLYVOKS_MODE", 1.0f);
    for (auto* f : { &lp.filter, &bp.filter })
    {
        f->setResonance (0.9f);
        f->reset();
    }

    // Far below the cutoff the low-pass passes and the band-pass falls away.
    const auto low = renderThrough (lp.filter, 48000.0, 40.0, 0.1f, kBlock, 40);
    const auto band = renderThrough (bp.filter, 48000.0, 40.0, 0.1f, kBlock, 40);
    // A factor of 4 is about 12 dB between the two modes at 40 Hz.
    EXPECT_GT (settledRms (low[0]), 4.0 * settledRms (band[0]));
}

TEST (PolyvoksFilterSound, HighResonanceRingsAfterAnImpulse)
{
    struct Row { float resonance; bool rings; };
    const Row rows[] = { { 0.0f, false }, { 1.0f, true } };

    for (const auto& row : rows)
    {
        PreparedPolyvoks p (48000.0);
        p.filter.setResonance (row.resonance);
        p.filter.reset();

        // 100 ms at 48 kHz in a single call, far more than the 256 samples prepared for, so this
        // test also relies on process accepting longer blocks.
        juce::AudioBuffer<float> buffer (2, 4800);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        juce::dsp::AudioBlock<float> block (buffer);
        p.filter.process (juce::dsp::ProcessContextReplacing<float> (block));

        const auto tail = buffer.getRMSLevel (0, 2400, 2400);   // 50 ms to 100 ms after the impulse
        if (row.rings)
            EXPECT_GT (tail, 1.0e-3f);
        else
            EXPECT_LT (tail, 1.0e-5f);
    }
}

TEST (PolyvoksFilterSound, DriveZeroSilencesTheInput)
{
    PreparedPolyvoks p (44100.0);
    p.filter.setDrive (0.0f);
    p.filter.reset();
    const auto out = renderThrough (p.filter, 44100.0, 440.0, 1.0f, kBlock, 4);
    // Exactly zero: after reset, with the input scaled to nothing, the filter may add no noise or
    // offset of its own.
    EXPECT_EQ (peakOf (out[0]), 0.0f);
}

//==============================================================================
TEST (PolyvoksFilterLifecycle, DisabledLeavesTheBlockAndClearsMemories)
{
    PreparedPolyvoks p (44100.0);
    renderThrough (p.filter, 44100.0, 0.0, 1.0f, kBlock, 4);   // charge the loop

    // Takes both ways of switching the filter off: first setEnabled (0), then the context's bypass
    // flag with the filter enabled. Either must pass the constant 0.25 through exactly and clear
    // the memories.
    for (const bool viaBypass : { false, true })
    {
        p.filter.setEnabled (viaBypass ? 1 : 0);
        const auto out = renderThrough (p.filter, 44100.0, 0.0, 0.25f, kBlock, 1, viaBypass);
        for (auto v : out[0])
            ASSERT_EQ (v, 0.25f);

        // Cleared: re-enabled with silence in, silence out.
        p.filter.setEnabled (1);
        // Not bypassed this time, so any charge left from before the switch-off would be heard
        // over the silent input.
        const auto silent = renderThrough (p.filter, 44100.0, 0.0, 0.0f, kBlock, 1);
        EXPECT_EQ (peakOf (silent[0]), 0.0f);
        // Charges the loop again; without it the second pass would start from empty memories and
        // could not show that bypass clears them.
        renderThrough (p.filter, 44100.0, 0.0, 1.0f, kBlock, 4);
    }
}

struct PolyvoksExtremeCase
{
    double rate;
    float cutoff, resonance, chaos, drive, keyTrack;
    int mode;
};

// Runs the stability test below once for each PolyvoksExtremeCase.
class PolyvoksExtremes : public ::testing::TestWithParam<PolyvoksExtremeCase> {};

TEST_P (PolyvoksExtremes, OutputStaysFiniteAndBounded)
{
    const auto& c = GetParam();
    PreparedPolyvoks p (c.rate);
    // Opposite offsets make the two channels run with different values when chaos is up, so both
    // are checked below.
    p.filter.setOffsets (0.099f, -0.1f);
    changeParameter (p.filter, "POLYVOKS_FREQ", c.cutoff);
    changeParameter (p.filter, "POLYVOKS_RES", c.resonance);
    changeParameter (p.filter, "POLYVOKS_CHAOS", c.chaos);
    changeParameter (p.filter, "POLYVOKS_DRIVE", c.drive);
    changeParameter (p.filter, "POLYVOKS_KEYTRACK", c.keyTrack);
    changeParameter (p.filter, "POLYVOKS_MODE", (float) c.mode);
    p.filter.setNotePitch (127.0f);

    // The tone sits at 0.4 of the sample rate, just under the limit of 0.5: 8820 Hz at 22050,
    // 76800 Hz at 192000. With amplitude 4 and drive up to 10 it pushes the loop hard.
    const auto out = renderThrough (p.filter, c.rate, 0.4 * c.rate, 4.0f, kBlock, 40);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_TRUE (allFinite (out[(size_t) ch])) << c.rate;
        // The limit is 18. It is checked next to allFinite because a bounded peak alone does not
        // rule out NaN.
        EXPECT_LE (peakOf (out[(size_t) ch]), 6.0f * 3.0f) << c.rate;
    }
}

// Corners of the ranges at low and high rates, in both modes. At 22050 Hz the cutoff of 20000 Hz
// lies above half the sample rate, 11025 Hz, which the filter has to survive.
INSTANTIATE_TEST_SUITE_P (RatesAndRanges, PolyvoksExtremes, ::testing::Values (
    PolyvoksExtremeCase { 22050.0, 20000.0f, 1.0f, 1.0f, 10.0f, 2.0f, 0 },
    PolyvoksExtremeCase { 22050.0, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1 },
    PolyvoksExtremeCase { 44100.0, 20000.0f, 1.0f, 0.6f, 10.0f, 2.0f, 1 },
    PolyvoksExtremeCase { 48000.0, 20.0f, 1.0f, 1.0f, 10.0f, 0.0f, 0 },
    PolyvoksExtremeCase { 96000.0, 20000.0f, 1.0f, 1.0f, 10.0f, 2.0f, 0 },
    PolyvoksExtremeCase { 192000.0, 20000.0f, 1.0f, 1.0f, 10.0f, 2.0f, 1 },
    PolyvoksExtremeCase { 192000.0, 20.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0 }));

TEST (PolyvoksFilterLifecycle, NonFiniteInputDoesNotPoisonTheFilter)
{
    PreparedPolyvoks p (44100.0);
    juce::AudioBuffer<float> buffer (2, kBlock);
    buffer.clear();
    // NaN goes into the left channel and infinity into the right, one sample each, so both kinds
    // have to be kept out of the feedback memories.
    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 3, std::numeric_limits<float>::infinity());
    juce::dsp::AudioBlock<float> block (buffer);
    p.filter.process (juce::dsp::ProcessContextReplacing<float> (block));

    const auto after = renderThrough (p.filter, 44100.0, 200.0, 0.5f, kBlock, 4);
    EXPECT_TRUE (allFinite (after[0]) && allFinite (after[1]));
    // Finite output alone could also come from a filter that has gone silent, so the level shows
    // that it still passes sound.
    EXPECT_GT (settledRms (after[0]), 0.01);
}

TEST (PolyvoksFilterLifecycle, LongerBlocksThanPreparedRunInPieces)
{
    // Both are prepared for 64 samples. Blocks of 200 exceed that and blocks of 50 do not; 3 x 200
    // and 12 x 50 both make 600 samples of the same sine, so the outputs can be compared sample by
    // sample.
    PreparedPolyvoks longBlocks (44100.0, 64), shortBlocks (44100.0, 64);
    const auto a = renderThrough (longBlocks.filter, 44100.0, 330.0, 0.5f, 200, 3);
    const auto b = renderThrough (shortBlocks.filter, 44100.0, 330.0, 0.5f, 50, 12);
    ASSERT_EQ (a[1].size(), b[1].size());
    for (size_t i = 0; i < a[1].size(); ++i)
        ASSERT_NEAR (a[1][i], b[1][i], 1.0e-6f) << i;
}

TEST (PolyvoksFilterLifecycle, NamesFlagsAndChannelIndices)
{
    PolyvoksFilter filter;
    EXPECT_EQ (filter.getName(), "Polyvoks Filter");
    EXPECT_TRUE (filter.isStereo());
    EXPECT_TRUE (filter.hasResonance());
    EXPECT_TRUE (filter.isLowPass());
    EXPECT_EQ (filter.getLatencyInSamples(), 0);

    // Channels built in a row alternate left, right.
    PolyvoksParams<float>::Ptr state (new PolyvoksParams<float>());
    PolyvoksChannel first (state), second (state), third (state), fourth (state);
    // A sum of 1 with unequal values means 0 and 1 in either order. The test does not fix which
    // comes first, only that the indices alternate.
    EXPECT_EQ (first.getChannelIndex() + second.getChannelIndex(), 1);
    EXPECT_NE (first.getChannelIndex(), second.getChannelIndex());
    EXPECT_EQ (third.getChannelIndex(), first.getChannelIndex());
    EXPECT_EQ (fourth.getChannelIndex(), second.getChannelIndex());
}
