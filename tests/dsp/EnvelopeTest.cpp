/*
 * Checks the Envelope generator by stepping it sample by sample and watching its stage and output.
 * After prepare and the time and curve settings, noteOn leads through attack, an optional hold and
 * decay to sustain, and noteOff through release to idle. Most tests count the samples spent in a
 * stage and compare the count with time * rate. A changed sustain level moves to its new value
 * gradually, so several tests run extra samples before they rely on the level.
 */
#include <gtest/gtest.h>

#include "dsp/Envelope.h"

#include <cmath>
#include <vector>

using namespace zyo;

using zyo::Envelope;

namespace
{
// Samples until the envelope leaves the given stage (the sample that lands on the next stage counts).
int samplesInStage (Envelope<float, double>& env, int stage, int limit)
{
    int n = 0;
    // The limit ends the count for a stage that does not finish by itself.
    while (env.getStage() == stage && n < limit)
    {
        env.getNextSample();
        ++n;
    }
    return n;
}

Envelope<float, double> makeEnvelope (double rate, double attack, double decay, double release, double curve,
                                      bool ownRelease = true)
{
    Envelope<float, double> env (ownRelease);
    env.prepare (rate);
    env.setCurve (curve);
    env.setAttackTime (attack);
    env.setDecayTime (decay);
    env.setReleaseTime (release);
    return env;
}
} // namespace

TEST (Envelope, DefaultAttackReachesOneAfterItsTimeAndEntersDecay)
{
    Envelope<float, double> env (true);
    env.prepare (48000.0);
    env.noteOn();
    float last = 0.0f;
    const auto n = samplesInStage (env, zyo::stageAttack, 100000);
    last = (float) env.getOutput();
    // The default attack is 0.2 s: 0.2 * 48000 = 9600 samples.
    EXPECT_NEAR (n, 9600, 1);
    EXPECT_EQ (env.getStage(), zyo::stageDecay);
    EXPECT_FLOAT_EQ (last, 1.0f);
}

TEST (Envelope, StageTimesHoldForEveryCurveAndRate)
{
    struct Case { double rate, attack, decay, release, curve; };
    const Case cases[] = {
        { 48000.0, 0.2, 0.5, 0.5, 0.8 },   { 44100.0, 0.01, 0.1, 0.3, 0.0 },  { 96000.0, 0.05, 0.02, 1.0, -0.5 },
        { 22050.0, 1.0, 0.25, 0.05, 1.0 }, { 192000.0, 0.001, 0.001, 0.001, -1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rate << " curve " << c.curve);
        auto env = makeEnvelope (c.rate, c.attack, c.decay, c.release, c.curve);
        env.setSustain (0.6);
        for (int i = 0; i < 2000; ++i)
            env.getNextSample(); // let the sustain ramp settle while idle

        env.noteOn();
        // Each count stops on the sample that enters the next stage, so the next count can start
        // right there. The tolerance leaves room for rounding to whole samples and for the step
        // that crosses over.
        EXPECT_NEAR (samplesInStage (env, zyo::stageAttack, 10000000), c.attack * c.rate, 1.5);
        EXPECT_NEAR (samplesInStage (env, zyo::stageDecay, 10000000), c.decay * c.rate, 1.5);
        EXPECT_EQ (env.getStage(), zyo::stageSustain);
        // The level set was 0.6; the plateau lies 0.001 above it, by the rule that the next test
        // spells out.
        EXPECT_NEAR (env.getNextSample(), 0.601f, 1.0e-6f);

        env.noteOff();
        EXPECT_NEAR (samplesInStage (env, zyo::stageRelease, 10000000), c.release * c.rate, 1.5);
        EXPECT_EQ (env.getStage(), zyo::stageIdle);
        EXPECT_EQ (env.getNextSample(), 0.0f);
    }
}

TEST (Envelope, SustainPlateausFollowTheLevelRule)
{
    struct Case { double sustain; bool decibels; float plateau; };
    // In decibel mode a step of 0.1 is 10 dB, so 0.9 means -10 dB, or 0.31623. Higher levels get
    // 0.001 on top: 0.97 is -3 dB, 0.70795 + 0.001 = 0.70895. The levels 0.4 and 0.31623 stay
    // without it, while 0.6 in the test above has it.
    const Case cases[] = {
        { 0.8, false, 0.801f }, { 0.4, false, 0.4f }, { 1.0, false, 1.001f }, { 0.0, false, 0.0f },
        { 0.9, true, 0.31623f }, { 1.0, true, 1.001f }, { 0.0, true, 0.0f }, { 0.97, true, 0.70895f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sustain " << c.sustain << " dB " << c.decibels);
        auto env = makeEnvelope (48000.0, 0.001, 0.001, 0.1, 0.8);
        env.setSustainInDecibels (c.decibels);
        env.setSustain (c.sustain);
        env.noteOn();
        float value = 0.0f;
        // Attack and decay take about 48 samples each; the rest gives the sustain level, set just
        // before the note, time to settle.
        for (int i = 0; i < 4000; ++i)
            value = env.getNextSample();
        EXPECT_EQ (env.getStage(), zyo::stageSustain);
        EXPECT_NEAR (value, c.plateau, 1.0e-4f);
    }
}

TEST (Envelope, FullSustainMakesTheDecayRiseByOneThousandth)
{
    auto env = makeEnvelope (48000.0, 0.01, 0.01, 0.1, 0.8);
    env.setSustain (1.0);
    for (int i = 0; i < 1000; ++i)
        env.getNextSample();
    env.noteOn();
    // Attack ends at 1.0 and the decay target is 1.001, so this decay has to climb. Code that
    // expects decay to fall would end the stage at once or miss its target.
    samplesInStage (env, zyo::stageAttack, 100000);
    float previous = (float) env.getOutput();
    while (env.getStage() == zyo::stageDecay)
    {
        const auto v = env.getNextSample();
        EXPECT_GE (v, previous - 1.0e-7f);
        previous = v;
    }
    EXPECT_NEAR (previous, 1.001f, 1.0e-6f);
}

TEST (Envelope, NoteOnDuringReleaseContinuesWithoutAJump)
{
    auto env = makeEnvelope (48000.0, 0.05, 0.05, 0.5, 0.3);
    env.setSustain (0.7);
    env.noteOn();
    // Attack and decay last 2400 samples each, so the note is well into sustain by now.
    for (int i = 0; i < 10000; ++i)
        env.getNextSample();
    env.noteOff();
    float last = 0.0f;
    // Release lasts 24000 samples. After 3000 the level is still clearly above zero, so an attack
    // that restarted from zero would show as a drop.
    for (int i = 0; i < 3000; ++i)
        last = env.getNextSample();
    ASSERT_GT (last, 0.05f);

    env.noteOn();
    const auto next = env.getNextSample();
    EXPECT_NEAR (next, last, 0.01f);
    EXPECT_GE (next, last);
}

TEST (Envelope, StageCallbackReportsEndedStagesButNotNoteEvents)
{
    auto env = makeEnvelope (48000.0, 0.001, 0.001, 0.001, 0.8, false);
    std::vector<int> ended;
    env.onStageChange = [&] (zyo::eEnvStage stage) { ended.push_back ((int) stage); };

    env.noteOn();
    EXPECT_TRUE (ended.empty());
    for (int i = 0; i < 500; ++i)
        env.getNextSample();
    ASSERT_EQ (ended.size(), 2u);
    EXPECT_EQ (ended[0], zyo::stageAttack);
    EXPECT_EQ (ended[1], zyo::stageDecay);

    env.noteOff();
    // Leaving sustain through noteOff is not reported, so the count stays at two until release
    // runs out by itself.
    EXPECT_EQ (ended.size(), 2u);
    for (int i = 0; i < 500; ++i)
        env.getNextSample();
    ASSERT_EQ (ended.size(), 3u);
    EXPECT_EQ (ended[2], zyo::stageRelease);
}

TEST (Envelope, HoldStageLastsItsSamplesAndZeroSkipsIt)
{
    for (const double hold : { 0.0, 0.01 })
    {
        auto env = makeEnvelope (48000.0, 0.001, 0.01, 0.01, 0.8);
        env.setHoldTime (hold);
        std::vector<int> ended;
        env.onStageChange = [&] (zyo::eEnvStage stage) { ended.push_back ((int) stage); };
        env.noteOn();
        samplesInStage (env, zyo::stageAttack, 100000);
        if (hold == 0.0)
        {
            EXPECT_EQ (env.getStage(), zyo::stageDecay);
        }
        else
        {
            EXPECT_EQ (env.getStage(), zyo::stageHold);
            // 0.01 s * 48000 = 480, and here the count must be exact.
            EXPECT_EQ (samplesInStage (env, zyo::stageHold, 100000), 480);
            EXPECT_EQ (env.getStage(), zyo::stageDecay);
        }
    }
}

TEST (Envelope, DegenerateTimesAndSustainStayFinite)
{
    // At 44100 Hz, 1.0e-12 s is a tiny fraction of one sample and 1.0e9 s is 4.41e13 samples, more
    // than a 32-bit counter holds. Zero, negative and NaN times must not lead to a division that
    // makes the output infinite or NaN.
    const double times[] = { 0.0, -1.0, std::nan (""), 1.0e-12, 1.0e9 };
    for (const auto curve : { -1.0, -0.3, 0.0, 1.0 })
    {
        for (const auto t : times)
        {
            auto env = makeEnvelope (44100.0, t, t, t, curve);
            env.setSustain (std::nan (""));
            env.noteOn();
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (env.getNextSample())) << "time " << t << " curve " << curve;
            env.noteOff();
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (env.getNextSample())) << "time " << t << " curve " << curve;
        }
    }
}

TEST (Envelope, ShapeOfCurveMatchesTheLaw)
{
    using Env = Envelope<float, double>;
    // The values fit 7 * (1 - c)^3 for curves from 0 up: 0.8 gives 7 * 0.008 = 0.056. At 1 a small
    // 1.0e-5 stands in for zero. Negative curves give -1 - shapeFor (-c), so -0.5 gives -1 - 0.875
    // = -1.875.
    EXPECT_NEAR (Env::shapeFor (0.8), 0.056, 1.0e-12);
    EXPECT_NEAR (Env::shapeFor (0.0), 7.0, 1.0e-12);
    EXPECT_NEAR (Env::shapeFor (1.0), 1.0e-5, 1.0e-12);
    EXPECT_NEAR (Env::shapeFor (-1.0), -1.00001, 1.0e-12);
    EXPECT_NEAR (Env::shapeFor (-0.5), -1.875, 1.0e-12);
}

// A steady envelope skipped over a block ends where stepping sample by sample ends, with the same
// value; it is steady only while sustaining at a settled level, or idle.
TEST (Envelope, SteadySkipMatchesSampleSteps)
{
    for (const auto sustain : { 0.0, 0.3, 0.7 })
    {
        auto skipped = makeEnvelope (48000.0, 0.001, 0.002, 0.01, 0.2);
        auto stepped = makeEnvelope (48000.0, 0.001, 0.002, 0.01, 0.2);
        EXPECT_TRUE (skipped.isSteady());  // idle
        for (auto* env : { &skipped, &stepped })
        {
            env->setSustain (sustain);
            env->noteOn();
        }
        EXPECT_FALSE (skipped.isSteady());

        int guard = 0;
        // Both envelopes take the same steps until the level has settled, so they enter the
        // comparison in the same state. The guard keeps the loop finite if that does not happen.
        while (! skipped.isSteady() && ++guard < 100000)
        {
            skipped.getNextSample();
            stepped.getNextSample();
        }
        ASSERT_EQ (skipped.getStage(), zyo::stageSustain) << sustain;

        const auto held = skipped.skipSteady (512);
        float last = 0.0f;
        for (int i = 0; i < 512; ++i)
            last = stepped.getNextSample();
        // The skip returns the value of the last skipped sample, and it must match exactly, not
        // just closely.
        EXPECT_EQ (held, last) << sustain;

        // A moving sustain level is not steady.
        skipped.setSustain (sustain + 0.1);
        EXPECT_FALSE (skipped.isSteady());
        skipped.noteOff();
        // Release does not count as steady, even at sustain 0.0 where the level is already low.
        EXPECT_FALSE (skipped.isSteady());
    }
}
