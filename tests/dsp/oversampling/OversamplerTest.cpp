/*
 * Checks the half-band oversampling chain, from the choice of its exponent down to single filter
 * states. The signal tests write into the chain's raised-rate buffer, call processSamplesDown and
 * measure level, delay or exact values at the host rate. initProcessing has to run first, since an
 * unprepared chain leaves its output untouched. Filter state carries over from block to block, so
 * the tests either build a fresh chain, reset it, or ignore the first half of the result. The last
 * part compares a stage with a plain scalar model that keeps its own copy of the state.
 */
#include <gtest/gtest.h>

#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"
#include "dsp/oversampling/Oversampling2TimesPolyphaseIIR.h"
#include "dsp/oversampling/OversamplingDummy.h"
#include "engine/EngineTestHelpers.h"

#include <cmath>
#include <functional>
#include <iostream>

using namespace zyo;

namespace
{
using Chain = AudioBufferOverSamplerSampler<float>;
using IirStage = Oversampling2TimesPolyphaseIIR<float>;

constexpr float kDefaultRateLimit = 200000.0f;
constexpr int kDefaultExponent = 2;

// Renders a sine at the chain's raised rate into its last buffer, block by
// block, brings it down and returns the host-rate output (channel 0).
std::vector<float> renderSineDown (Chain& chain, double raisedFrequencyNormalised, int hostBlock, int numBlocks)
{
    std::vector<float> result;
    juce::AudioBuffer<float> output (2, hostBlock);
    // A host block of 512 with a factor of 2 needs 1024 raised samples. The chain must have been
    // prepared for at least hostBlock, otherwise these writes run past its buffer.
    const auto raisedBlock = hostBlock * (int) chain.getFactor();
    // The phase runs on across blocks. Restarting it for each block would put a jump at every
    // block edge, and its broadband energy would hide the stop band levels measured from the
    // result.
    double phase = 0.0;
    const auto increment = juce::MathConstants<double>::twoPi * raisedFrequencyNormalised;

    for (int b = 0; b < numBlocks; ++b)
    {
        auto* raised = chain.getOversampledBuffer();
        for (int i = 0; i < raisedBlock; ++i)
        {
            const auto value = (float) std::sin (phase);
            raised->setSample (0, i, value);
            raised->setSample (1, i, value);
            phase += increment;
        }

        chain.processSamplesDown (output);
        result.insert (result.end(), output.getReadPointer (0), output.getReadPointer (0) + hostBlock);
    }

    return result;
}

// Delay near DC of a host-rate impulse response: first moment over its sum.
double dcGroupDelay (const std::vector<float>& response)
{
    // For the response 0, 0.5, 0.5 the moment is 0 * 0 + 1 * 0.5 + 2 * 0.5 = 1.5 and the sum is 1,
    // giving a delay of 1.5 samples. The response must include its whole tail and must not sum to
    // zero.
    double moment = 0.0, sum = 0.0;
    for (size_t n = 0; n < response.size(); ++n)
    {
        moment += (double) n * response[n];
        sum += response[n];
    }
    return moment / sum;
}

// Gives the delay of one half-band design near DC, in samples of that stage's raised rate. Callers
// divide by 2 for stage 0 and by 4 for stage 1 to get host samples.
float designLatency (float width, float stopbandDb)
{
    auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (width, stopbandDb);
    // With a sample rate of 1.0 the frequency is a fraction of that rate. At 0.0001 a delay of 2
    // samples is a phase of only about -0.00126 radians, so the phase cannot wrap and dividing by
    // 2 * pi * 0.0001 gives the delay back.
    const auto phase = IirStage::getCoefficients (structure).getPhaseForFrequency (0.0001, 1.0);
    return (float) (-phase / (juce::MathConstants<double>::twoPi * 0.0001));
}
} // namespace

//==============================================================================
struct ExponentCase
{
    int requested;
    float hostRate;
    float limit;
    int expectedExponent;
};

class OversamplingExponent : public ::testing::TestWithParam<ExponentCase> {};

// The chosen exponent n must satisfy hostRate * 2^n <= limit unless it has already dropped to 0.
// The chain built from it then has n stages of factor 2 each, so n = 2 gives a factor of 4.
TEST_P (OversamplingExponent, IsLoweredUntilTheRaisedRateFitsTheLimit)
{
    const auto& c = GetParam();
    const auto n = Chain::chooseExponent (c.requested, c.hostRate, c.limit);
    EXPECT_EQ (n, c.expectedExponent);

    auto chain = Chain::createHalfBandChain (n);
    EXPECT_EQ (chain->getNumStages(), n);
    EXPECT_EQ (chain->getFactor(), (size_t) 1 << n);
}

// 50000 * 4 is exactly 200000 and is kept, while 50001 * 4 = 200004 drops the exponent to 1. A
// request of 4 at 44100 gives 705600, then 352800, then 176400, so it ends at 2. A negative
// request counts as 0, and a host rate that exceeds the limit by itself still gives 0.
INSTANTIATE_TEST_SUITE_P (Rates, OversamplingExponent, ::testing::Values (
    ExponentCase { kDefaultExponent, 22050.0f, kDefaultRateLimit, 2 },
    ExponentCase { kDefaultExponent, 44100.0f, kDefaultRateLimit, 2 },
    ExponentCase { kDefaultExponent, 48000.0f, kDefaultRateLimit, 2 },
    ExponentCase { kDefaultExponent, 50000.0f, kDefaultRateLimit, 2 },   // product equals the limit
    ExponentCase { kDefaultExponent, 50001.0f, kDefaultRateLimit, 1 },
    ExponentCase { kDefaultExponent, 88200.0f, kDefaultRateLimit, 1 },
    ExponentCase { kDefaultExponent, 96000.0f, kDefaultRateLimit, 1 },
    ExponentCase { kDefaultExponent, 100000.0f, kDefaultRateLimit, 1 },
    ExponentCase { kDefaultExponent, 176400.0f, kDefaultRateLimit, 0 },
    ExponentCase { kDefaultExponent, 192000.0f, kDefaultRateLimit, 0 },
    ExponentCase { 4, 44100.0f, kDefaultRateLimit, 2 },
    ExponentCase { 4, 11025.0f, kDefaultRateLimit, 4 },
    ExponentCase { 0, 44100.0f, kDefaultRateLimit, 0 },
    ExponentCase { -1, 44100.0f, kDefaultRateLimit, 0 },
    ExponentCase { kDefaultExponent, 44100.0f, 0.0f, 0 }));

//==============================================================================
TEST (OversamplerChain, StageDesignsFollowTheTable)
{
    struct Row { int stage; float upWidth, upDb, downWidth, downDb; };
    // Up filters are narrower and 15 dB deeper than the down filters of the same stage. Each later
    // stage gives up 10 dB of stop band, and the transition widths double after stage 0 and then
    // stay as they are.
    const Row rows[] = { { 0, 0.05f, -90.0f, 0.06f, -75.0f },
                         { 1, 0.10f, -80.0f, 0.12f, -65.0f },
                         { 2, 0.10f, -70.0f, 0.12f, -55.0f },
                         { 3, 0.10f, -60.0f, 0.12f, -45.0f } };

    for (const auto& row : rows)
    {
        const auto d = Chain::getStageDesign (row.stage);
        EXPECT_FLOAT_EQ (d.upTransitionWidth, row.upWidth) << row.stage;
        EXPECT_FLOAT_EQ (d.upStopbandDb, row.upDb) << row.stage;
        EXPECT_FLOAT_EQ (d.downTransitionWidth, row.downWidth) << row.stage;
        EXPECT_FLOAT_EQ (d.downStopbandDb, row.downDb) << row.stage;
    }
}

TEST (OversamplerChain, TwoStagesGiveFactorFourBuffersAndTheWeightedLatency)
{
    auto chain = Chain::createHalfBandChain (2);
    chain->initProcessing (512);

    // The buffer sizes below assume this factor, so a mismatch ends the test here.
    ASSERT_EQ (chain->getFactor(), 4u);
    // Stage k holds the host block times 2^(k + 1): 512 becomes 1024 and then 2048. The buffer of
    // the last stage is the one the chain hands out as its oversampled buffer.
    EXPECT_EQ (chain->getStage (0)->buffer.getNumSamples(), 1024);
    EXPECT_EQ (chain->getStage (1)->buffer.getNumSamples(), 2048);
    EXPECT_EQ (chain->getOversampledBuffer()->getNumSamples(), 2048);
    EXPECT_EQ (chain->getOversampledBuffer()->getNumChannels(), 2);

    const auto l0 = chain->getStage (0)->getLatencyInSamples();
    const auto l1 = chain->getStage (1)->getLatencyInSamples();
    EXPECT_GT (l0, 0.0f);
    EXPECT_GT (l1, 0.0f);
    // A stage counts its latency in its own raised samples. Two stages of 4 samples each would add
    // 4 / 2 + 4 / 4 = 3 host samples.
    EXPECT_FLOAT_EQ (chain->getLatencyInSamples(), l0 / 2.0f + l1 / 4.0f);

    // Each stage's latency is its up and down designs' delays near DC.
    const auto d0 = Chain::getStageDesign (0);
    EXPECT_NEAR (l0, designLatency (d0.upTransitionWidth, d0.upStopbandDb)
                         + designLatency (d0.downTransitionWidth, d0.downStopbandDb), 1.0e-3f);
}

TEST (OversamplerChain, ReportedLatencyMatchesTheFormulaAtCommonRates)
{
    struct Row { float rate; int expectedReported; };
    // Both rates choose exponent 2 and therefore get the same filters, so the latency in host
    // samples is the same for both.
    const Row rows[] = { { 44100.0f, 4 }, { 48000.0f, 4 } };

    for (const auto& row : rows)
    {
        const auto n = Chain::chooseExponent (kDefaultExponent, row.rate, kDefaultRateLimit);
        auto chain = Chain::createHalfBandChain (n);
        chain->initProcessing (256);

        // order doubles before it is used, so stage 0 is divided by 2, stage 1 by 4 and so on, the
        // same weighting as above for however many stages the rate allows.
        float expected = 0.0f, order = 1.0f;
        for (int k = 0; k < chain->getNumStages(); ++k)
        {
            order *= 2.0f;
            expected += chain->getStage (k)->getLatencyInSamples() / order;
        }

        EXPECT_FLOAT_EQ (chain->getLatencyInSamples(), expected) << row.rate;
        EXPECT_EQ (juce::roundToInt (chain->getLatencyInSamples()), row.expectedReported) << row.rate;
        std::cout << "[latency] rate " << row.rate << " x" << chain->getFactor()
                  << " reported " << chain->getLatencyInSamples() << " host samples\n";
    }
}

TEST (OversamplerChain, ImpulseDelayOfTheDownPathIsItsDesignDelay)
{
    // The synth renders at the raised rate, so only the down filters delay the sound.
    auto chain = Chain::createHalfBandChain (2);
    // 16 blocks of 64 give 1024 host samples, room for the recursive filters to ring out. A cut
    // tail would shift both the sum and the first moment.
    constexpr int hostBlock = 64, numBlocks = 16;
    chain->initProcessing (hostBlock);

    std::vector<float> response;
    juce::AudioBuffer<float> output (2, hostBlock);

    for (int b = 0; b < numBlocks; ++b)
    {
        chain->getOversampledBuffer()->clear();
        if (b == 0)
        {
            chain->getOversampledBuffer()->setSample (0, 0, 1.0f);
            chain->getOversampledBuffer()->setSample (1, 0, 1.0f);
        }
        chain->processSamplesDown (output);
        response.insert (response.end(), output.getReadPointer (0), output.getReadPointer (0) + hostBlock);
    }

    double sum = 0.0;
    for (auto v : response)
        sum += v;
    EXPECT_NEAR (sum, 0.25, 1.0e-4);   // DC gain 1 over four raised samples per host sample

    const auto measured = dcGroupDelay (response);
    const auto d0 = Chain::getStageDesign (0), d1 = Chain::getStageDesign (1);
    // The up delays are left out here because nothing passes through processSamplesUp. This is
    // also why the measured delay has to be smaller than the reported one, which counts both
    // directions.
    const auto downOnly = designLatency (d0.downTransitionWidth, d0.downStopbandDb) / 2.0f
                        + designLatency (d1.downTransitionWidth, d1.downStopbandDb) / 4.0f;

    EXPECT_NEAR (measured, downOnly, 0.05);
    EXPECT_LT (measured, chain->getLatencyInSamples());
    std::cout << "[latency] impulse through the down path: " << measured << " host samples (down designs "
              << downOnly << ", reported " << chain->getLatencyInSamples() << ")\n";
}

TEST (OversamplerChain, UpThenDownRoundTripDelaysByTheReportedLatency)
{
    // One stage up and down: the formula's up-plus-down delay, in host samples.
    IirStage stage (2, 0.05f, -90.0f, 0.06f, -75.0f);
    constexpr int block = 256, numBlocks = 32;
    stage.initProcessing (block);
    stage.reset();

    juce::AudioBuffer<float> input (2, block), output (2, block);
    std::vector<float> response;

    for (int b = 0; b < numBlocks; ++b)
    {
        input.clear();
        if (b == 0)
            for (int ch = 0; ch < 2; ++ch)
                input.setSample (ch, 0, 1.0f);

        // The two calls work as a pair: processSamplesUp fills the stage's raised buffer from the
        // input, and processSamplesDown reads that buffer straight after.
        stage.processSamplesUp (input);
        stage.processSamplesDown (output);
        response.insert (response.end(), output.getReadPointer (1), output.getReadPointer (1) + block);
    }

    double sum = 0.0;
    for (auto v : response)
        sum += v;
    // The impulse enters at the host rate here, so the sum is the DC gain of the whole round trip,
    // 1, and not the 0.25 of an impulse placed among four raised samples.
    EXPECT_NEAR (sum, 1.0, 1.0e-3);
    // The stage reports raised samples, two to each host sample, hence the division by 2.
    EXPECT_NEAR (dcGroupDelay (response), stage.getLatencyInSamples() / 2.0f, 0.05);
}

//==============================================================================
struct AliasCase
{
    int stageIndex;
    double raisedFrequency;   // normalised to the stage's raised rate
};

class StageAliasing : public ::testing::TestWithParam<AliasCase> {};

TEST_P (StageAliasing, StopbandSineComesDownBelowTheStopband)
{
    const auto& c = GetParam();
    const auto design = Chain::getStageDesign (c.stageIndex);
    // The chain holds just the one stage under test, whatever its index, so no other stage can add
    // to the attenuation being measured.
    Chain chain;
    chain.addOversamplingStage (design.upTransitionWidth, design.upStopbandDb,
                                design.downTransitionWidth, design.downStopbandDb);
    chain.initProcessing (512);

    const auto out = renderSineDown (chain, c.raisedFrequency, 512, 16);
    // 16 blocks of 512 give 8192 samples, of which the first 4096 are dropped. The onset of the
    // sine excites the filters, and that transient would raise the measured level.
    const auto settled = (int) out.size() / 2;
    // A sine's amplitude is its RMS times the square root of 2, so a full-scale sine reads 0 dB.
    // Silence is reported as -200 dB and not as minus infinity.
    const auto levelDb = juce::Decibels::gainToDecibels (zyo::test::rms (out.data() + settled, settled) * std::sqrt (2.0), -200.0);

    EXPECT_LT (levelDb, design.downStopbandDb + 0.5) << "stage " << c.stageIndex << " f " << c.raisedFrequency;
}

INSTANTIATE_TEST_SUITE_P (Stopbands, StageAliasing, ::testing::Values (
    AliasCase { 0, 0.25 + 0.03 + 0.001 }, AliasCase { 0, 0.33 }, AliasCase { 0, 0.41 }, AliasCase { 0, 0.49 },
    AliasCase { 1, 0.25 + 0.06 + 0.001 }, AliasCase { 1, 0.37 }, AliasCase { 1, 0.45 }, AliasCase { 1, 0.499 },
    AliasCase { 2, 0.32 }, AliasCase { 3, 0.40 }));

TEST (OversamplerChain, PassbandSineComesDownAtUnityGain)
{
    struct Row { int stages; double hostFrequency; };
    // Frequencies are fractions of the host rate. Dividing by the factor keeps the pitch at the
    // raised rate: 0.2 with two stages is rendered at 0.2 / 4 = 0.05.
    const Row rows[] = { { 1, 0.02 }, { 1, 0.2 }, { 2, 0.05 }, { 2, 0.2 }, { 3, 0.1 } };

    for (const auto& row : rows)
    {
        auto chain = Chain::createHalfBandChain (row.stages);
        chain->initProcessing (512);
        const auto out = renderSineDown (*chain, row.hostFrequency / (double) chain->getFactor(), 512, 8);
        const auto settled = (int) out.size() / 2;
        EXPECT_NEAR (zyo::test::rms (out.data() + settled, settled) * std::sqrt (2.0), 1.0, 0.01)
            << row.stages << " stages, f " << row.hostFrequency;
    }
}

TEST (OversamplerChain, SineAboveHostNyquistAliasesBelowTheStopbandsAt44k)
{
    // 44.1 kHz, x4: every raised-rate frequency that would fold into the
    // audible band stays below the loosest stop band of the chain (-65 dB).
    constexpr double hostRate = 44100.0;
    auto chain = Chain::createHalfBandChain (Chain::chooseExponent (kDefaultExponent, (float) hostRate, kDefaultRateLimit));
    // raisedRate below uses a fixed 4, so the tones would be placed wrongly if another factor had
    // been chosen.
    ASSERT_EQ (chain->getFactor(), 4u);
    chain->initProcessing (512);
    const auto raisedRate = hostRate * 4.0;

    // 25 kHz lies just above the edge of the first stage's stop band, 0.28 * 88200 = 24696 Hz, and
    // would fold to 44100 - 25000 = 19100 Hz. Tones between the host's Nyquist frequency and that
    // edge fall in the transition band, where the limit below does not apply.
    for (double f = 25000.0; f < raisedRate * 0.5; f += 3700.0)
    {
        // One chain serves all the tones, so the ringing of the previous tone is cleared first.
        chain->reset();
        const auto out = renderSineDown (*chain, f / raisedRate, 512, 16);
        const auto settled = (int) out.size() / 2;
        const auto levelDb = juce::Decibels::gainToDecibels (zyo::test::rms (out.data() + settled, settled) * std::sqrt (2.0), -200.0);
        EXPECT_LT (levelDb, -65.0 + 0.5) << f << " Hz";
    }
}

//==============================================================================
TEST (OversamplerChain, ShortBlockTouchesOnlyItsOwnSamples)
{
    auto chain = Chain::createHalfBandChain (2);
    chain->initProcessing (512);

    constexpr float sentinel = 123.0f;
    for (int k = 0; k < chain->getNumStages(); ++k)
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (chain->getStage (k)->buffer.getWritePointer (ch), sentinel,
                                               chain->getStage (k)->buffer.getNumSamples());

    juce::AudioBuffer<float> output (2, 100);
    // For 100 host samples stage 1 reads 400 raised samples and writes 200, and stage 0 turns
    // those into 100.
    chain->processSamplesDown (output);

    // Stage 1 wrote exactly 200 samples into stage 0's buffer.
    const auto& stage0 = chain->getStage (0)->buffer;
    EXPECT_NE (stage0.getSample (0, 199), sentinel);
    for (int i = 200; i < stage0.getNumSamples(); ++i)
        ASSERT_EQ (stage0.getSample (0, i), sentinel) << i;
    // The last stage is only read.
    EXPECT_EQ (chain->getOversampledBuffer()->getSample (1, 2047), sentinel);
}

TEST (OversamplerChain, BlockLongerThanPreparedIsCutToTheBuffers)
{
    auto chain = Chain::createHalfBandChain (2);
    chain->initProcessing (64);
    chain->getOversampledBuffer()->clear();

    juce::AudioBuffer<float> output (2, 100);
    output.clear();
    // Sample 80 lies beyond the 64 samples the chain was prepared for, so this marker has to
    // survive the call.
    output.setSample (0, 80, 7.0f);
    chain->processSamplesDown (output);
    EXPECT_EQ (output.getSample (0, 80), 7.0f);
}

TEST (OversamplerChain, SmallStatesAreFlushedAfterEachBlock)
{
    IirStage stage (2, 0.05f, -90.0f, 0.06f, -75.0f);
    stage.initProcessing (64);

    juce::AudioBuffer<float> input (2, 64), output (2, 64);
    // The input cycles through -1e-10, 0 and 1e-10, so the filter states stay far below the 1e-8
    // flush threshold while not being zero by themselves.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            input.setSample (ch, i, 1.0e-10f * (float) ((i % 3) - 1));

    stage.processSamplesUp (input);
    stage.processSamplesDown (output);

    for (const auto* states : { &stage.getStatesUp(), &stage.getStatesDown() })
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < states->getNumSamples(); ++k)
                EXPECT_EQ (states->getSample (ch, k), 0.0f);

    // A loud signal leaves states that are not flushed.
    input.applyGain (1.0e9f);
    stage.processSamplesUp (input);
    EXPECT_GT (stage.getStatesUp().getMagnitude (0, 0, stage.getStatesUp().getNumSamples()), 1.0e-8f);
}

TEST (OversamplerChain, ResetDoesNothingBeforeInitAndClearsEverythingAfter)
{
    auto chain = Chain::createHalfBandChain (1);
    EXPECT_FALSE (chain->isReadyForProcessing());
    chain->reset();   // nothing to clear yet, must not crash

    juce::AudioBuffer<float> output (2, 32);
    output.clear();
    chain->processSamplesDown (output);   // not ready: untouched
    EXPECT_EQ (output.getMagnitude (0, 32), 0.0f);

    chain->initProcessing (32);
    EXPECT_TRUE (chain->isReadyForProcessing());
    // 64 raised samples are the full input for the 32 host samples at factor 2.
    for (int i = 0; i < 64; ++i)
        chain->getOversampledBuffer()->setSample (0, i, 0.5f);
    chain->processSamplesDown (output);

    // The delay and state accessors are read through the concrete stage type, and the cast yields
    // null if the chain was built from another kind of stage.
    auto* stage = dynamic_cast<IirStage*> (chain->getStage (0));
    ASSERT_NE (stage, nullptr);
    // A non-zero value before the reset is what gives the zero check after it a meaning.
    EXPECT_NE (stage->getDelayDown()[0], 0.0f);

    chain->reset();
    EXPECT_EQ (stage->getDelayDown()[0], 0.0f);
    EXPECT_EQ (stage->getStatesDown().getMagnitude (0, 0, stage->getStatesDown().getNumSamples()), 0.0f);
    EXPECT_EQ (chain->getOversampledBuffer()->getMagnitude (0, 0, 64), 0.0f);
}

TEST (OversamplerChain, CoefficientListsSplitDirectPathFirst)
{
    IirStage stage (2, 0.05f, -90.0f, 0.06f, -75.0f);
    const auto up = stage.getCoefficientsUp().size();
    const auto down = stage.getCoefficientsDown().size();
    // The direct path takes the extra section when the count is odd: 5 coefficients split into 3
    // direct and 2 delayed, 4 into 2 and 2. The direct ones come first in the list, which the
    // reference model below relies on.
    EXPECT_EQ (stage.getNumDirectUp(), up - up / 2);
    EXPECT_EQ (stage.getNumDirectDown(), down - down / 2);
    // Each first-order section keeps one state per channel, and the delayed path holds one more
    // sample per channel between calls.
    EXPECT_EQ (stage.getStatesUp().getNumSamples(), up);
    EXPECT_EQ (stage.getStatesDown().getNumSamples(), down);
    EXPECT_EQ (stage.getDelayDown().size(), 2);
}

TEST (OversamplerChain, DummyStageCopiesWithoutDelay)
{
    Chain chain;
    // The chain takes ownership of the stage. This one has factor 1, so its buffer is as long as
    // the host block and its samples come out unchanged.
    chain.addStage (std::make_unique<OversamplingDummy<float>> (2));
    chain.initProcessing (16);
    EXPECT_EQ (chain.getFactor(), 1u);
    EXPECT_EQ (chain.getLatencyInSamples(), 0.0f);

    for (int i = 0; i < 16; ++i)
        chain.getOversampledBuffer()->setSample (1, i, (float) i);

    juce::AudioBuffer<float> output (2, 16);
    chain.processSamplesDown (output);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (output.getSample (1, i), (float) i);
}

TEST (OversamplerChain, ClearingStagesReturnsToFactorOne)
{
    auto chain = Chain::createHalfBandChain (3);
    EXPECT_EQ (chain->getFactor(), 8u);
    chain->clearOversamplingStages();
    EXPECT_EQ (chain->getFactor(), 1u);
    EXPECT_EQ (chain->getNumStages(), 0);
    // Without stages there is no last buffer to hand out, so callers must expect null here after
    // clearing.
    EXPECT_EQ (chain->getOversampledBuffer(), nullptr);
    EXPECT_FALSE (chain->isReadyForProcessing());
}

namespace
{
// The down path as its structure states it, one channel and one sample at a time: the even
// samples through the direct cascade of first-order allpasses, the odd ones through the delayed
// one, each output the mean of this direct result and the previous delayed one; after each block
// the states at or below 1e-8 are flushed to 0.
struct ReferenceDownStage
{
    // Copies the coefficients and starts from zero states, so it matches a stage only if both
    // begin together and process the same blocks.
    explicit ReferenceDownStage (const IirStage& stage)
        : coefficients (stage.getCoefficientsDown().begin(), stage.getCoefficientsDown().end()),
          numDirect (stage.getNumDirectDown()),
          states (2, std::vector<float> (coefficients.size(), 0.0f)),
          delayed (2, 0.0f)
    {
    }

    // Runs x through sections first to first + count - 1, the output of each feeding the next; a
    // count of 0 returns x unchanged. With c = 0.5 and a state of 0, an input of 1 gives y = 0.5
    // and leaves s = 0.75; a following 0 gives y = 0.75 and s = -0.375.
    float cascade (float x, int channel, int first, int count)
    {
        for (int k = first; k < first + count; ++k)
        {
            auto& s = states[(size_t) channel][(size_t) k];
            const auto c = coefficients[(size_t) k];
            const auto y = c * x + s;
            s = x - c * y;
            x = y;
        }
        return x;
    }

    // raised must hold at least 2 * numSamples samples for both channels.
    void process (const juce::AudioBuffer<float>& raised, juce::AudioBuffer<float>& output, int numSamples)
    {
        const auto numDelayed = (int) coefficients.size() - numDirect;
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto direct = cascade (raised.getSample (ch, 2 * i), ch, 0, numDirect);
                const auto next = cascade (raised.getSample (ch, 2 * i + 1), ch, numDirect, numDelayed);
                // The delayed result is used before it is replaced, so raised sample 1 first shows
                // up in output 1 and not in output 0. This one-sample lag lines the two paths up,
                // and swapping the two lines would remove it.
                output.setSample (ch, i, (delayed[(size_t) ch] + direct) * 0.5f);
                delayed[(size_t) ch] = next;
            }
            // Flushing happens once per block, after its last sample, and leaves the held delayed
            // value alone. Flushing per sample would change the results inside a block.
            for (auto& s : states[(size_t) ch])
                s = std::abs (s) <= 1.0e-8f ? 0.0f : s;
        }
    }

    // The constructor sizes states from coefficients.size(), and members are initialised in the
    // order declared here, so coefficients must stay ahead of states.
    std::vector<float> coefficients;
    int numDirect;
    std::vector<std::vector<float>> states;
    std::vector<float> delayed;
};
} // namespace

// Each stage design brings blocks down as the reference form does, to the bit: through sound,
// through silence into settled filters and into ringing ones, a channel at a time, and values
// small enough to be flushed.
TEST (OversamplerChain, DownPathMatchesTheAllpassCascadesBitForBit)
{
    constexpr int kHostBlock = 64;
    struct Case
    {
        const char* name;
        std::function<float (int block, int channel, int i)> raised;
    };
    // The block number enters the argument so that the sine runs on without a break over blocks of
    // 128 raised samples. The channel shifts the phase by one radian, so mixed-up channels would
    // show.
    const auto sine = [] (int block, int channel, int i)
    { return 0.7f * (float) std::sin (0.05 * (double) (block * 2 * kHostBlock + i) + (double) channel); };
    // The click at index 5 is an odd raised sample and so enters through the delayed cascade. The
    // flushed values reach at most 5e-12, below the 1e-8 threshold.
    const Case cases[] = {
        { "sound throughout", sine },
        { "sound, then silence", [&] (int block, int channel, int i) { return block < 2 ? sine (block, channel, i) : 0.0f; } },
        { "silence throughout", [] (int, int, int) { return 0.0f; } },
        { "one channel silent", [&] (int block, int channel, int i) { return channel == 1 ? sine (block, channel, i) : 0.0f; } },
        { "silence, a click, silence", [] (int block, int, int i) { return block == 3 && i == 5 ? 1.0f : 0.0f; } },
        { "values that are flushed", [] (int block, int channel, int i) { return block == 1 ? 1.0e-12f * (float) (i % 5 + channel) : 0.0f; } },
    };

    // The chain's two stage designs (two and three sections a cascade) and two whose direct cascade
    // has one section more than the delayed one.
    const auto first = Chain::getStageDesign (0), second = Chain::getStageDesign (1);
    const std::pair<float, float> designs[] = { { first.downTransitionWidth, first.downStopbandDb },
                                                { second.downTransitionWidth, second.downStopbandDb },
                                                { 0.05f, -60.0f },
                                                { 0.02f, -90.0f } };
    for (const auto& [width, stopband] : designs)
    {
        for (const auto& c : cases)
        {
            const auto design = juce::String (width) + "/" + juce::String (stopband);
            // Only the down design varies. The up design is fixed because the blocks are written
            // straight into the stage's raised buffer.
            IirStage stage (2, 0.1f, -90.0f, width, stopband);
            stage.initProcessing (kHostBlock);
            // Built anew for each case along with the stage, so both start from zero state and no
            // case inherits ringing from another.
            ReferenceDownStage reference (stage);
            juce::AudioBuffer<float> output (2, kHostBlock), expected (2, kHostBlock);

            for (int block = 0; block < 8; ++block)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 2 * kHostBlock; ++i)
                        stage.buffer.setSample (ch, i, c.raised (block, ch, i));
                stage.processSamplesDown (output);
                // The reference reads the same buffer after the stage has run, which works because
                // bringing a block down leaves the last stage's buffer unchanged.
                reference.process (stage.buffer, expected, kHostBlock);

                for (int ch = 0; ch < 2; ++ch)
                {
                    // Values are compared without a tolerance, so a change in the order of the
                    // float operations can fail this even if the filter is mathematically the
                    // same.
                    for (int i = 0; i < kHostBlock; ++i)
                        ASSERT_EQ (output.getSample (ch, i), expected.getSample (ch, i))
                            << c.name << ", design " << design << ", block " << block << ", channel " << ch << ", sample " << i;
                    // States are compared after the flush, so a missed or extra flush shows in the
                    // block where it happens, even before it alters the sound.
                    for (int k = 0; k < stage.getStatesDown().getNumSamples(); ++k)
                        ASSERT_EQ (stage.getStatesDown().getSample (ch, k), reference.states[(size_t) ch][(size_t) k]) << c.name;
                    ASSERT_EQ (stage.getDelayDown()[ch], reference.delayed[(size_t) ch]) << c.name;
                }
            }
        }
    }
}
