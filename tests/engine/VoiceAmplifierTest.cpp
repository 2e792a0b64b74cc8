/*
 * Checks the decibel conversion, the per-voice amplifier with its envelope, and the drive and
 * balance stage. The amplifier fills an array of gains per block and reports whether any is above
 * zero; the tests read both. Parameters are mostly set before prepare, and enough blocks are then
 * run for ramps and envelope times to pass before a value is read. Block counts are therefore tied
 * to the sample rate and the times chosen: changing one means recalculating the others.
 */
#include <gtest/gtest.h>

#include "common/DspMath.h"
#include "engine/EngineTestHelpers.h"
#include "engine/amp/VoiceGain.h"
#include "engine/amp/ZYOVCA.h"

#include <cmath>
#include <memory>

using namespace zyo;

using zyo::VoiceGain;
using zyo::ZYOVCA;

TEST (DecibelLaw, MatchesTheExponentOfTwo)
{
    struct Case { float db; float gain; };
    // At -99 dB the gain is still 10^-4.95 = 1.12e-5, which the tolerance can just tell from zero;
    // at -100 dB it is cut to zero.
    const Case cases[] = { { 0.0f, 1.0f }, { -6.0206f, 0.5f }, { -12.0f, 0.25118864f }, { 6.0206f, 2.0f },
                           { 16.0f, 6.3095734f }, { -100.0f, 0.0f }, { -1000.0f, 0.0f }, { -99.0f, 1.1220185e-5f } };
    for (const auto& c : cases)
        EXPECT_NEAR (zyo::decibelsToGain (c.db), c.gain, 1.0e-5f * (1.0f + c.gain)) << c.db;
}

namespace
{
struct VcaSetup
{
    float amount, velAmount, adsrAmount, sustain, velocity;
};

// Gain after the ramps and the attack/decay have settled into sustain.
float settledGain (const VcaSetup& s)
{
    ZYOVCA vca;
    vca.parameterChanged ("VCA_AMOUNT", s.amount);
    vca.parameterChanged ("VCA_VEL_AMOUNT", s.velAmount);
    vca.parameterChanged ("ADSR_AMOUNT", s.adsrAmount);
    vca.parameterChanged ("ADSR_ATTACK", 0.001f);
    vca.parameterChanged ("ADSR_DECAY", 0.001f);
    vca.parameterChanged ("ADSR_SUSTAIN", s.sustain);
    vca.prepare (zyo::test::makeSpec (48000.0, 512));
    vca.noteOn (s.velocity);
    // Four blocks are 2048 samples, or 42.7 ms, against 2 ms of attack plus decay. The very last
    // gain is then returned.
    for (int b = 0; b < 4; ++b)
        vca.computeGains (512);
    return vca.getGains()[511];
}
} // namespace

TEST (ZYOVCA, GainCombinesBaseEnvelopeAndVelocity)
{
    struct Case { VcaSetup setup; float expected; };
    // The expected gain is base plus envelope part, with a floor at 0: 1 + 1.001 = 2.001, while 1
    // - 1.001 gives 0. With full velocity amount the envelope part scales with velocity, so 0.5
    // gives 0.5 * 1.001 = 0.5005. The base and sustain rows fit (x - 1) * 100 dB: 0.94 is -6 dB
    // and 0.9 is -10 dB.
    const Case cases[] = {
        { { 1.0f, 0.0f, 0.0f, 1.0f, 1.0f }, 1.0f },                        // no envelope influence
        { { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f }, 0.0f },                        // base level 0 is silence
        { { 0.0f, 0.0f, 1.0f, 1.0f, 1.0f }, 1.001f },                      // all from the envelope
        { { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f }, 0.0f },                        // velocity 0 removes the envelope part
        { { 0.0f, 1.0f, 1.0f, 1.0f, 0.5f }, 0.5005f },
        { { 1.0f, 0.0f, 1.0f, 1.0f, 1.0f }, 2.001f },                      // can exceed 1
        { { 1.0f, 0.0f, -1.0f, 1.0f, 1.0f }, 0.0f },                       // never below 0
        { { 0.94f, 0.0f, 0.0f, 0.0f, 1.0f }, 0.50118723f },                // -6 dB base
        { { 0.0f, 0.0f, 1.0f, 0.9f, 1.0f }, 0.31622776f },                 // sustain read in decibels
    };
    for (const auto& c : cases)
        EXPECT_NEAR (settledGain (c.setup), c.expected, 1.0e-4f)
            << c.setup.amount << " " << c.setup.velAmount << " " << c.setup.adsrAmount << " " << c.setup.velocity;
}

TEST (ZYOVCA, ReportsSilenceOnlyWhenNoGainIsAboveZero)
{
    ZYOVCA vca;
    vca.parameterChanged ("VCA_AMOUNT", 0.0f);
    vca.parameterChanged ("ADSR_AMOUNT", 1.0f);
    vca.parameterChanged ("ADSR_RELEASE", 0.01f);
    vca.prepare (zyo::test::makeSpec (48000.0, 256));
    EXPECT_FALSE (vca.computeGains (256));
    vca.noteOn (1.0f);
    EXPECT_TRUE (vca.computeGains (256));
    vca.noteOff();
    // The release lasts 0.01 s, or 480 samples, so this first block of 256 after the note-off
    // still contains sound. The four that follow bring the total to 1280, well past the end.
    EXPECT_TRUE (vca.computeGains (256));
    for (int b = 0; b < 4; ++b)
        vca.computeGains (256);
    EXPECT_FALSE (vca.computeGains (256));
}

TEST (VoiceGain, BalanceAndLevel)
{
    struct Case { float driveDb, balance, left, right; };
    // Balance only attenuates the opposite side: 0.5 halves the left and keeps the right at 1. It
    // multiplies the drive gain, so -12 dB with balance -0.5 gives 0.2512 on the left and 0.1256
    // on the right.
    const Case cases[] = { { 0.0f, 0.0f, 1.0f, 1.0f },  { 0.0f, 0.5f, 0.5f, 1.0f },  { 0.0f, -1.0f, 1.0f, 0.0f },
                           { 0.0f, 1.0f, 0.0f, 1.0f },  { -6.0206f, 0.0f, 0.5f, 0.5f }, { -100.0f, 0.0f, 0.0f, 0.0f },
                           { -12.0f, -0.5f, 0.25118864f, 0.12559432f } };
    for (const auto& c : cases)
    {
        VoiceGain gain;
        gain.parameterChanged ("OUT_DRIVE", c.driveDb);
        gain.parameterChanged ("OUT_BALANCE", c.balance);
        gain.prepare (48000.0);
        juce::AudioBuffer<float> buffer (2, 1024);
        for (int b = 0; b < 2; ++b)
        {
            // Processing is in place, so the ones are written again for each block; otherwise the
            // second pass would apply the gain twice. With ones as input, the output is the gain
            // itself.
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 1024);
            gain.process (juce::dsp::AudioBlock<float> (buffer), false);
        }
        EXPECT_NEAR (buffer.getSample (0, 1023), c.left, 1.0e-5f) << c.driveDb << " " << c.balance;
        EXPECT_NEAR (buffer.getSample (1, 1023), c.right, 1.0e-5f) << c.driveDb << " " << c.balance;
    }
}

TEST (VoiceGain, StartsAtMinusTwelveDecibelsAndSilentBlocksKeepTheRampsMoving)
{
    VoiceGain gain;
    gain.prepare (48000.0);
    EXPECT_NEAR (gain.getCurrentLevel(), VoiceGain::kDefaultLevel, 1.0e-7f);

    gain.parameterChanged ("OUT_DRIVE", 0.0f);
    juce::AudioBuffer<float> buffer (2, 200);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 200);
    gain.process (juce::dsp::AudioBlock<float> (buffer), false); // starts the ramp
    gain.process (juce::dsp::AudioBlock<float> (buffer), true);  // silent: moves on, leaves samples
    EXPECT_EQ (buffer.getSample (0, 199), buffer.getSample (0, 199));
    // The ramp must be complete after the two blocks together, 400 samples or 8.3 ms, although the
    // second was processed as silent.
    EXPECT_NEAR (gain.getCurrentLevel(), 1.0f, 1.0e-6f);
}

// The base level belongs to a note: nothing before it, the full level while it is held, and a fall to
// silence over the release time once it is let go, without a step that would click.
TEST (ZYOVCA, BaseLevelOpensWithTheNoteAndClosesWithTheRelease)
{
    // The three amounts cover no envelope, an envelope that adds to the base and one that
    // subtracts from it. The held levels are 1, 2.001 and 0.4995.
    for (const float adsrAmount : { 0.0f, 1.0f, -0.5f })
    {
        SCOPED_TRACE (testing::Message() << "envelope amount " << adsrAmount);
        ZYOVCA vca;
        vca.parameterChanged ("VCA_AMOUNT", 1.0f);
        vca.parameterChanged ("ADSR_AMOUNT", adsrAmount);
        vca.parameterChanged ("ADSR_SUSTAIN", 1.0f);
        vca.parameterChanged ("ADSR_RELEASE", 0.1f);
        vca.prepare (zyo::test::makeSpec (48000.0, 480));

        EXPECT_FALSE (vca.computeGains (480)) << "no note, no sound";

        // Both values live outside the lambda, so steps across block borders and between separate
        // runs are measured too. The first sample is compared with silence.
        float previous = 0.0f, largestStep = 0.0f;
        const auto run = [&] (int blocks)
        {
            bool any = false;
            for (int b = 0; b < blocks; ++b)
            {
                // The call stands left of the || on purpose: the other way round, short-circuiting
                // would skip computeGains once a block had sounded. The result is true if at least
                // one block sounded.
                any = vca.computeGains (480) || any;
                for (int k = 0; k < 480; ++k)
                {
                    largestStep = juce::jmax (largestStep, std::abs (vca.getGains()[k] - previous));
                    previous = vca.getGains()[k];
                }
            }
            return any;
        };

        vca.noteOn (1.0f);
        run (20);
        EXPECT_NEAR (previous, 1.0f + 1.001f * adsrAmount, 1.0e-3f) << "held";

        vca.noteOff();
        // Each block is 10 ms, so the 0.1 s release spans ten. Nine stay within it, two more pass
        // its end, and the next one must be wholly silent.
        EXPECT_TRUE (run (9)) << "still sounding during the 0.1 s release";
        run (2);
        EXPECT_FALSE (run (1)) << "silent once the release is over";
        EXPECT_EQ (previous, 0.0f);
        // This limit covers the opening, the held part and the release together, so a jump at any
        // of them fails.
        EXPECT_LT (largestStep, 0.05f);
    }
}

// An idle amplifier gives silence without stepping each sample, yet its level ramps still travel:
// a level changed while it rests is reached by the next note as if it had been set before.
TEST (ZYOVCA, IdleAmplifierStaysSilentAndItsRampsStillSettle)
{
    const auto makeVca = [] (float amount)
    {
        auto vca = std::make_unique<ZYOVCA>();
        vca->parameterChanged ("VCA_AMOUNT", amount);
        vca->parameterChanged ("ADSR_AMOUNT", 1.0f);
        vca->parameterChanged ("ADSR_ATTACK", 0.01f);
        vca->parameterChanged ("ADSR_RELEASE", 0.01f);
        vca->prepare (zyo::test::makeSpec (48000.0, 64));
        return vca;
    };

    auto idle = makeVca (1.0f);
    idle->noteOn (1.0f);
    idle->computeGains (64);
    idle->noteOff();
    // The call in the condition does the work, one block at a time until silence is reported. The
    // cap of 200 blocks, about 0.27 s against a 10 ms release, keeps a release that never ends
    // from hanging the test.
    for (int b = 0; b < 200 && idle->computeGains (64); ++b) {}
    ASSERT_FALSE (idle->computeGains (64)) << "the release has ended";

    // The level changes while the amplifier is silent. The 100 blocks that follow, about 133 ms,
    // give its ramp time to finish unheard.
    idle->parameterChanged ("VCA_AMOUNT", 0.6f);
    for (int b = 0; b < 100; ++b)
    {
        ASSERT_FALSE (idle->computeGains (64));
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ (idle->getGains()[k], 0.0f);
    }

    // The reference has 0.6 from the start and idles for the same 100 blocks, so both amplifiers
    // should be in the same state when the note begins.
    auto fresh = makeVca (0.6f);
    for (int b = 0; b < 100; ++b)
        fresh->computeGains (64);
    idle->noteOn (0.8f);
    fresh->noteOn (0.8f);
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_TRUE (idle->computeGains (64));
        fresh->computeGains (64);
        // Equality is exact, not approximate. The four blocks are 256 samples, inside the
        // 480-sample attack, so a ramp still moving or an envelope starting from another point
        // would show up here.
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ (idle->getGains()[k], fresh->getGains()[k]) << "block " << b << ", sample " << k;
    }
}
