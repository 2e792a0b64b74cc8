/*
 * Drives one modulator tick by tick and compares its seven outputs with values worked out by hand:
 * envelope, velocity, release velocity, pressure, bend, slide and mod wheel, in that order. Most
 * tests take a freshly prepared instance, set parameters, send events and then read the array that
 * tick<7> returns. Steps are expressed in modulation ticks, 512 per second. Slide mapping also
 * depends on the configuration in the process-wide singleton, so the test that changes it uses a
 * guard object that resets it at scope end.
 */
#include <gtest/gtest.h>

#include "SourceTestSupport.h"
#include "common/ParameterIds.h"
#include "modulation/MPEModulator.h"
#include "services/ZYOSingleton.h"

using namespace zyo;

using namespace zyo::test;
namespace ids = zyo::ids;

namespace
{
std::unique_ptr<MPEModulator> preparedMpe()
{
    return preparedSource<MPEModulator> ("MPE@0");
}

// Ticks until output 0 reaches 1 (or the limit).
int ticksToFull (MPEModulator& mpe, int limit = 10000)
{
    // Counting starts at 1, so the result is the number of ticks consumed, including the one that
    // reached full level. The modulator is left just after that tick, and callers carry on from
    // there.
    for (int n = 1; n <= limit; ++n)
        if (tick<7> (mpe)[0] >= 1.0f)
            return n;
    // A ramp that stays below 1 for the whole limit gives -1, which matches none of the expected
    // tick counts.
    return -1;
}

// Restores the slide settings a test changed.
struct SlideSettings
{
    // Writes straight into the shared configuration, so the values hold for every modulator in the
    // process until the destructor runs.
    SlideSettings (int mode, bool fullRange)
    {
        auto& config = ZYOSingleton::getInstance()->config;
        config.slideMode.store (mode);
        config.slideDynamicFullRange.store (fullRange);
    }
    // Writes the fixed pair 0 and false, not the values found at construction. Two guards in one
    // scope can therefore end in either order with the same result.
    ~SlideSettings()
    {
        auto& config = ZYOSingleton::getInstance()->config;
        config.slideMode.store (0);
        config.slideDynamicFullRange.store (false);
    }
};
} // namespace

// Each case needs its own modulator, because the envelope starts from its current value. The count
// is the attack time times 512, rounded up: 0.1 s gives 51.2 steps, so full level comes on tick
// 52, while 0.001 s gives a step larger than 1 and is full on the first tick.
TEST (MPEModulator, AttackTimeSetsTheTicksToFullLevel)
{
    struct Case
    {
        float attack;
        int ticks;
    };
    // 512 Hz: 0.01 s is a step of 1 / 5.12, full on the sixth tick.
    const Case cases[] = { { 0.01f, 6 }, { 0.1f, 52 }, { 0.001f, 1 }, { 1.0f, 512 }, { 10.0f, 2560 } /* clamped to 5 s */ };
    for (const auto& c : cases)
    {
        auto mpe = preparedMpe();
        changeParameter (*mpe, ids::MPE_ENV_ATTACK, c.attack);
        mpe->trigger (0.8f);
        // One tick of tolerance absorbs float rounding: 512 additions of 1/512 are exact, but
        // steps such as 1/51.2 are not.
        EXPECT_NEAR (ticksToFull (*mpe), c.ticks, 1) << c.attack;
        EXPECT_EQ (mpe->envelopeStage, MPEModulator::sustain);
        EXPECT_FLOAT_EQ (tick<7> (*mpe)[0], 1.0f);  // sustain holds at 1
    }
}

// No parameter is changed, so both attack and release run at the default 0.01 s, a step of
// 0.1953125 per tick. Five release steps leave 0.0234375, less than one further step.
TEST (MPEModulator, ReleaseFallsLinearlyAndEndsAtZeroNeverBelow)
{
    auto mpe = preparedMpe();
    mpe->trigger (1.0f);
    ASSERT_EQ (ticksToFull (*mpe), 6);

    mpe->release (0.25f);
    const auto step = 1.0f / 5.12f;
    float expected = 1.0f;
    for (int n = 1; n <= 5; ++n)
    {
        expected -= step;
        EXPECT_NEAR (tick<7> (*mpe)[0], expected, 1e-5f) << n;
    }
    // The sixth step would overshoot to -0.0234: the release ends at exactly 0 instead.
    const auto last = tick<7> (*mpe);
    EXPECT_FLOAT_EQ (last[0], 0.0f);
    EXPECT_EQ (mpe->envelopeStage, MPEModulator::idle);
    EXPECT_FLOAT_EQ (last[2], 0.25f);  // release velocity
    EXPECT_FLOAT_EQ (tick<7> (*mpe)[0], 0.0f);
}

TEST (MPEModulator, RetriggerAndEarlyReleaseContinueFromTheCurrentValue)
{
    auto mpe = preparedMpe();
    changeParameter (*mpe, ids::MPE_ENV_ATTACK, 0.1f);
    changeParameter (*mpe, ids::MPE_ENV_RELEASE, 0.1f);
    mpe->trigger (0.5f);
    for (int n = 0; n < 20; ++n)
        tick<7> (*mpe);
    const auto reached = mpe->envelopeValue;
    EXPECT_NEAR (reached, 20.0f / 51.2f, 1e-4f);

    mpe->release (0.0f);  // release during the attack starts from here
    EXPECT_NEAR (tick<7> (*mpe)[0], reached - 1.0f / 51.2f, 1e-5f);

    mpe->trigger (1.5f);  // velocity clamped, attack from the current value
    const auto out = tick<7> (*mpe);
    EXPECT_NEAR (out[0], reached, 1e-5f);
    EXPECT_FLOAT_EQ (out[1], 1.0f);
}

TEST (MPEModulator, GestureTargetsRampOverTheSmoothTime)
{
    struct Case
    {
        const char* id;
        float smoothTime;
        int output;
        // A pointer to member lets each row of the table pick the setter that belongs to its
        // parameter and output.
        void (MPEModulator::*set) (float) noexcept;
        float target;
    };
    const Case cases[] = {
        { ids::MPE_PRESSURE_SMOOTH, 0.1f, 3, &MPEModulator::setPressureTarget, 1.0f },  // 51 ticks
        { ids::MPE_BEND_SMOOTH, 0.05f, 4, &MPEModulator::setPitchBendTarget, -1.0f },  // 25 ticks
        { ids::MPE_MODWHEEL_SMOOTH, 0.5f, 6, &MPEModulator::setModWheelTarget, 0.5f },  // 256 ticks
        { ids::MPE_PRESSURE_SMOOTH, 0.0f, 3, &MPEModulator::setPressureTarget, 0.7f },  // jumps
        { ids::MPE_BEND_SMOOTH, 3.0f, 4, &MPEModulator::setPitchBendTarget, 1.0f },  // clamped to 1 s
    };
    for (const auto& c : cases)
    {
        auto mpe = preparedMpe();
        changeParameter (*mpe, c.id, c.smoothTime);
        ((*mpe).*(c.set)) (c.target);
        // The expected ramp length is rounded down after clamping: 0.05 s x 512 = 25.6 gives 25
        // ticks, and 3 s becomes 1 s, or 512 ticks. Zero ticks means the target must be there on
        // the very next tick.
        const auto ramp = (int) std::floor (juce::jlimit (0.0f, 1.0f, c.smoothTime) * kModRate);
        if (ramp < 1)
        {
            EXPECT_FLOAT_EQ (tick<7> (*mpe)[(size_t) c.output], c.target) << c.id;
            continue;
        }
        for (int n = 1; n <= ramp; ++n)
        {
            const auto out = tick<7> (*mpe);
            ASSERT_NEAR (out[(size_t) c.output], c.target * (float) n / (float) ramp, 1e-4f) << c.id << " tick " << n;
        }
        // One tick past the end of the ramp shows that the value rests on the target and does not
        // run on.
        EXPECT_FLOAT_EQ (tick<7> (*mpe)[(size_t) c.output], c.target) << c.id;
    }
}

// Without full range the distance from the reference is doubled: (0.75 - 0.5) x 2 = 0.5. With full
// range it is divided by the room on its own side: (0.1 - 0.2) / 0.2 = -0.5 below and (0.6 - 0.2)
// / 0.8 = 0.5 above. Unipolar takes the magnitude, and absolute ignores the reference.
TEST (MPEModulator, SlideMapping)
{
    struct Case
    {
        float t, ref;
        int mode;
        bool fullRange;
        float expected;
    };
    const Case cases[] = {
        { 0.75f, 0.5f, MPEModulator::relativeBipolar, false, 0.5f },
        { 1.0f, 0.5f, MPEModulator::relativeBipolar, false, 1.0f },
        { 0.0f, 0.5f, MPEModulator::relativeBipolar, false, -1.0f },
        { 0.1f, 0.2f, MPEModulator::relativeBipolar, true, -0.5f },
        { 0.6f, 0.2f, MPEModulator::relativeBipolar, true, 0.5f },
        { 0.6f, 0.2f, MPEModulator::relativeUnipolar, true, 0.5f },
        { 0.1f, 0.2f, MPEModulator::relativeUnipolar, true, 0.5f },
        { 0.1f, 0.2f, MPEModulator::relativeUnipolar, false, 0.2f },
        { 0.9f, 0.2f, MPEModulator::relativeUnipolar, false, 1.0f },  // clamped
        { 0.3f, 0.9f, MPEModulator::absolute, false, 0.3f },
        { 1.4f, 0.5f, MPEModulator::absolute, true, 1.0f },
        { -0.2f, 0.5f, 7, false, 0.0f },  // unknown modes pass through clamped
    };
    for (const auto& c : cases)
        EXPECT_NEAR (MPEModulator::mapSlide (c.t, c.ref, c.mode, c.fullRange), c.expected, 1e-6f)
            << c.t << " " << c.ref << " mode " << c.mode << " full " << c.fullRange;
}

// Smoothing is set to 0 so that one tick shows the mapped value directly. With the reference at
// 0.3, a slide of 0.55 gives (0.55 - 0.3) x 2 = 0.5.
TEST (MPEModulator, SlideReferenceIsTheFirstValueAfterTheTrigger)
{
    SlideSettings settings (MPEModulator::relativeBipolar, false);
    auto mpe = preparedMpe();
    changeParameter (*mpe, ids::MPE_SLIDE_SMOOTH, 0.0f);

    mpe->setSlide (0.9f);  // before the trigger: measured from the default 0.5
    EXPECT_NEAR (tick<7> (*mpe)[5], 0.8f, 1e-6f);

    mpe->trigger (1.0f);
    mpe->setSlide (0.3f);  // becomes the reference
    EXPECT_FLOAT_EQ (mpe->slideReference, 0.3f);
    EXPECT_NEAR (tick<7> (*mpe)[5], 0.0f, 1e-6f);
    mpe->setSlide (0.55f);
    EXPECT_NEAR (tick<7> (*mpe)[5], 0.5f, 1e-6f);

    // Each trigger lets the next slide set a new reference, which is held within 0.01 to 0.99. At
    // exactly 0 or 1 one side of the reference would have no width left to scale by.
    for (const auto& edge : { std::pair<float, float> { 0.0f, 0.01f }, { 1.0f, 0.99f } })
    {
        mpe->trigger (1.0f);
        mpe->setSlide (edge.first);
        EXPECT_FLOAT_EQ (mpe->slideReference, edge.second);
    }

    SlideSettings absolute (MPEModulator::absolute, false);
    mpe->setSlide (0.42f);
    EXPECT_NEAR (tick<7> (*mpe)[5], 0.42f, 1e-6f);
}

// The targets are added before the modulator, so their slots can be found when it joins the rig.
TEST (MPEModulator, ModulatedAttackTakesEffectAtTheNextTrigger)
{
    SourceContextRig rig;
    const auto attackSlot = rig.addTarget (ids::MPE_ENV_ATTACK, 0.001f, 5.0f);
    rig.addTarget (ids::MPE_ENV_RELEASE, 0.001f, 5.0f);
    auto& mpe = rig.add (std::make_unique<MPEModulator> ("MPE@0"));
    ASSERT_EQ (mpe.attackSlot, attackSlot);
    EXPECT_GE (mpe.releaseSlot, 0);
    EXPECT_EQ (mpe.pressureSmoothSlot, -1);  // no such target in this matrix
    mpe.prepareToPlay (512, kAudioRate);

    rig.connect (attackSlot, 0.1f, 1.0f);  // 0.01 + 0.4999 s
    EXPECT_NEAR (mpe.attackStep, 1.0f / 5.12f, 1e-6f);  // steps are only recomputed on events
    mpe.trigger (1.0f);
    // A modulation of 0.1 covers a tenth of the 4.999 s range, so the attack is 0.01 + 0.4999 =
    // 0.5099 s and the step about 0.00383. Only the trigger picks this up.
    EXPECT_NEAR (mpe.attackStep, (float) (1.0 / (kModRate * (0.01 + 0.1 * 4.999))), 1e-7f);
}

// With all four smoothing times at 0, a single tick carries every target to its output. The slide
// must come out as 0.4: in a relative mode the first slide after a trigger would be its own
// reference and give 0.
TEST (MPEModulator, OutputsAndDisplay)
{
    SharedDataObject shared (16);
    auto mpe = preparedMpe();
    mpe->sharedData = &shared;
    mpe->voiceIndex = 5;
    for (auto* id : { ids::MPE_PRESSURE_SMOOTH, ids::MPE_BEND_SMOOTH, ids::MPE_SLIDE_SMOOTH, ids::MPE_MODWHEEL_SMOOTH })
        changeParameter (*mpe, id, 0.0f);
    mpe->trigger (0.6f);
    mpe->setPressureTarget (0.2f);
    mpe->setPitchBendTarget (-0.3f);
    mpe->setSlide (0.4f);
    mpe->setModWheelTarget (0.9f);
    const auto out = tick<7> (*mpe);
    const float expected[] = { 1.0f / 5.12f, 0.6f, 0.0f, 0.2f, -0.3f, 0.4f, 0.9f };
    for (int j = 0; j < 7; ++j)
        EXPECT_NEAR (out[(size_t) j], expected[j], 1e-6f) << j;

    // Each output lands in its own history row, counted from mpeRow, under the voice index set
    // above.
    mpe->publishToDisplay (out.data());
    for (int j = 0; j < 7; ++j)
        EXPECT_FLOAT_EQ (shared.getModulationHistory (SharedDataObject::mpeRow + j, 5)->latest(), out[(size_t) j]);
    EXPECT_EQ (MPEModulator::parameterIds().size(), 6);
}
