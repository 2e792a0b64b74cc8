/*
 * Checks the filter from outside: a typical test builds a mode table, prepares a filter on it,
 * sets controls directly or by parameter id, renders a test signal, and then judges the output or
 * the per-sample values left in getParams(). Control changes are ramped, so tests that need
 * settled values from the first sample call reset() after the setters and before rendering. Tables
 * are passed by pointer and declared before the filters that use them, so they outlive them.
 */
#include <gtest/gtest.h>

#include "engine/filters/XpanderFilter.h"
#include "services/ZYOSingleton.h"
#include "engine/filters/FilterTestSignals.h"
#include "engine/EngineTestHelpers.h"

#include <cfloat>
#include <limits>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;

juce::Array<XpanderFilterMode> builtInTable()
{
    return XpanderFilterMode::createBuiltInModes();
}

// Returns the first exact match. An absent name gives -1, which setMode() clamps to mode 0, so
// names used in the tests have to match the table's spelling.
int modeIndexOf (const juce::Array<XpanderFilterMode>& table, const juce::String& name)
{
    for (int i = 0; i < table.size(); ++i)
        if (table.getReference (i).name == name)
            return i;
    return -1;
}

// Pairs a filter that is already prepared with the rate it was prepared for, so a render can use
// the same one. The block argument is the length announced to prepare(); the long-block test makes
// it smaller than the blocks it renders.
struct PreparedXpander
{
    explicit PreparedXpander (double rate, const juce::Array<XpanderFilterMode>* table, int block = kBlock)
        : filter (table), sampleRate (rate)
    {
        filter.prepare (makeSpec (rate, block));
    }

    XpanderFilter filter;
    double sampleRate;
};
} // namespace

//==============================================================================
class XpanderLowPassDc : public ::testing::TestWithParam<double> {};

TEST_P (XpanderLowPassDc, TwentyFourDbLowPassPassesDcAtUnity)
{
    const auto table = builtInTable();
    PreparedXpander x (GetParam(), &table);
    x.filter.setMode (modeIndexOf (table, "24dB LP"));
    x.filter.setResonance (0.0f);
    x.filter.setDrive (1.0f);
    // reset() comes last because it puts the ramped controls on the values just set; called
    // earlier, it would leave the render starting inside a ramp.
    x.filter.reset();

    // Frequency 0 makes the input a constant 0.5, so unity gain at DC means the last sample is 0.5
    // again. The 200 blocks are 51200 samples, about 0.27 s even at 192 kHz, which gives the
    // output time to settle before back() is read.
    const auto out = renderThrough (x.filter, x.sampleRate, 0.0, 0.5f, kBlock, 200);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR (out[(size_t) ch].back(), 0.5f, 1.0e-3f) << "rate " << GetParam();
}

INSTANTIATE_TEST_SUITE_P (Rates, XpanderLowPassDc, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0));

//==============================================================================
struct AllpassCase
{
    double frequency;
    float resonance;
    float cutoff;
};

class XpanderAllpass : public ::testing::TestWithParam<AllpassCase> {};

TEST_P (XpanderAllpass, EighteenDbAllpassHasUnityMagnitude)
{
    const auto& c = GetParam();
    const auto table = builtInTable();
    PreparedXpander x (48000.0, &table);
    x.filter.setMode (modeIndexOf (table, "18dB Allpass"));
    x.filter.setCutoff (c.cutoff);
    x.filter.setResonance (c.resonance);
    x.filter.setDrive (1.0f);
    x.filter.reset();

    const auto out = renderThrough (x.filter, 48000.0, c.frequency, 0.5f, kBlock, 80);
    // A sine of amplitude 0.5 has an RMS of about 0.354. An allpass changes phase but not level,
    // so output over input RMS must be 1 within 1 %. The 80 blocks last about 0.43 s, some 21
    // cycles of the lowest tone, 50 Hz.
    const auto inputRms = 0.5 / std::sqrt (2.0);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR (settledRms (out[(size_t) ch]) / inputRms, 1.0, 0.01)
            << c.frequency << " Hz, res " << c.resonance << ", cutoff " << c.cutoff;
}

INSTANTIATE_TEST_SUITE_P (FrequenciesAndResonances, XpanderAllpass, ::testing::Values (
    AllpassCase { 50.0, 0.0f, 1000.0f }, AllpassCase { 1000.0, 0.0f, 1000.0f }, AllpassCase { 9000.0, 0.0f, 1000.0f },
    AllpassCase { 200.0, 1.0f, 1000.0f }, AllpassCase { 3000.0, 1.0f, 1000.0f }, AllpassCase { 15000.0, 0.5f, 5000.0f },
    AllpassCase { 100.0, 1.0f, 20000.0f }));

//==============================================================================
struct ModeShapeCase
{
    const char* mode;
    double frequency;      // with the cutoff at 1 kHz
    // Inclusive bounds on output RMS over input RMS, as linear gain and not in dB.
    double minGain, maxGain;
};

class XpanderModeShapes : public ::testing::TestWithParam<ModeShapeCase> {};

TEST_P (XpanderModeShapes, ModesShapeTheSpectrum)
{
    const auto& c = GetParam();
    const auto table = builtInTable();
    PreparedXpander x (48000.0, &table);
    x.filter.setMode (modeIndexOf (table, c.mode));
    x.filter.setCutoff (1000.0f);
    x.filter.setResonance (0.0f);
    x.filter.reset();

    const auto out = renderThrough (x.filter, 48000.0, c.frequency, 0.25f, kBlock, 80);
    const auto gain = settledRms (out[0]) / (0.25 / std::sqrt (2.0));
    EXPECT_GE (gain, c.minGain) << c.mode << " at " << c.frequency;
    EXPECT_LE (gain, c.maxGain) << c.mode << " at " << c.frequency;
}

// The limits follow from ideal one-pole stages at 1 kHz. At 10 kHz two of them pass 1 / (1 + 10 *
// 10), about 0.0099, which lies within 0.005 to 0.02; four pass the square of that, about 0.0001,
// below 1.0e-3. At 100 Hz four still pass about 0.98.
INSTANTIATE_TEST_SUITE_P (Modes, XpanderModeShapes, ::testing::Values (
    ModeShapeCase { "24dB LP", 100.0, 0.95, 1.01 },
    ModeShapeCase { "24dB LP", 10000.0, 0.0, 1.0e-3 },
    ModeShapeCase { "12dB LP", 10000.0, 0.005, 0.02 },
    ModeShapeCase { "24dB HP", 100.0, 0.0, 1.0e-3 },
    ModeShapeCase { "24dB HP", 15000.0, 0.8, 0.95 },
    ModeShapeCase { "12dB BP", 1000.0, 0.3, 0.45 },
    ModeShapeCase { "12dB BP", 50.0, 0.0, 0.05 },
    ModeShapeCase { "12dB Notch", 1000.0, 0.0, 0.02 }));

//==============================================================================
TEST (XpanderFilterModes, DummyIndexSelectsTheLastModeAndOutOfRangeClamps)
{
    const auto table = builtInTable();
    XpanderFilter filter (&table);

    // One past the last index is accepted as a parameter value and lands on the last mode: with 16
    // modes, 16 becomes 15.
    changeParameter (filter, "XPANDER_MODE", (float) table.size());   // "Dummy"
    EXPECT_EQ (filter.getMode(), table.size() - 1);
    filter.setMode (-3);
    EXPECT_EQ (filter.getMode(), 0);
    filter.setMode (4);
    EXPECT_EQ (filter.getMode(), 4);
    EXPECT_EQ (filter.getParams().modeIndex.load(), 4);
}

// The pointer comparison shows that the default filter reads the singleton's own array and not a
// copy. The ASSERT lines end the test before a null singleton or table could be dereferenced.
// Index 11 is pinned by name because modes are chosen by position, so reordering the table would
// change what the index selects.
TEST (XpanderFilterModes, DefaultFilterReadsTheSingletonsTable)
{
    XpanderFilter filter;
    auto* singleton = ZYOSingleton::getInstance();
    ASSERT_NE (singleton, nullptr);
    ASSERT_NE (singleton->filterModes, nullptr);
    EXPECT_EQ (filter.getModeTable(), singleton->filterModes.get());
    EXPECT_EQ (filter.getModeTable()->getReference (11).name, "18dB Allpass");
}

TEST (XpanderFilterModes, NullOrEmptyTableFallsBackToTheBuiltInModes)
{
    const juce::Array<XpanderFilterMode> empty;
    // The cast gives both list elements the same pointer type, without which the loop's
    // initializer list could not be deduced.
    for (const auto* table : { (const juce::Array<XpanderFilterMode>*) nullptr, &empty })
    {
        PreparedXpander x (44100.0, table);
        x.filter.setMode (100);
        EXPECT_EQ (x.filter.getMode(), XpanderFilterMode::kNumBuiltInModes - 1);
        x.filter.setMode (0);
        const auto out = renderThrough (x.filter, 44100.0, 0.0, 0.5f, kBlock, 50);
        EXPECT_GT (std::abs (out[0].back()), 0.1f);   // filtered, not silenced
    }
}

TEST (XpanderFilterControls, ChannelOffsetsScaleEachSidesCutoff)
{
    struct Row { float cutoff, offsetL, offsetR, expectedL, expectedR; };
    // Offsets are in octaves, so a cutoff is multiplied by 2 to the power of its offset and then
    // held to 20..20000 Hz. In the second row 15000 * 2 = 30000 is cut to 20000, while 15000 / 32
    // gives 468.75. In the third 40 / 4 = 10 is raised to 20.
    const Row rows[] = { { 1000.0f, 1.0f, -1.0f, 2000.0f, 500.0f },
                         { 15000.0f, 1.0f, -5.0f, 20000.0f, 468.75f },
                         { 40.0f, -2.0f, 0.0f, 20.0f, 40.0f } };

    const auto table = builtInTable();
    for (const auto& row : rows)
    {
        PreparedXpander x (96000.0, &table);
        changeParameter (x.filter, "XPANDER_FREQ", row.cutoff);
        changeParameter (x.filter, "XPANDER_FREQ_L_OFFSET", row.offsetL);
        changeParameter (x.filter, "XPANDER_FREQ_R_OFFSET", row.offsetR);
        x.filter.reset();
        renderThrough (x.filter, 96000.0, 100.0, 0.1f, kBlock, 1);

        // One rendered block fills the per-sample arrays. As reset() left no ramp running, an
        // arbitrary index such as 10 stands for the whole block.
        EXPECT_NEAR (x.filter.getParams().cutoffL[10], row.expectedL, 0.01f) << row.cutoff;
        EXPECT_NEAR (x.filter.getParams().cutoffR[10], row.expectedR, 0.01f) << row.cutoff;
    }
}

TEST (XpanderFilterControls, LeftAndRightChannelsFollowTheirOwnOffsets)
{
    const auto table = builtInTable();
    PreparedXpander x (48000.0, &table);
    x.filter.setCutoff (1000.0f);
    // Two octaves up puts the left cutoff at 4000 Hz, above the 3 kHz tone, while the right stays
    // at 1000 Hz, below it. The same input must therefore come out much louder on the left.
    changeParameter (x.filter, "XPANDER_FREQ_L_OFFSET", 2.0f);
    x.filter.reset();

    const auto out = renderThrough (x.filter, 48000.0, 3000.0, 0.25f, kBlock, 40);
    EXPECT_GT (settledRms (out[0]), 4.0 * settledRms (out[1]));
}

TEST (XpanderFilterControls, ResonanceAndDriveAreHeldToTheirRanges)
{
    struct Row { float resonance, resOffsetL, resOffsetR, drive, expectedL, expectedR, expectedDrive; };
    // The stored resonance is four times the sum of control and offset, with that sum held to
    // 0..1: (0.5 + 0.2) * 4 = 2.8, 0.9 + 0.5 is cut to 1 and gives 4, and 0.5 - 0.7 is raised to
    // 0. Drive is held to 1..10, so 0.2 becomes 1 and 20 becomes 10.
    const Row rows[] = { { 0.5f, -0.7f, 0.2f, 0.2f, 0.0f, 2.8f, 1.0f },
                         { 0.9f, 0.5f, -0.9f, 20.0f, 4.0f, 0.0f, 10.0f },
                         { 0.25f, 0.0f, 0.0f, 5.0f, 1.0f, 1.0f, 5.0f } };

    const auto table = builtInTable();
    for (const auto& row : rows)
    {
        PreparedXpander x (44100.0, &table);
        x.filter.setResonance (row.resonance);
        x.filter.setDrive (row.drive);
        changeParameter (x.filter, "XPANDER_RES_L_OFFSET", row.resOffsetL);
        changeParameter (x.filter, "XPANDER_RES_R_OFFSET", row.resOffsetR);
        x.filter.reset();
        renderThrough (x.filter, 44100.0, 100.0, 0.1f, kBlock, 1);

        EXPECT_NEAR (x.filter.getParams().resonanceL[5], row.expectedL, 1.0e-5f);
        EXPECT_NEAR (x.filter.getParams().resonanceR[5], row.expectedR, 1.0e-5f);
        EXPECT_NEAR (x.filter.getParams().drive[5], row.expectedDrive, 1.0e-5f);
    }
}

TEST (XpanderFilterControls, CutoffRampsOverThreeMilliseconds)
{
    const auto table = builtInTable();
    PreparedXpander x (48000.0, &table);   // 144-sample ramps
    x.filter.setCutoff (1000.0f);
    // Fixes the ramp's start at 1000 Hz; the next setCutoff() then has a known distance to cover.
    x.filter.reset();
    x.filter.setCutoff (2000.0f);
    renderThrough (x.filter, 48000.0, 100.0, 0.1f, kBlock, 1);

    const auto& cutoff = x.filter.getParams().cutoffL;
    // The ramp is linear and steps before it writes, so index 0 already holds one step, about
    // 1006.94 Hz. Index 143 is the 144th step (0.003 s * 48000) and must be exactly on the target,
    // where the value then stays.
    EXPECT_NEAR (cutoff[0], 1000.0f + 1000.0f / 144.0f, 0.05f);
    EXPECT_LT (cutoff[100], 2000.0f);
    EXPECT_FLOAT_EQ (cutoff[143], 2000.0f);
    EXPECT_FLOAT_EQ (cutoff[200], 2000.0f);
}

TEST (XpanderFilterControls, KeyTrackingIsCentredOnNoteSixty)
{
    struct Row { float keyTrack; float pitch; float cutoff; float expected; };
    // The expected cutoff is cutoff * 2^(keyTrack * (pitch - 60) / 12), held to 20..20000 Hz.
    // Pitch 66 with tracking 2 gives 2^1, hence 2000; pitch 60.5 gives 2^(0.5 / 12), about 1.0293,
    // so fractional pitches count. Pitch 0 would take 100 Hz down to 3.125, which is raised to 20.
    const Row rows[] = { { 1.0f, 72.0f, 1000.0f, 2000.0f }, { 1.0f, 48.0f, 1000.0f, 500.0f },
                         { 0.0f, 84.0f, 1000.0f, 1000.0f }, { 2.0f, 66.0f, 1000.0f, 2000.0f },
                         { 1.0f, 127.0f, 15000.0f, 20000.0f }, { 1.0f, 0.0f, 100.0f, 20.0f },
                         { 1.0f, 60.5f, 1000.0f, 1029.302f } };

    const auto table = builtInTable();
    for (const auto& row : rows)
    {
        XpanderFilter filter (&table);
        filter.setCutoff (row.cutoff);
        filter.setKeyTrack (row.keyTrack);
        filter.setNotePitch (row.pitch);
        EXPECT_NEAR (filter.getCutoffTarget(), row.expected, 0.01f) << row.pitch;
    }
}

//==============================================================================
TEST (XpanderFilterLifecycle, DisabledOrBypassedLeavesTheBlockAndKeepsMemories)
{
    const auto table = builtInTable();
    PreparedXpander x (44100.0, &table);
    renderThrough (x.filter, 44100.0, 0.0, 1.0f, kBlock, 4);   // charge the stages

    x.filter.setEnabled (0);
    const auto out = renderThrough (x.filter, 44100.0, 220.0, 0.3f, kBlock, 1);
    // A second disabled filter, never charged, gets the same input. Exact equality shows that
    // nothing of the first filter's memory reaches the output while it is disabled.
    PreparedXpander reference (44100.0, &table);
    reference.filter.setEnabled (0);
    const auto expected = renderThrough (reference.filter, 44100.0, 220.0, 0.3f, kBlock, 1);
    EXPECT_EQ (out[0], expected[0]);

    // Memories kept: re-enabled, the charged filter still outputs its DC level at once,
    // where a cleared one would start near 0.
    x.filter.setEnabled (1);
    // A single one-sample block: the very first output after re-enabling has to come from the kept
    // memory, since one sample is too short to charge the stages again.
    const auto resumed = renderThrough (x.filter, 44100.0, 0.0, 1.0f, 1, 1);
    EXPECT_GT (resumed[0][0], 0.7f);
    PreparedXpander fresh (44100.0, &table);
    EXPECT_LT (renderThrough (fresh.filter, 44100.0, 0.0, 1.0f, 1, 1)[0][0], 0.01f);

    const auto bypassed = renderThrough (x.filter, 44100.0, 220.0, 0.3f, kBlock, 1, true);
    EXPECT_EQ (bypassed[0], expected[0]);
}

// A mode that bypasses the first stage, then one that listens to it, at a low cutoff with full drive:
// the first stage's memory must fit the signal when that mode takes it up, so the switch stays near
// the levels the two modes give when held.
TEST (XpanderFilterModes, LeavingAModeThatBypassesTheFirstStageStaysNearTheSteadyLevels)
{
    constexpr double rate = 48000.0;
    // The cast binds before the division, so this is 48000 / 256 in integers, 187 rather than
    // 187.5. The counts taken from it below are cut down too: 93, 46 and 9 blocks.
    constexpr int blocksPerSecond = (int) rate / kBlock;
    const auto table = builtInTable();

    // A 110 Hz sine at full scale through `filter`, on from `phase`; returns the peak of the output.
    const auto renderPeak = [] (XpanderFilter& filter, double& phase, int numBlocks)
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        float peak = 0.0f;
        for (int b = 0; b < numBlocks; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                // The buffer is processed in place, so the input has to be written afresh for each
                // block.
                const auto value = (float) std::sin (phase);
                buffer.setSample (0, i, value);
                buffer.setSample (1, i, value);
                // The caller owns the phase, so a later call carries the sine on without a jump. A
                // jump at the mode switch would add a transient of its own to the measured peak.
                phase += juce::MathConstants<double>::twoPi * 110.0 / rate;
            }
            juce::dsp::AudioBlock<float> block (buffer);
            filter.process (juce::dsp::ProcessContextReplacing<float> (block));
            peak = juce::jmax (peak, buffer.getMagnitude (0, kBlock));
        }
        return peak;
    };
    const auto setUp = [] (PreparedXpander& x, int mode)
    {
        x.filter.setMode (mode);
        x.filter.setCutoff (20.0f);
        x.filter.setResonance (0.9f);
        x.filter.setDrive (10.0f);
        x.filter.reset();
    };
    // Peak of one mode held for about half a second on a fresh filter. It is taken from the first
    // block on, so the start after reset() counts as part of the reference level.
    const auto steadyPeak = [&] (int mode)
    {
        PreparedXpander x (rate, &table);
        setUp (x, mode);
        double phase = 0.0;
        return renderPeak (x.filter, phase, blocksPerSecond / 2);
    };

    int pairs = 0;
    for (int from = 0; from < table.size(); ++from)
    {
        if (! table.getReference (from).bypassFirstStage)
            continue;
        for (int to = 0; to < table.size(); ++to)
        {
            if (table.getReference (to).bypassFirstStage)
                continue;
            // Switched at eight points spread over the input's cycle (a block is 0.59 of it).
            float switched = 0.0f;
            for (int moment = 0; moment < 8; ++moment)
            {
                PreparedXpander x (rate, &table);
                setUp (x, from);
                double phase = 0.0;
                // Each moment adds one block to the lead-in of 46, which moves the switch by 0.59
                // of a cycle: the offsets are 0, 0.59, 0.17, 0.76 and so on. A fresh filter per
                // moment keeps one switch from affecting the next.
                renderPeak (x.filter, phase, blocksPerSecond / 4 + moment);
                x.filter.setMode (to);
                switched = juce::jmax (switched, renderPeak (x.filter, phase, blocksPerSecond / 20));
            }
            // The louder of the two held modes is the reference, and the switch may exceed it by a
            // quarter at most.
            const auto steady = juce::jmax (steadyPeak (from), steadyPeak (to));
            EXPECT_LE (switched, 1.25f * steady) << table.getReference (from).name << " -> " << table.getReference (to).name
                                                 << ": " << switched << " against " << steady << " held";
            ++pairs;
        }
    }
    // Four modes bypass the first stage and twelve do not, giving 48 pairs. Without this count, a
    // table that had lost its bypass flags would pass with no switch tested.
    EXPECT_EQ (pairs, 4 * 12);
}

// One corner of the control ranges at one sample rate. freqOffset is applied to the left channel
// and negated for the right, while resOffset goes to both channels with the same sign.
struct ExtremeCase
{
    double rate;
    float cutoff, resonance, drive, keyTrack, freqOffset, resOffset;
    int mode;
};

class XpanderExtremes : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P (XpanderExtremes, OutputStaysFiniteAndBounded)
{
    const auto& c = GetParam();
    const auto table = builtInTable();
    PreparedXpander x (c.rate, &table);
    x.filter.setMode (c.mode);
    changeParameter (x.filter, "XPANDER_FREQ", c.cutoff);
    changeParameter (x.filter, "XPANDER_RES", c.resonance);
    changeParameter (x.filter, "XPANDER_DRIVE", c.drive);
    changeParameter (x.filter, "XPANDER_KEYTRACK", c.keyTrack);
    changeParameter (x.filter, "XPANDER_FREQ_L_OFFSET", c.freqOffset);
    changeParameter (x.filter, "XPANDER_FREQ_R_OFFSET", -c.freqOffset);
    changeParameter (x.filter, "XPANDER_RES_L_OFFSET", c.resOffset);
    changeParameter (x.filter, "XPANDER_RES_R_OFFSET", c.resOffset);
    x.filter.setNotePitch (127.0f);

    // The tone at 0.45 of the rate sits just below Nyquist, for example 9922.5 Hz at 22050. No
    // reset() comes before it, so the ramps towards the extreme settings are rendered as well.
    const auto out = renderThrough (x.filter, c.rate, 0.45 * c.rate, 1.0f, kBlock, 40);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_TRUE (allFinite (out[(size_t) ch])) << c.rate;
        EXPECT_LT (peakOf (out[(size_t) ch]), 1000.0f) << c.rate;
    }

    // The cutoff ceiling is the lower of 20000 Hz and a fixed share of the sample rate, so the
    // rate matters for the slower cases. The left channel is checked against the ceiling and the
    // right against the 20 Hz floor.
    const auto nyquistLimit = XpanderFilter::kMaxCutoffToRate * (float) c.rate;
    for (int i = 0; i < kBlock; ++i)
    {
        EXPECT_LE (x.filter.getParams().cutoffL[(size_t) i], juce::jmin (20000.0f, nyquistLimit));
        EXPECT_GE (x.filter.getParams().cutoffR[(size_t) i], 20.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndRanges, XpanderExtremes, ::testing::Values (
    ExtremeCase { 22050.0, 20000.0f, 1.0f, 10.0f, 2.0f, 5.0f, 1.0f, 0 },
    ExtremeCase { 22050.0, 20.0f, 0.0f, 1.0f, 0.0f, -5.0f, -1.0f, 4 },
    ExtremeCase { 44100.0, 20000.0f, 1.0f, 10.0f, 2.0f, 5.0f, 1.0f, 11 },
    ExtremeCase { 48000.0, 20000.0f, 1.0f, 10.0f, 2.0f, 5.0f, 1.0f, 9 },
    ExtremeCase { 96000.0, 20000.0f, 1.0f, 10.0f, 2.0f, 5.0f, 1.0f, 15 },
    ExtremeCase { 192000.0, 20000.0f, 1.0f, 10.0f, 2.0f, 5.0f, 1.0f, 0 },
    ExtremeCase { 192000.0, 20.0f, 1.0f, 10.0f, 2.0f, -5.0f, 1.0f, 8 }));

TEST (XpanderFilterLifecycle, CustomModesWithExtremeValuesGiveFiniteOutput)
{
    auto table = builtInTable();
    const auto big = std::numeric_limits<float>::max();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Custom { float c0, c1, c2, c3, c4, makeup, kTrim; bool bypass; };
    // The values are at or near the float limits: sums of +big and -big terms, or products with a
    // big makeup gain, can overflow to infinity, and a NaN coefficient spreads through the
    // arithmetic it enters. The output must still be finite.
    const Custom customs[] = { { big, -big, big, -big, big, 1.0f, 1.0f, false },
                               { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, big, 1.0f, false },
                               { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, big, false },
                               { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, -big, true },
                               { nan, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false },
                               { 1.0e6f, -1.0e6f, 1.0e6f, -1.0e6f, 1.0e6f, 1.0e6f, 1.0e6f, true } };

    for (const auto& c : customs)
    {
        XpanderFilterMode mode;
        mode.name = "Extreme";
        const float coeffs[] = { c.c0, c.c1, c.c2, c.c3, c.c4 };
        std::copy (std::begin (coeffs), std::end (coeffs), std::begin (mode.coeffs));
        mode.makeupGain = c.makeup;
        mode.kTrim = c.kTrim;
        mode.bypassFirstStage = c.bypass;
        // The table is filled before a filter is given its address, because adding to a
        // juce::Array can move its elements.
        table.add (mode);
    }

    // Custom modes were appended after the built-in ones, so they start at this index.
    for (int m = XpanderFilterMode::kNumBuiltInModes; m < table.size(); ++m)
    {
        PreparedXpander x (44100.0, &table);
        x.filter.setMode (m);
        x.filter.setResonance (1.0f);
        x.filter.setDrive (10.0f);
        x.filter.reset();

        const auto out = renderThrough (x.filter, 44100.0, 440.0, 1.0f, kBlock, 20);
        EXPECT_TRUE (allFinite (out[0])) << "mode " << m;
        EXPECT_TRUE (allFinite (out[1])) << "mode " << m;

        // Back to a sane mode, the filter recovers and filters again.
        x.filter.setMode (0);
        x.filter.setResonance (0.0f);
        x.filter.setDrive (1.0f);
        // There was no reset() since the extreme mode, so the filter has to settle from whatever
        // memory that mode left. It gets 100 blocks, about 0.58 s, to reach the DC level.
        const auto after = renderThrough (x.filter, 44100.0, 0.0, 0.5f, kBlock, 100);
        EXPECT_NEAR (after[0].back(), 0.5f, 0.01f) << "mode " << m;
    }
}

TEST (XpanderFilterLifecycle, LongerBlocksThanPreparedRunInPieces)
{
    const auto table = builtInTable();
    PreparedXpander longBlocks (44100.0, &table, 64);
    PreparedXpander shortBlocks (44100.0, &table, 64);

    // Both renders are 600 samples long: 3 * 200 exceeds the prepared 64 in every block, 12 * 50
    // stays within it. Equal samples show that ramps and filter memory run on across the cuts
    // inside a long block.
    const auto a = renderThrough (longBlocks.filter, 44100.0, 330.0, 0.5f, 200, 3);
    const auto b = renderThrough (shortBlocks.filter, 44100.0, 330.0, 0.5f, 50, 12);
    ASSERT_EQ (a[0].size(), b[0].size());
    for (size_t i = 0; i < a[0].size(); ++i)
        ASSERT_NEAR (a[0][i], b[0][i], 1.0e-6f) << i;
}

TEST (XpanderFilterLifecycle, NamesAndFlags)
{
    const auto table = builtInTable();
    XpanderFilter filter (&table);
    EXPECT_EQ (filter.getName(), "Xpander Filter");
    EXPECT_TRUE (filter.isStereo());
    EXPECT_FALSE (filter.hasResonance());
    EXPECT_TRUE (filter.isLowPass());
    EXPECT_EQ (filter.getLatencyInSamples(), 0);

    filter.updateModulationIndices();   // no context: stays unmodulated
    PreparedXpander x (44100.0, &table);
    // Called on a prepared filter too; the DC level below then shows that rendering is still
    // unmodulated.
    x.filter.updateModulationIndices();
    x.filter.setResonance (0.0f);
    x.filter.reset();
    const auto out = renderThrough (x.filter, 44100.0, 0.0, 0.5f, kBlock, 100);
    EXPECT_NEAR (out[0].back(), 0.5f, 1.0e-3f);
}
