/*
 * Checks a low-frequency oscillator at two levels: its wave function directly, and the running
 * modulator tick by tick at 512 Hz. A tick first advances the phase, wrapped into one cycle, and
 * then forms two outputs, the second offset by an angle, so expected phases are whole multiples of
 * one increment. The tests then vary what sets the speed (rate, modulation, tempo lock) and what
 * restarts the phase (notes, beats, a parameter). A tempo manager informs the oscillators attached
 * to it, and they have to leave it before it is destroyed.
 */
#include <gtest/gtest.h>

#include "SourceTestSupport.h"
#include "common/ParameterIds.h"
#include "modulation/LFOModulator.h"

#include <cmath>

using namespace zyo;

using namespace zyo::test;
namespace ids = zyo::ids;

namespace
{
constexpr double kTwoPi = 2.0 * juce::MathConstants<double>::pi;

std::unique_ptr<LFOModulator> preparedLfo (const juce::String& name = "MLFO1@0")
{
    return preparedSource<LFOModulator> (name);
}

// Phase advance of one tick at rate r.
double increment (double rate)
{
    // At 2 Hz a tick advances 2 x 2 pi / 512, about 0.0245 rad, so a cycle takes 256 ticks.
    return rate * kTwoPi / kModRate;
}
} // namespace

TEST (LFOModulator, ShapeByMorphSymmetryPolarityAndDepth)
{
    struct Case
    {
        float x;  // phase as a fraction of the cycle
        float morph, symmetry;
        bool bipolar;
        float depth;
        float expected;
    };
    const float r2 = 0.70710678f;
    // Morph runs from square (0) over sine (1) to triangle (2) and mixes neighbours in between.
    // Symmetry is the part of the cycle given to the wave's first half: with 0.25, x = 0.125 is
    // halfway through that part and reads the wave at 0.25, the sine's peak. Unipolar maps the
    // wave to (w + 1) / 2 before depth multiplies it, so depth -1 gives -1 to 0.
    const Case cases[] = {
        { 0.25f, 1.0f, 0.5f, true, 1.0f, 1.0f },             // sine peak
        { 0.125f, 1.0f, 0.5f, true, 1.0f, r2 },
        { 0.75f, 1.0f, 0.5f, true, 1.0f, -1.0f },
        { 0.1f, 0.0f, 0.5f, true, 1.0f, 1.0f },              // square: first half +1
        { 0.6f, 0.0f, 0.5f, true, 1.0f, -1.0f },             // second half -1
        { 0.0f, 2.0f, 0.5f, true, 1.0f, -1.0f },             // triangle
        { 0.25f, 2.0f, 0.5f, true, 1.0f, 0.0f },
        { 0.5f, 2.0f, 0.5f, true, 1.0f, 1.0f },
        { 0.75f, 2.0f, 0.5f, true, 1.0f, 0.0f },
        { 0.125f, 0.5f, 0.5f, true, 1.0f, 0.5f * r2 + 0.5f },    // square-sine crossfade
        { 0.125f, 1.5f, 0.5f, true, 1.0f, 0.5f * r2 - 0.25f },   // sine-triangle crossfade
        { 0.2f, 0.0f, 0.25f, true, 1.0f, 1.0f },             // symmetry 0.25: first half in the first quarter
        { 0.3f, 0.0f, 0.25f, true, 1.0f, -1.0f },
        { 0.125f, 1.0f, 0.25f, true, 1.0f, 1.0f },           // sine peak moved to 1/8
        { 0.625f, 1.0f, 0.25f, true, 1.0f, -1.0f },          // trough at 0.25 + 0.75 / 2
        { 0.25f, 1.0f, 0.5f, false, 1.0f, 1.0f },            // unipolar
        { 0.75f, 1.0f, 0.5f, false, 1.0f, 0.0f },
        { 0.0f, 1.0f, 0.5f, false, 1.0f, 0.5f },
        { 0.25f, 1.0f, 0.5f, false, -1.0f, -1.0f },          // negative depth inverts
        { 0.25f, 1.0f, 0.5f, true, 0.5f, 0.5f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (LFOModulator::shape (c.x * LFOModulator::kTwoPi, c.morph, c.symmetry, 0.0f, 0.0f, c.bipolar, c.depth),
                     c.expected, 1e-5f)
            << "x " << c.x << " morph " << c.morph << " symmetry " << c.symmetry << " bipolar " << c.bipolar;

    // Spices scale the wave by (1 - k) + spice x k.
    EXPECT_NEAR (LFOModulator::shape (0.25f * LFOModulator::kTwoPi, 1.0f, 0.5f, 1.0f, 0.3f, true, 1.0f), 0.3f, 1e-6f);
    // With k = 0.5 and a spice of -1 the factor is 0.5 - 0.5 = 0, which silences even the peak.
    EXPECT_NEAR (LFOModulator::shape (0.25f * LFOModulator::kTwoPi, 1.0f, 0.5f, 0.5f, -1.0f, true, 1.0f), 0.0f, 1e-6f);
}

TEST (LFOModulator, DefaultsGiveASineAndItsQuarterCycleLater)
{
    for (const auto phi : { 90.0f, -90.0f, 180.0f, 0.0f })
    {
        auto lfo = preparedLfo();
        changeParameter (*lfo, ids::LFO1_OUTPUT_2_PHI, phi);
        for (int n = 1; n <= 700; ++n)  // a bit more than two cycles at 2 Hz
        {
            const auto out = tick<2> (*lfo);
            // The phase moves before the output is formed, so tick n shows n steps and the first
            // tick is already past 0.
            const auto p = std::fmod (n * increment (2.0), kTwoPi);
            ASSERT_NEAR (out[0], std::sin (p), 2e-4) << n;
            ASSERT_NEAR (out[1], std::sin (p + phi * kTwoPi / 360.0), 2e-4) << "phi " << phi << " tick " << n;
        }
    }
}

TEST (LFOModulator, PhaseStaysInOneCycleForAnyIncrement)
{
    // Rates far outside the parameter range still keep the phase in [0, 2 pi): the wrap uses
    // floor, so an increment of several cycles (or a negative one) cannot run away.
    for (const auto rate : { 700.0f, 5000.0f, -3.0f, -900.0f, 1.0e6f })
    {
        auto lfo = preparedLfo();
        changeParameter (*lfo, ids::LFO1_RATE, rate);
        double expected = 0.0;
        for (int n = 1; n <= 300; ++n)
        {
            const auto out = tick<2> (*lfo);
            // The upper end is excluded, so the same point of the wave never has two phase values.
            ASSERT_GE (lfo->phase, 0.0f) << rate;
            ASSERT_LT (lfo->phase, LFOModulator::kTwoPi) << rate;
            ASSERT_LE (std::abs (out[0]), 1.0f);
            ASSERT_LE (std::abs (out[1]), 1.0f);

            // 700 Hz is already 1.37 cycles per tick. At 1.0e6 Hz one step is about 12272 rad,
            // where neighbouring floats lie about 0.001 apart, so rounding soon hides the true
            // phase and only the range is checked.
            if (std::abs (rate) < 1000.0f)
            {
                // Tracks the true phase (single-precision steps, so a loose tolerance).
                expected = std::fmod (expected + (double) (float) increment (rate), kTwoPi);
                // fmod keeps the sign of its first argument, so negative rates need one cycle
                // added to land in the same range.
                if (expected < 0.0)
                    expected += kTwoPi;
                // Takes the shorter way round the circle: 0.001 and 2 pi - 0.001 count as 0.002
                // apart and not as almost a full cycle.
                const auto diff = std::remainder ((double) lfo->phase - expected, kTwoPi);
                ASSERT_NEAR (diff, 0.0, 2e-3) << "rate " << rate << " tick " << n;
            }
        }
    }
    EXPECT_FLOAT_EQ (LFOModulator::wrapPhase (3.0f * LFOModulator::kTwoPi + 1.0f), 1.0f);
    EXPECT_NEAR (LFOModulator::wrapPhase (-0.5f), LFOModulator::kTwoPi - 0.5f, 1e-6f);
    // Infinity has no place in a cycle, and subtracting its floor would give NaN, which would stay
    // in the phase from then on.
    EXPECT_EQ (LFOModulator::wrapPhase (std::numeric_limits<float>::infinity()), 0.0f);
}

TEST (LFOModulator, SpicesSilenceTheFirstCycleThenScaleEachCycleByAFreshDraw)
{
    // A second generator with the modulator's seed, used at the end to repeat its draws.
    juce::Random reference (1234);

    auto lfo = preparedLfo();
    lfo->setRandomSeed (1234);
    changeParameter (*lfo, ids::LFO1_SPICES, 1.0f);
    const auto ticksPerCycle = (int) (kModRate / 2.0);  // 256 at 2 Hz

    // With spices at 1 the factor is the spice itself, which is 0 until the first draw. The loop
    // stops after tick 254, so rounding cannot bring the wrap at about tick 256 into it.
    for (int n = 1; n < ticksPerCycle - 1; ++n)
        ASSERT_NEAR (tick<2> (*lfo)[0], 0.0f, 1e-6f) << n;

    // Output 2 (90 degrees ahead) wraps first and draws first, then output 1.
    float spice1 = 0.0f;
    bool drawn = false;
    // Ticks 255 to 509 contain the first wrap of output 1 and end before its second, so the spice
    // read at the wrap holds for the rest of the loop.
    for (int n = ticksPerCycle - 1; n < 2 * ticksPerCycle - 2; ++n)
    {
        const auto before = lfo->phase;
        const auto out = tick<2> (*lfo);
        // A phase lower than before the tick means a wrap. The draw happens in that same tick, so
        // the new spice can be read and already scales this output.
        if (! drawn && lfo->phase < before)
        {
            drawn = true;
            spice1 = lfo->spice1;
        }
        if (drawn)
        {
            ASSERT_NEAR (out[0], std::sin (lfo->phase) * spice1, 1e-5f);
        }
    }
    ASSERT_TRUE (drawn);
    EXPECT_GE (spice1, -1.0f);
    EXPECT_LT (spice1, 1.0f);

    // The draws come from the modulator's generator in the order spice 2, then spice 1.
    const auto firstDraw = reference.nextFloat() * 2.0f - 1.0f;
    // nextFloat lies in [0, 1), so the draw lies in [-1, 1). Output 2 wraps near tick 192 and
    // takes the first one; output 1 takes this second one near tick 256.
    const auto secondDraw = reference.nextFloat() * 2.0f - 1.0f;
    EXPECT_FLOAT_EQ (spice1, secondDraw);
    EXPECT_NE (firstDraw, secondDraw);
}

TEST (LFOModulator, ModulatedRateAndTempoLock)
{
    SourceContextRig rig;
    const auto rateSlot = rig.addTarget (ids::LFO1_RATE, 0.01f, 20.0f);
    rig.addTarget (ids::LFO1_DEPTH, -1.0f, 1.0f);
    auto& lfo = rig.add (std::make_unique<LFOModulator> ("MLFO1@0"));
    // The target was registered before the LFO was added; the LFO must hold the same slot for the
    // connection below to reach it.
    ASSERT_EQ (lfo.rateSlot, rateSlot);
    lfo.prepareToPlay (512, kAudioRate);
    rig.connect (rateSlot, 0.1f, 1.0f);  // +0.1 of the range: 2 + 1.999 Hz

    tick<2> (lfo);
    // 0.1 x 19.99 adds 1.999 Hz to the default of 2 Hz, and one tick from phase 0 shows the sum
    // directly.
    EXPECT_NEAR (lfo.phase, increment (2.0 + 0.1 * 19.99), 1e-5);

    // Locked at 120 BPM, division 6: exactly 2 Hz whatever the rate and its modulation.
    TempoSyncManager manager;
    lfo.setTempoSyncManager (&manager);
    changeParameter (lfo, ids::LFO1_RATE, 7.0f);
    changeParameter (lfo, ids::LFO1_SYNC_MODE, 1.0f);
    changeParameter (lfo, ids::LFO1_TEMPO_SYNC, 1.0f);
    EXPECT_FLOAT_EQ (lfo.syncedRate, 2.0f);
    const auto before = lfo.phase;
    tick<2> (lfo);
    EXPECT_NEAR (lfo.phase - before, increment (2.0), 1e-5);

    // A tempo change reaches it through the manager's notification.
    manager.updateFromHost (kAudioRate, 512, transportAt (0.0, 90.0, false));
    // The locked rate is BPM x cycles per bar / 240: 90 x 4 / 240 = 1.5 Hz. Division 28 below has
    // 224 cycles per bar and gives 84 Hz.
    EXPECT_FLOAT_EQ (lfo.syncedRate, 1.5f);
    changeParameter (lfo, ids::LFO1_BEAT_DIVISION, 28.0f);
    EXPECT_FLOAT_EQ (lfo.syncedRate, 90.0f * 224.0f / 240.0f);
    changeParameter (lfo, ids::LFO1_BEAT_DIVISION, 36.0f);  // outside the list: division 6
    EXPECT_EQ (lfo.beatDivision, 6);

    // Without a manager the locked rate is 0 and the LFO stands still.
    lfo.setTempoSyncManager (nullptr);
    // Passing null also takes the LFO off the old manager. Here that matters, because the manager
    // is declared after the rig and is destroyed while the LFO still exists.
    EXPECT_EQ (manager.getNumListeners(), 0);
    EXPECT_FLOAT_EQ (lfo.syncedRate, 0.0f);
    const auto still = lfo.phase;
    tick<2> (lfo);
    EXPECT_FLOAT_EQ (lfo.phase, still);
}

TEST (LFOModulator, NoteTriggerDependsOnKeyboardTriggerAndSyncMode)
{
    TempoSyncManager manager;
    struct Case
    {
        bool keyboard, tempoSync;
        int syncMode;
        bool restarts;
    };
    // A note restarts the phase only with the keyboard trigger on, and not while tempo sync runs
    // in mode 0, where the beats do the restarting.
    const Case cases[] = { { false, false, 0, false }, { true, false, 0, true }, { true, true, 0, false },
                           { true, true, 1, true }, { true, true, 2, true }, { false, true, 2, false } };
    for (const auto& c : cases)
    {
        auto lfo = preparedLfo();
        lfo->setTempoSyncManager (&manager);
        changeParameter (*lfo, ids::LFO1_KEYBOARD_ENABLED, c.keyboard ? 1.0f : 0.0f);
        changeParameter (*lfo, ids::LFO1_SYNC_MODE, (float) c.syncMode);
        changeParameter (*lfo, ids::LFO1_TEMPO_SYNC, c.tempoSync ? 1.0f : 0.0f);
        changeParameter (*lfo, ids::LFO1_RATE, 1.0f);
        // Ten ticks move the phase away from 0, so that a restart can be told from no restart.
        for (int n = 0; n < 10; ++n)
            tick<2> (*lfo);
        const auto before = lfo->phase;
        lfo->trigger (1.0f);
        lfo->release (0.0f);  // does nothing
        // An exact 0 right after the note means a restart. The second condition covers an LFO that
        // had not moved before the note.
        EXPECT_EQ (lfo->phase == 0.0f, c.restarts || before == 0.0f)
            << c.keyboard << c.tempoSync << c.syncMode;
    }
    manager.updateFromHost (kAudioRate, 512, transportAt (0.0));  // no listener left dangling
    EXPECT_EQ (manager.getNumListeners(), 0);
}

TEST (LFOModulator, BeatTriggerRestartsAtEachDivisionCycle)
{
    TempoSyncManager manager;
    auto lfo = preparedLfo();
    lfo->setTempoSyncManager (&manager);
    changeParameter (*lfo, ids::LFO1_TEMPO_SYNC, 1.0f);  // sync mode 0, division 6: every beat
    changeParameter (*lfo, ids::LFO1_RATE, 1.0f);

    manager.updateFromHost (kAudioRate, 512, transportAt (0.5));  // mid-beat: no sync point
    for (int n = 1; n <= 20; ++n)
    {
        tick<2> (*lfo, n);
        // Twenty ticks in a row add up without a jump back, so a position between beats restarts
        // nothing.
        ASSERT_NEAR (lfo->phase, n * increment (1.0), 1e-4);
    }

    manager.updateFromHost (kAudioRate, 512, transportAt (1.0));  // the next beat
    tick<2> (*lfo, 0);
    EXPECT_NEAR (lfo->phase, increment (1.0), 1e-6);  // restarted, then one step
    tick<2> (*lfo, 1);
    // The manager still reports the same beat; a second restart would leave the phase at one step
    // instead of two.
    EXPECT_NEAR (lfo->phase, 2.0 * increment (1.0), 1e-6);  // once per cycle

    // A stopped transport never restarts it.
    manager.updateFromHost (kAudioRate, 512, transportAt (2.0, 120.0, false));
    const auto before = lfo->phase;
    // Position 2.0 is a beat too, so only the stopped transport keeps the phase running on.
    tick<2> (*lfo, 0);
    EXPECT_NEAR (lfo->phase, before + increment (1.0), 1e-6);
}

TEST (LFOModulator, ParameterIdsMatchLongestFirstForBothPrefixes)
{
    struct Case
    {
        const char* id;
        float value;
        // A pointer to the member that the id has to set, which lets one loop check different
        // fields.
        float LFOModulator::*field;
        float expected;
    };
    // DEPTH_2 begins with DEPTH, so testing the shorter name first would send its value to the
    // wrong field. Ids of both LFOs are given to one named MLFO2, which must accept either prefix.
    // Bipolar is stored as 0 or 1, so 0.4 becomes 0 and 0.6 becomes 1.
    const Case cases[] = {
        { ids::LFO1_DEPTH_2, -0.5f, &LFOModulator::depth2, -0.5f },
        { ids::LFO2_DEPTH_2, 0.25f, &LFOModulator::depth2, 0.25f },
        { ids::LFO1_DEPTH, 0.75f, &LFOModulator::depth, 0.75f },
        { ids::LFO2_MORPH, 1.5f, &LFOModulator::morph, 1.5f },
        { ids::LFO1_SYMMETRY, 0.3f, &LFOModulator::symmetry, 0.3f },
        { ids::LFO1_SPICES, 0.4f, &LFOModulator::spices, 0.4f },
        { ids::LFO1_BIPOLAR, 0.4f, &LFOModulator::bipolar, 0.0f },
        { ids::LFO1_BIPOLAR, 0.6f, &LFOModulator::bipolar, 1.0f },
        { ids::LFO2_OUTPUT_2_PHI, -45.0f, &LFOModulator::output2Phase, -45.0f },
        { ids::LFO2_RATE, 9.0f, &LFOModulator::rate, 9.0f },
    };
    for (const auto& c : cases)
    {
        LFOModulator lfo ("MLFO2@1");
        changeParameter (lfo, c.id, c.value);
        EXPECT_FLOAT_EQ (lfo.*(c.field), c.expected) << c.id;
        if (juce::String (c.id).contains ("DEPTH_2"))
        {
            EXPECT_FLOAT_EQ (lfo.depth, 1.0f) << "depth untouched by " << c.id;
        }
    }

    LFOModulator lfo ("MLFO2@1");
    changeParameter (lfo, "UNRELATED", 3.0f);
    // An unknown id must not change anything; the rate still has its default.
    EXPECT_FLOAT_EQ (lfo.rate, 2.0f);
    EXPECT_TRUE (lfo.isSecondLfo());
    EXPECT_EQ (LFOModulator::parameterIdsFor (true).size(), 13);
    EXPECT_TRUE (LFOModulator::parameterIdsFor (false).contains (ids::LFO1_RETRIG_TRIGGER));

    // The retrigger parameter restarts the phase.
    lfo.prepareToPlay (512, kAudioRate);
    tick<2> (lfo);
    ASSERT_GT (lfo.phase, 0.0f);
    changeParameter (lfo, ids::LFO2_RETRIG_TRIGGER, 1.0f);
    // The change itself resets the phase, with no tick needed, so the value is exactly 0.
    EXPECT_EQ (lfo.phase, 0.0f);
}

TEST (LFOModulator, PublishesIntoItsOwnLfoRings)
{
    SharedDataObject shared (16);
    LFOModulator second ("MLFO2@3");
    second.sharedData = &shared;
    second.voiceIndex = 3;
    const float values[] = { 0.25f, -0.5f };
    second.publishToDisplay (values);
    // The row selects the LFO and its output, and the second index is the voice, so voice 3 writes
    // to ring 3 of two neighbouring rows.
    EXPECT_FLOAT_EQ (shared.getModulationHistory (SharedDataObject::mlfo2Row, 3)->latest(), 0.25f);
    EXPECT_FLOAT_EQ (shared.getModulationHistory (SharedDataObject::mlfo2Row + 1, 3)->latest(), -0.5f);
    // A write index still at 0 shows that nothing was written to the first LFO's ring for the same
    // voice.
    EXPECT_EQ (shared.getModulationHistory (SharedDataObject::mlfo1Row, 3)->getWriteIndex(), 0);

    LFOModulator unregistered ("MLFO1@0");
    unregistered.sharedData = &shared;  // voice index -1: publishes nothing
    unregistered.publishToDisplay (values);
    EXPECT_EQ (shared.getModulationHistory (SharedDataObject::mlfo1Row, 0)->getWriteIndex(), 0);
}
