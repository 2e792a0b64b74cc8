/*
 * Checks a pair of rise-and-fall envelopes tick by tick at the 512 Hz modulation rate, where
 * seconds turn into predictable tick counts. A typical test builds a prepared modulator, sets
 * parameters, starts it by a note, a retrigger parameter or a transport position, then ticks it
 * and reads both its outputs (slope 1, slope 2, half their sum, their product) and the slopes' own
 * fields. Many expected counts follow from the default rise of 0.2 s and fall of 0.5 s, so
 * changing those defaults moves them. Where tempo matters, a manager passes the host's position
 * and tempo on to the modulator.
 */
#include <gtest/gtest.h>

#include "SourceTestSupport.h"
#include "common/ParameterIds.h"
#include "modulation/DualSlopeModulator.h"

using namespace zyo;

using namespace zyo::test;
namespace ids = zyo::ids;
using DS = DualSlopeModulator;

namespace
{
std::unique_ptr<DS> preparedSlopes()
{
    return preparedSource<DS> ("DSLOPE1@0");
}

// Slopes are counted from 0 here and from 1 in the parameter names: k = 0 is the slope that ENV1
// parameters set, k = 1 the ENV2 one.
int state (const DS& ds, int k)
{
    return ds.slopes[(size_t) k].state;
}

// Ticks until slope k reaches the given state (or -1 within the limit).
int ticksUntil (DS& ds, int k, int wanted, int limit = 5000)
{
    // The tick comes before the check, so the result counts ticks made after the call and is at
    // least 1 even for a slope already in the wanted state.
    for (int n = 1; n <= limit; ++n)
    {
        tick<4> (ds);
        if (state (ds, k) == wanted)
            return n;
    }
    // A negative result cannot be mistaken for a tick count, so the callers' comparisons fail when
    // the state is never reached.
    return -1;
}
} // namespace

TEST (DualSlopeModulator, DefaultsRiseToThePeakAndFallOnNoteOff)
{
    auto ds = preparedSlopes();
    ds->trigger (1.0f);
    EXPECT_EQ (state (*ds, 0), DS::rising);
    EXPECT_EQ (state (*ds, 1), DS::rising);

    // 0.2 s at 512 Hz: 102.4 ticks of rise, at the peak on the 103rd.
    std::array<float, 4> out {};
    int n = 0;
    // Below any level of the rise, so the strict comparison also holds on the first tick.
    float previous = -1.0f;
    while (state (*ds, 0) == DS::rising && n < 1000)
    {
        out = tick<4> (*ds);
        ASSERT_GT (out[0], previous);
        previous = out[0];
        ++n;
    }
    EXPECT_EQ (n, 103);
    EXPECT_EQ (state (*ds, 0), DS::atPeak);
    EXPECT_FLOAT_EQ (out[0], 1.0f);
    EXPECT_FLOAT_EQ (out[1], 1.0f);

    // Then 1 ms to the plateau of 1.001, where it stays while the note is held.
    EXPECT_NEAR (tick<4> (*ds)[0], 1.001f, 1e-6f);
    // 500 ticks are almost a second, longer than the rise or the fall, so a slope that did not
    // wait for the note's end would show here.
    for (int i = 0; i < 500; ++i)
        ASSERT_NEAR (tick<4> (*ds)[1], 1.001f, 1e-6f);

    // Note off: both fall over 0.5 s and drop to 0 on the tick after reaching 0.01 or less.
    ds->release (0.0f);
    int fallTicks = 0;
    // Above the 1.001 plateau, so the first falling value already counts as lower.
    previous = 2.0f;
    while (state (*ds, 0) != DS::idle && fallTicks < 1000)
    {
        out = tick<4> (*ds);
        ASSERT_LT (out[0], previous);
        previous = out[0];
        ++fallTicks;
    }
    // 0.5 s is 256 ticks; ending at 0.01 instead of 0 can cut a few of them, hence a range and not
    // one number.
    EXPECT_GE (fallTicks, 250);
    EXPECT_LE (fallTicks, 257);
    // The tick that makes the slope idle still puts out its last small value. The zeros come with
    // the tick after it.
    EXPECT_LE (out[0], 0.01f);
    EXPECT_GT (out[0], 0.0f);
    EXPECT_FALSE (ds->slopes[0].running);
    EXPECT_EQ (tick<4> (*ds), (std::array<float, 4> {}));
}

TEST (DualSlopeModulator, HoldModeHoldsExactlyOneForTheHoldTime)
{
    for (const bool releaseEarly : { false, true })
    {
        auto ds = preparedSlopes();
        changeParameter (*ds, ids::DSLOPE1_ENV1_MODE, 1.0f);
        changeParameter (*ds, ids::DSLOPE1_ENV1_HOLD, 1.0f);
        EXPECT_DOUBLE_EQ (ds->slopes[0].holdLength, 512.0);
        ds->trigger (1.0f);

        int atOne = 0, ticks = 0;
        bool fell = false;
        while (! fell && ticks < 2000)
        {
            const auto out = tick<4> (*ds);
            ++ticks;
            // Adds 1 for each tick whose output is exactly 1. The exact comparison is intended:
            // the hold sits on 1 itself, not on the 1.001 plateau of the other mode.
            atOne += out[0] == 1.0f;
            if (releaseEarly && ticks == 200)
                ds->release (0.0f);  // the hold ignores the note's end
            // The state turns on the last tick of the hold, which still puts out 1, so the value
            // first drops on tick 616. The early release at tick 200 falls 97 ticks into the hold.
            fell = state (*ds, 0) == DS::fallingAfterHold;
        }
        // The attack's last tick and 512 ticks of hold are exactly 1.
        EXPECT_EQ (atOne, 513) << releaseEarly;
        EXPECT_EQ (ticks, 103 + 512) << releaseEarly;
        EXPECT_LT (tick<4> (*ds)[0], 1.0f);
    }
}

TEST (DualSlopeModulator, LoopWaitsAtThePeakOnlyInItsFirstCycle)
{
    auto ds = preparedSlopes();
    changeParameter (*ds, ids::DSLOPE1_ENV1_LOOP, 1.0f);
    ds->trigger (1.0f);
    // A second is far longer than the 103 ticks of rise, so the slope has had time to leave the
    // peak if it were not waiting.
    for (int n = 0; n < 512; ++n)
        tick<4> (*ds);
    EXPECT_EQ (state (*ds, 0), DS::atPeak);  // first cycle waits while the note is held

    ds->release (0.0f);
    int restarts = 0;
    float highest = 0.0f;
    int previousState = state (*ds, 0);
    // The 1536 ticks begin with a fall of about 254, and a full cycle takes about 357. Restarts
    // come near ticks 254, 611, 968 and 1325; the next, near 1682, is past the end.
    for (int n = 0; n < 3 * 512; ++n)
    {
        const auto out = tick<4> (*ds);
        if (previousState != DS::rising && state (*ds, 0) == DS::rising)
            ++restarts;
        // The first cycle has already stood on the 1.001 plateau, so the highest value is taken
        // only from the cycles after a restart.
        if (restarts > 0)
            highest = std::max (highest, out[0]);
        ASSERT_NE (state (*ds, 0), DS::atPeak) << n;
        previousState = state (*ds, 0);
    }
    // About 103 ticks of rise and 254 of fall per cycle: four cycles in three seconds.
    EXPECT_EQ (restarts, 4);
    EXPECT_FLOAT_EQ (highest, 1.0f);  // later cycles turn at 1, never reaching the 1.001 plateau
    EXPECT_EQ (state (*ds, 1), DS::idle);  // slope 2 does not loop
}

TEST (DualSlopeModulator, LockedTimesFillOneDivisionCycle)
{
    struct Case
    {
        int division;
        bool holdMode;
        float hold;
        double attack, lockedHold, release;
    };
    const Case cases[] = {
        { 6, false, 0.0f, 0.142857, 0.0, 0.357143 },   // one beat at 120 BPM: 0.5 s
        { 6, true, 0.3f, 0.1, 0.15, 0.25 },            // the hold counts in hold mode
        { 6, false, 0.3f, 0.142857, 0.214286, 0.357143 },   // and scales but does not count otherwise
        { 5, false, 0.0f, 0.285714, 0.0, 0.714286 },   // two cycles per bar: 1 s
        { 11, false, 0.0f, 0.190476, 0.0, 0.476190 },      // three per bar: 0.6667 s
    };
    for (const auto& c : cases)
    {
        // Declared before the modulator and so destroyed after it: the modulator's destructor
        // still has a manager to take itself off.
        TempoSyncManager manager;
        auto ds = preparedSlopes();
        ds->setTempoSyncManager (&manager);
        changeParameter (*ds, ids::DSLOPE1_ENV1_BEAT_DIVISION, (float) c.division);
        changeParameter (*ds, ids::DSLOPE1_ENV1_MODE, c.holdMode ? 1.0f : 0.0f);
        changeParameter (*ds, ids::DSLOPE1_ENV1_HOLD, c.hold);
        // The mode is switched last and no tick follows before the checks, so the locked times
        // must be ready, from the values set above, when this change returns.
        changeParameter (*ds, ids::DSLOPE1_ENV1_SYNC_MODE, 1.0f);

        const auto& slope = ds->slopes[0];
        // A bar of four beats lasts 240 / BPM seconds. At 120 BPM that is 2 s, so four cycles per
        // bar give 0.5 s each.
        const auto cycle = 240.0 / (120.0 * TempoSyncManager::BeatDivision::cyclesPerBar (c.division));
        // Each time is scaled by cycle / total. With a hold of 0.3 in hold mode the total is 1.0
        // s, and a 0.5 s cycle halves the times to 0.1, 0.15 and 0.25. Without hold mode the total
        // is 0.7 s and the factor 0.714.
        const auto total = 0.2 + 0.5 + (c.holdMode ? c.hold : 0.0);
        EXPECT_NEAR (slope.lockedAttack, 0.2 * cycle / total, 1e-6) << c.division;
        EXPECT_NEAR (slope.lockedRelease, 0.5 * cycle / total, 1e-6) << c.division;
        EXPECT_NEAR (slope.lockedHold, c.hold * cycle / total, 1e-6) << c.division;
        if (c.division == 6)
        {
            EXPECT_NEAR (slope.lockedAttack, c.attack, 1e-6);
            EXPECT_NEAR (slope.lockedHold, c.lockedHold, 1e-6);
            EXPECT_NEAR (slope.lockedRelease, c.release, 1e-6);
        }
        EXPECT_NEAR (slope.lockedAttack + slope.lockedRelease + (c.holdMode ? slope.lockedHold : 0.0), cycle, 1e-9);
        EXPECT_DOUBLE_EQ (slope.holdLength, slope.lockedHold * kModRate);
        EXPECT_FALSE (slope.lockDirty);

        // The rise really takes the locked time.
        ds->trigger (1.0f);
        // The rise ends in a different state in each mode. A locked attack of 0.142857 s is 73.1
        // ticks, so the peak is due on the 74th; one tick either way is allowed for rounding.
        EXPECT_NEAR (ticksUntil (*ds, 0, c.holdMode ? DS::holding : DS::atPeak), std::ceil (slope.lockedAttack * kModRate), 1)
            << c.division;
        // Slope 2 (not locked) keeps its free rise of 0.2 s.
        EXPECT_EQ (state (*ds, 1), slope.lockedAttack < 0.2 ? DS::rising : DS::atPeak) << c.division;
    }
}

TEST (DualSlopeModulator, TempoChangesRelockAndFreeTimesReturnWithTheFreeMode)
{
    TempoSyncManager manager;
    auto ds = preparedSlopes();
    ds->setTempoSyncManager (&manager);
    EXPECT_TRUE (manager.hasListener (ds.get()));
    changeParameter (*ds, ids::DSLOPE1_ENV2_SYNC_MODE, 1.0f);
    EXPECT_NEAR (ds->slopes[1].lockedAttack, 0.2 * 0.25 / 0.7, 1e-7);  // division 7: 8 per bar

    // Half the tempo doubles the cycle from 0.25 s to 0.5 s. The transport is stopped, so the new
    // lock depends on the tempo and not on playback.
    manager.updateFromHost (kAudioRate, 512, transportAt (0.0, 60.0, false));
    EXPECT_NEAR (ds->slopes[1].lockedAttack, 0.2 * 0.5 / 0.7, 1e-7);

    changeParameter (*ds, ids::DSLOPE1_ENV2_SYNC_MODE, 0.0f);
    ds->trigger (1.0f);
    EXPECT_EQ (ticksUntil (*ds, 1, DS::atPeak), 103);  // free again: 0.2 s

    ds.reset();
    EXPECT_EQ (manager.getNumListeners(), 0);  // the destructor leaves the manager
}

TEST (DualSlopeModulator, BeatTriggerStartsTheSlopeAndFallsAfterHalfACycle)
{
    TempoSyncManager manager;
    auto ds = preparedSlopes();
    ds->setTempoSyncManager (&manager);
    changeParameter (*ds, ids::DSLOPE1_ENV1_TEMPO_SYNC, 1.0f);  // sync mode 0, division 6
    // 0.1 s is 51.2 ticks, so the slope is at its peak long before the beat's gate closes at tick
    // 128.
    changeParameter (*ds, ids::DSLOPE1_ENV1_ATTACK, 0.1f);
    manager.updateFromHost (kAudioRate, 512, transportAt (0.0));  // playing, on a beat

    tick<4> (*ds, 0);
    EXPECT_EQ (state (*ds, 0), DS::rising);
    EXPECT_EQ (ds->slopes[0].triggerSource, DS::beatTrigger);
    EXPECT_TRUE (ds->slopes[0].beatGateActive);
    EXPECT_EQ (state (*ds, 1), DS::idle);  // slope 2 is not synced

    // Half a beat at 120 BPM is 0.25 s: 128 ticks.
    for (int n = 2; n <= 127; ++n)
        tick<4> (*ds, 0);
    // The tick that started the slope counts as the first, so 127 have run by now and the next one
    // closes the gate.
    EXPECT_EQ (state (*ds, 0), DS::atPeak);
    tick<4> (*ds, 0);
    EXPECT_EQ (state (*ds, 0), DS::falling);
    EXPECT_FALSE (ds->slopes[0].beatGateActive);

    // The same beat does not fire twice; the next one restarts the slope.
    for (int n = 0; n < 50; ++n)
        tick<4> (*ds, 0);
    // Only about 50 of the roughly 254 ticks of fall have passed, so a second firing of the same
    // beat would show as a rise.
    EXPECT_EQ (state (*ds, 0), DS::falling);
    // Position 0.5 lies between two beats and must not start anything; position 1.0 below is the
    // next beat, and it restarts a slope that is still falling.
    manager.updateFromHost (kAudioRate, 512, transportAt (0.5));
    tick<4> (*ds, 0);
    EXPECT_EQ (state (*ds, 0), DS::falling);
    manager.updateFromHost (kAudioRate, 512, transportAt (1.0));
    tick<4> (*ds, 0);
    EXPECT_EQ (state (*ds, 0), DS::rising);
}

TEST (DualSlopeModulator, SumAndProductFollowTheLevels)
{
    auto ds = preparedSlopes();
    changeParameter (*ds, ids::DSLOPE1_ENV2_LEVEL, -1.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV1_LEVEL, 0.5f);
    ds->trigger (1.0f);
    // 60 ticks stay within the rise of 103, so the levels are checked on changing values.
    for (int n = 0; n < 60; ++n)
    {
        const auto out = tick<4> (*ds);
        // Dividing by level 1 gives back the bare shape. At a shape of 0.4 the outputs are 0.2,
        // -0.4, -0.1 and -0.08.
        const auto s = out[0] / 0.5f;  // both slopes run the same shape
        ASSERT_NEAR (out[1], -s, 1e-6f);
        ASSERT_NEAR (out[2], (out[0] + out[1]) * 0.5f, 1e-7f);
        ASSERT_NEAR (out[3], out[0] * out[1], 1e-7f);
        ASSERT_LE (out[3], 0.0f);  // negated by level 2
    }
}

TEST (DualSlopeModulator, QuadratureChainsRiseOneRiseTwoFallOneFallTwo)
{
    auto ds = preparedSlopes();
    changeParameter (*ds, ids::DSLOPE1_QUADRATURE, 1.0f);
    ds->trigger (1.0f);
    EXPECT_EQ (state (*ds, 1), DS::idle);  // only slope 1 starts

    EXPECT_EQ (ticksUntil (*ds, 0, DS::atPeak), 103);
    EXPECT_EQ (state (*ds, 1), DS::rising);  // slope 2 starts when slope 1 has risen
    // The phase number follows the chain: 2 while slope 2 rises, 4 with both up, 5 while slope 2
    // falls, 0 when the chain has ended.
    EXPECT_EQ (ds->quadPhase, 2);

    // Slope 2 took its first step in the tick where slope 1 turned.
    EXPECT_EQ (ticksUntil (*ds, 1, DS::atPeak), 102);
    EXPECT_EQ (ds->quadPhase, 4);
    // Slope 2 reaching its peak allows slope 1 to fall, but the fall also needs the note to end,
    // as the 200 ticks below show.
    EXPECT_TRUE (ds->slopes[0].releaseAllowed);
    for (int n = 0; n < 200; ++n)
        tick<4> (*ds);
    EXPECT_EQ (state (*ds, 0), DS::atPeak);  // the held note keeps slope 1 up

    ds->release (0.0f);
    // The release turns slope 1 at once, without waiting for a tick.
    EXPECT_EQ (state (*ds, 0), DS::falling);
    EXPECT_EQ (state (*ds, 1), DS::atPeak);  // slope 2 waits for slope 1 to fall
    const auto fall1 = ticksUntil (*ds, 0, DS::idle);
    EXPECT_NEAR (fall1, 254, 4);
    EXPECT_EQ (state (*ds, 1), DS::falling);
    EXPECT_EQ (ds->quadPhase, 5);
    EXPECT_NEAR (ticksUntil (*ds, 1, DS::idle), 254, 4);
    EXPECT_EQ (ds->quadPhase, 0);
    for (int n = 0; n < 100; ++n)
        tick<4> (*ds);
    EXPECT_EQ (state (*ds, 0), DS::idle);  // no loop: the chain ends
}

TEST (DualSlopeModulator, QuadratureLoopRepeatsTheChain)
{
    auto ds = preparedSlopes();
    changeParameter (*ds, ids::DSLOPE1_QUADRATURE, 1.0f);
    // The loop switch of slope 2 governs the chain, since slope 2 is the last to fall.
    changeParameter (*ds, ids::DSLOPE1_ENV2_LOOP, 1.0f);
    ds->trigger (1.0f);
    ds->release (0.0f);
    int restarts = 0;
    int previous = state (*ds, 0);
    // 2048 ticks hold two full chains of about 714 and part of a third, so slope 1 restarts near
    // ticks 714 and 1428. The start by the note is not counted, because the previous state is read
    // after it.
    for (int n = 0; n < 4 * 512; ++n)
    {
        tick<4> (*ds);
        restarts += previous == DS::idle && state (*ds, 0) == DS::rising;
        previous = state (*ds, 0);
    }
    // One chain: rise 1 (103), rise 2 (103), fall 1 (~254), fall 2 (~254): about 714 ticks.
    EXPECT_EQ (restarts, 2);
}

TEST (DualSlopeModulator, SwitchingQuadratureSilencesBothSlopes)
{
    // 1.0 switches quadrature on while the slopes run freely; 0.0 switches it off in the middle of
    // a chain.
    for (const float first : { 1.0f, 0.0f })
    {
        auto ds = preparedSlopes();
        if (first == 0.0f)
            changeParameter (*ds, ids::DSLOPE1_QUADRATURE, 1.0f);
        ds->trigger (1.0f);
        for (int n = 0; n < 60; ++n)
            tick<4> (*ds);
        // Makes sure there is sound to silence: without a clear level here the zeros below would
        // prove nothing.
        ASSERT_GT (tick<4> (*ds)[0], 0.1f);
        changeParameter (*ds, ids::DSLOPE1_QUADRATURE, first);
        EXPECT_EQ (tick<4> (*ds), (std::array<float, 4> {}));
        EXPECT_FALSE (ds->gate);
        EXPECT_EQ (state (*ds, 0), DS::idle);
        EXPECT_EQ (state (*ds, 1), DS::idle);

        changeParameter (*ds, ids::DSLOPE1_QUADRATURE, first);  // same state again: no reset
        ds->trigger (1.0f);
        // Repeating the current value while slope 1 runs must leave it alone; a reset would show
        // as idle.
        changeParameter (*ds, ids::DSLOPE1_QUADRATURE, first);
        EXPECT_EQ (state (*ds, 0), DS::rising);
    }
}

TEST (DualSlopeModulator, RetriggersStartFromZeroAndDoNotWaitAtThePeak)
{
    struct Case
    {
        const char* id;
        bool quadrature;
        int expected1, expected2;
    };
    // In quadrature mode slope 2 starts only through the chain, so its own retrigger does nothing
    // and the common one starts slope 1 alone.
    const Case cases[] = {
        { ids::DSLOPE1_ENV1_RETRIG_TRIGGER, false, DS::rising, DS::idle },
        { ids::DSLOPE1_ENV2_RETRIG_TRIGGER, false, DS::idle, DS::rising },
        { ids::DSLOPE1_ENV2_RETRIG_TRIGGER, true, DS::idle, DS::idle },
        { ids::DSLOPE1_RETRIG_ALL_TRIGGER, false, DS::rising, DS::rising },
        { ids::DSLOPE1_RETRIG_ALL_TRIGGER, true, DS::rising, DS::idle },
    };
    for (const auto& c : cases)
    {
        auto ds = preparedSlopes();
        changeParameter (*ds, ids::DSLOPE1_QUADRATURE, c.quadrature ? 1.0f : 0.0f);
        changeParameter (*ds, c.id, 0.2f);  // below the switch point: nothing
        EXPECT_EQ (state (*ds, 0), DS::idle);
        changeParameter (*ds, c.id, 1.0f);
        EXPECT_EQ (state (*ds, 0), c.expected1) << c.id << " " << c.quadrature;
        EXPECT_EQ (state (*ds, 1), c.expected2) << c.id << " " << c.quadrature;

        // A retriggered slope turns at its peak without waiting.
        const auto k = c.expected1 == DS::rising ? 0 : 1;
        // The quadrature case for slope 2 starts nothing, so there is no rise to follow.
        if (c.expected1 != DS::rising && c.expected2 != DS::rising)
            continue;
        const auto first = tick<4> (*ds)[(size_t) k];
        EXPECT_GT (first, 0.0f);
        EXPECT_LT (first, 0.02f);  // from 0
        // One tick is already spent, so 102 more make the usual 103. No release was sent: a slope
        // that waited at its peak would never fall and the count would be -1.
        EXPECT_EQ (ticksUntil (*ds, k, DS::falling), 102) << c.id;
    }
}

TEST (DualSlopeModulator, ModeSwitchWhileRunningRestartsOnlyALoopingSlope)
{
    for (const bool loop : { false, true })
    {
        auto ds = preparedSlopes();
        changeParameter (*ds, ids::DSLOPE1_ENV1_LOOP, loop ? 1.0f : 0.0f);
        ds->trigger (1.0f);
        for (int n = 0; n < 30; ++n)
            tick<4> (*ds);
        changeParameter (*ds, ids::DSLOPE1_ENV1_MODE, 1.0f);
        // The switch sends the slope down and marks a restart whether or not it loops. The loop
        // setting decides only after the slope is idle: the next tick starts it again or drops the
        // mark, even though the note is still held.
        EXPECT_EQ (state (*ds, 0), DS::falling);
        EXPECT_TRUE (ds->slopes[0].pendingRestart);
        ASSERT_GT (ticksUntil (*ds, 0, DS::idle), 0);
        tick<4> (*ds);
        EXPECT_EQ (state (*ds, 0), loop ? DS::rising : DS::idle) << loop;
        EXPECT_FALSE (ds->slopes[0].pendingRestart);
    }
}

TEST (DualSlopeModulator, ParametersAreClampedOrIgnored)
{
    auto ds = preparedSlopes();
    changeParameter (*ds, ids::DSLOPE1_ENV1_ATTACK, 30.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV2_RELEASE, 0.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV1_LEVEL, 2.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV2_CURVE, -3.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV1_BEAT_DIVISION, 40.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV2_BEAT_DIVISION, 11.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV2_SYNC_MODE, 2.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV2_HOLD, 2.0f);
    changeParameter (*ds, ids::DSLOPE1_ENV1_KEYBOARD_ENABLED, 0.0f);
    changeParameter (*ds, "UNRELATED", 1.0f);
    // Times, level and curve outside their range move to the nearest limit, so 30 s becomes 20 s
    // and a release of 0 becomes 1 ms.
    EXPECT_FLOAT_EQ (ds->slopes[0].attack, 20.0f);
    EXPECT_FLOAT_EQ (ds->slopes[1].release, 0.001f);
    EXPECT_FLOAT_EQ (ds->slopes[0].level, 1.0f);
    EXPECT_FLOAT_EQ (ds->slopes[1].curve, -1.0f);
    // Choices are not moved to the nearest limit: division 40 ends as 6 and sync mode 2 as 0,
    // while division 11 is in the list and is kept.
    EXPECT_EQ (ds->slopes[0].beatDivision, 6);
    EXPECT_EQ (ds->slopes[1].beatDivision, 11);
    EXPECT_EQ (ds->slopes[1].syncMode, 0);
    EXPECT_DOUBLE_EQ (ds->slopes[1].holdLength, 1024.0);
    EXPECT_FALSE (ds->slopes[0].keyboardTrigger);
    EXPECT_EQ (DS::parameterIds().size(), 26);

    // With slope 1's keyboard trigger off a note starts only slope 2; with both off nothing.
    ds->trigger (1.0f);
    EXPECT_EQ (state (*ds, 0), DS::idle);
    EXPECT_EQ (state (*ds, 1), DS::rising);
    // A second modulator is needed because the first already has a running slope and an open gate.
    auto quiet = preparedSlopes();
    changeParameter (*quiet, ids::DSLOPE1_ENV1_KEYBOARD_ENABLED, 0.0f);
    changeParameter (*quiet, ids::DSLOPE1_ENV2_KEYBOARD_ENABLED, 0.0f);
    quiet->trigger (1.0f);
    EXPECT_FALSE (quiet->gate);
    EXPECT_EQ (state (*quiet, 1), DS::idle);
}

TEST (DualSlopeModulator, ModulatedAttackAndLevel)
{
    SourceContextRig rig;
    const auto attackSlot = rig.addTarget (ids::DSLOPE1_ENV1_ATTACK, 0.001f, 20.0f);
    const auto levelSlot = rig.addTarget (ids::DSLOPE1_ENV2_LEVEL, -1.0f, 1.0f);
    auto& ds = rig.add (std::make_unique<DS> ("DSLOPE1@0"));
    // The targets are registered before the source is added, and the source must have picked up
    // those same slots, or the connections below would not reach it.
    ASSERT_EQ (ds.slopes[0].attackSlot, attackSlot);
    ASSERT_EQ (ds.slopes[1].levelSlot, levelSlot);
    ds.prepareToPlay (512, kAudioRate);
    // A connection moves the value by its amount times the target's range: 0.01 x 19.999 s here,
    // and -0.25 x 2 for the level below.
    rig.connect (attackSlot, 0.01f, 1.0f);  // 0.2 + 0.19999 s
    rig.connect (levelSlot, -0.25f, 1.0f);  // 1 - 0.5

    ds.trigger (1.0f);
    // 0.39999 s is 204.8 ticks, so the peak is due on tick 205. Slope 2 keeps its free rise and
    // has been on the plateau since about tick 104.
    EXPECT_NEAR (ticksUntil (ds, 0, DS::atPeak), std::ceil ((0.2 + 0.01 * 19.999) * kModRate), 1);
    EXPECT_NEAR (tick<4> (ds)[1], 0.5f * 1.001f, 1e-6f);

    SharedDataObject shared (16);
    ds.sharedData = &shared;
    const float values[] = { 0.1f, 0.2f, 0.3f, 0.4f };
    ds.publishToDisplay (values);
    // The outputs go to four consecutive rows, one for each, starting at dslope1Row.
    for (int j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ (shared.getModulationHistory (SharedDataObject::dslope1Row + j, 0)->latest(), values[j]);
}
