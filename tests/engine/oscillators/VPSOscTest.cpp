/*
 * Checks an oscillator that sums seven lanes into a stereo block, by setting parameters, starting
 * notes, rendering, and comparing samples or lane state with expected values. Apart from two tests
 * that hold a bare oscillator, they go through Rig, which prepares the oscillator in its
 * constructor and collects everything rendered. Each table row builds a fresh oscillator, so no
 * phase, gain or filter state carries over between cases. Within a test the order matters:
 * parameters go in first, then the note, then the render, and the getters are read last.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "engine/oscillators/VPSOsc.h"

#include <cmath>

using namespace zyo;

using zyo::VPSOsc;
namespace ids = zyo::ids;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Holds one prepared oscillator, the block it renders into, and the full output so far. Repeated
// render calls append to left and right, so sample indices count from the construction of the rig,
// not from the latest call.
struct Rig
{
    explicit Rig (double rate = 48000.0, int blockSize = 256) : buffer (2, blockSize)
    {
        osc.prepare ({ rate, (juce::uint32) blockSize, 2 });
    }

    void set (const char* id, float value) { osc.parameterChanged (id, value); }

    // Renders numSamples into left/right history.
    void render (int numSamples, bool bypassed = false)
    {
        // Long renders are cut into blocks no larger than the size given to prepare. With the
        // default 256, a request for 480 samples runs as 256 and then 224. Zero or a negative
        // count renders nothing.
        while (numSamples > 0)
        {
            const int n = std::min (numSamples, buffer.getNumSamples());
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) n);
            // The block starts at a value far outside the expected output, so a sample that
            // process leaves unwritten shows up. The bypass test would read 123 instead of 0, and
            // the limit of 4 in the extremes test would be broken.
            block.fill (123.0f);
            juce::dsp::ProcessContextReplacing<float> context (block);
            context.isBypassed = bypassed;
            osc.process (context);
            for (int i = 0; i < n; ++i)
            {
                left.push_back (buffer.getSample (0, i));
                right.push_back (buffer.getSample (1, i));
            }
            numSamples -= n;
        }
    }

    VPSOsc osc;
    juce::AudioBuffer<float> buffer;
    std::vector<float> left, right;
};

float sumOf (const zyo::VPSLaneBank::Lanes& lanes)
{
    float s = 0.0f;
    for (float v : lanes)
        s += v;
    return s;
}
} // namespace

// Destinations are looked up here with no modulation context supplied. The lookup must cope with
// that and leave -1, the unset value, in every slot of both the oscillator and its Lissajous part.
TEST (VPSOsc, WithoutContextEveryDestinationIsUnset)
{
    VPSOsc osc;
    osc.updateModulationIndices();
    osc.getLissajous().updateModulationIndices();
    for (int p = 0; p < VPSOsc::numModulatable; ++p)
        EXPECT_EQ (osc.getDestination (p), -1);
    for (int p = 0; p < zyo::LissajouOsc::numModulatable; ++p)
        EXPECT_EQ (osc.getLissajous().getDestination (p), -1);
}

TEST (VPSOsc, PitchFollowsTheNoteAroundA440)
{
    struct Case { int note; float fraction, tuning, expected; };
    // Expected values follow tuning * 2^((note + fraction - 69) / 12). Note 93 is 24 semitones
    // above 69, so 2000 Hz becomes 2000 * 4 = 8000 Hz, and half a semitone above 440 Hz gives
    // 452.893 Hz. The tuning is thus the frequency of note 69, whatever its value.
    const Case cases[] = { { 69, 0.0f, 440.0f, 440.0f }, { 81, 0.0f, 440.0f, 880.0f }, { 57, 0.0f, 440.0f, 220.0f },
                           { 69, 0.5f, 440.0f, 452.893f }, { 69, 0.0f, 25.0f, 25.0f }, { 93, 0.0f, 2000.0f, 8000.0f } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (ids::VPS_FREQ, c.tuning);
        // One sample is processed between the tuning change and the note, so the oscillator has
        // run with the new tuning before its frequency is read.
        rig.render (1);
        rig.osc.setNote (c.note, c.fraction);
        // The tolerance is relative: 0.044 Hz at 440 Hz, but 0.8 Hz at 8000 Hz.
        EXPECT_NEAR (rig.osc.getFrequencyHz(), c.expected, c.expected * 1.0e-4f) << c.note;
    }
}

TEST (VPSOsc, NoSpreadAfterResetIsOneCosineTimesTheSummedGains)
{
    Rig rig (48000.0);
    rig.set (ids::VPS_AA_ENABLED_, 0.0f);
    // Mode 1 zeroes the phases at note start, which the closed-form cosine below depends on.
    rig.set (ids::VPS_RETRIG_MODE_, 1.0f);
    rig.osc.setNote (69, 0.0f);
    rig.osc.noteOn (69, 1.0f, 0.0f);
    rig.render (480);
    // The output is the lane sum divided by the seven lanes. Here that is (6 * 0.044372 + 0.99785)
    // / 7, about 0.1806, which is the peak of the cosine.
    const float gains = sumOf (rig.osc.getLanes().getLeftGains()) / 7.0f;
    EXPECT_NEAR (gains, (6.0f * 0.044372f + 0.99785f) / 7.0f, 1.0e-6f);
    for (int n = 0; n < 480; ++n)
    {
        // The phase advances before the sample is computed, so sample 0 already sits at 440 /
        // 48000 = 0.00917 of a cycle, hence n + 1. The 480 samples span 4.4 cycles, so wrapping is
        // covered too.
        const double phase = std::fmod ((n + 1) * 440.0 / 48000.0, 1.0);
        ASSERT_NEAR (rig.left[(size_t) n], std::cos (kTwoPi * phase) * gains, 2.0e-3) << n;
        ASSERT_FLOAT_EQ (rig.left[(size_t) n], rig.right[(size_t) n]);
    }
}

TEST (VPSOsc, MixAndSizeSetTheLaneGains)
{
    struct Case { float mix, size; };
    const Case cases[] = { { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 0.0f }, { 0.3f, 0.7f }, { 1.0f, 1.0f } };
    for (const auto& c : cases)
    {
        // A preset or a host state sets them before audio starts; an edit while it runs.
        for (const bool beforePrepare : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "mix " << c.mix << ", size " << c.size
                                             << (beforePrepare ? ", set before prepare" : ""));
            VPSOsc osc;
            if (beforePrepare)
            {
                osc.parameterChanged (ids::VPS_MIX_, c.mix);
                osc.parameterChanged (ids::VPS_SIZE_, c.size);
            }
            osc.prepare ({ 48000.0, 256, 2 });
            if (! beforePrepare)
            {
                osc.parameterChanged (ids::VPS_MIX_, c.mix);
                osc.parameterChanged (ids::VPS_SIZE_, c.size);
            }

            juce::AudioBuffer<float> buffer (2, 64);
            juce::dsp::AudioBlock<float> block (buffer);
            // One block of 64 samples must be enough for the gains to reach their targets. A glide
            // lasting longer than that would fail the comparison.
            osc.process (juce::dsp::ProcessContextReplacing<float> (block));

            zyo::VPSLaneBank::Lanes left, right;
            // The expected gains come from the lane bank's own function, so this test proves that
            // mix and size reach the lanes in either order of calls, not that the gain formula is
            // right.
            zyo::VPSLaneBank::gainsFor (c.mix, c.size, left, right);
            for (size_t k = 0; k < 7; ++k)
            {
                EXPECT_FLOAT_EQ (osc.getLanes().getLeftGains()[k], left[k]);
                EXPECT_FLOAT_EQ (osc.getLanes().getRightGains()[k], right[k]);
            }
        }
    }
}

TEST (VPSOsc, SubModeParameterSetsLaneOctaves)
{
    struct Case { float mode; float outer, inner; };
    // A multiplier of 0.5 puts a lane one octave down and 0.25 two octaves down. Mode 12 must give
    // the same multipliers as mode 0, and the centre lane, index 3, stays at 1 in every case.
    const Case cases[] = { { 0.0f, 1.0f, 1.0f }, { 3.0f, 0.5f, 0.5f }, { 8.0f, 0.25f, 0.25f }, { 12.0f, 1.0f, 1.0f } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (ids::VPS_SUB_MODE_, c.mode);
        rig.render (4);
        const auto& m = rig.osc.getLanes().getMultipliers();
        EXPECT_FLOAT_EQ (m[0], c.outer) << c.mode;
        EXPECT_FLOAT_EQ (m[6], c.outer);
        EXPECT_FLOAT_EQ (m[1], c.inner);
        EXPECT_FLOAT_EQ (m[5], c.inner);
        EXPECT_FLOAT_EQ (m[3], 1.0f);
    }
}

TEST (VPSOsc, DcBlockerOnlyWithAntiAliasing)
{
    // d = 0.5, v = 1: one cycle in the first half, the held peak in the second: a mean of half the
    // summed gains, which the 5 Hz blocker removes only with anti-aliasing on.
    struct Case { bool aa; float expectedMeanFraction; };
    const Case cases[] = { { false, 0.5f }, { true, 0.0f } };
    for (const auto& c : cases)
    {
        Rig rig (48000.0);
        rig.set (ids::VPS_AA_ENABLED_, c.aa ? 1.0f : 0.0f);
        rig.set (ids::VPS_V_VALUE_, 1.0f);
        rig.set (ids::VPS_RETRIG_MODE_, 1.0f);
        rig.osc.noteOn (69, 1.0f, 0.0f);
        // Two seconds are rendered and only the second one is averaged, which leaves the 5 Hz
        // blocker a full second to settle. With the blocker off, the mean to find is half the
        // summed gains.
        rig.render (96000);
        const float gains = sumOf (rig.osc.getLanes().getLeftGains()) / 7.0f;
        // Mean over the last 48000 samples (440 whole cycles).
        double mean = 0.0;
        for (size_t n = 48000; n < 96000; ++n)
            mean += rig.left[n];
        mean /= 48000.0;
        EXPECT_NEAR (mean, c.expectedMeanFraction * gains, 0.01) << c.aa;
    }
}

TEST (VPSOsc, BypassedBlockIsSilentButPhasesMove)
{
    Rig rig;
    rig.set (ids::VPS_RETRIG_MODE_, 1.0f);
    rig.osc.noteOn (69, 1.0f, 0.0f);
    rig.render (100, true);
    for (float v : rig.left)
        ASSERT_EQ (v, 0.0f);
    for (float v : rig.right)
        ASSERT_EQ (v, 0.0f);
    // A hundred samples at 440 Hz reach phase 0.9167, still short of a whole cycle, so the
    // expected value needs no wrapping. A longer render would need it from sample 110 on.
    EXPECT_NEAR (rig.osc.getLanes().getPhase (3), 100.0f * 440.0f / 48000.0f, 1.0e-4f);
}

TEST (VPSOsc, RetriggerModesOnNoteStart)
{
    struct Case { float mode; int expectation; }; // 0 unchanged, 1 zero, 2 random
    const Case cases[] = { { 0.0f, 0 }, { 1.0f, 1 }, { 2.0f, 2 }, { 7.0f, 0 } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (ids::VPS_SPREAD_, 1.0f);
        // Rendering first with spread moves the lanes away from their starting phases, so an
        // untouched phase can be told from a zeroed one.
        rig.render (37);
        std::array<float, 7> before {};
        for (int k = 0; k < 7; ++k)
            before[(size_t) k] = rig.osc.getLanes().getPhase (k);
        rig.set (ids::VPS_RETRIG_MODE_, c.mode);
        // Nothing is rendered between the snapshot and the checks, so a phase can change only
        // through the note start, and exact comparison is valid.
        rig.osc.noteOn (60, 1.0f, 0.0f);
        int distinct = 0;
        for (int k = 0; k < 7; ++k)
        {
            const float p = rig.osc.getLanes().getPhase (k);
            if (c.expectation == 0)
            {
                EXPECT_EQ (p, before[(size_t) k]);
            }
            else if (c.expectation == 1)
            {
                EXPECT_EQ (p, 0.0f);
            }
            else
            {
                EXPECT_GE (p, 0.0f);
                EXPECT_LT (p, 1.0f);
                distinct += p != before[(size_t) k] ? 1 : 0;
            }
        }
        if (c.expectation == 2)
        {
            // One of the seven random phases may happen to equal its old value without failing the
            // test.
            EXPECT_GE (distinct, 6);
        }
    }
}

TEST (VPSOsc, LissajousMovesTheInflectionPoint)
{
    auto renderWith = [] (float modD, float modV) {
        Rig rig;
        // Every run starts its note from phase zero, so a difference between two runs comes from
        // the modulation amounts alone.
        rig.set (ids::VPS_RETRIG_MODE_, 1.0f);
        rig.set (ids::LISSAJOU_LFO_, 0.0f);
        rig.osc.getLissajous().parameterChanged (ids::LISSAJOU_LFO_, 0.0f);
        rig.osc.getLissajous().parameterChanged (ids::LISSAJOU_FREQ_, 3.0f);
        rig.set (ids::VPS_MOD_D_, modD);
        rig.set (ids::VPS_MOD_V_, modV);
        rig.osc.noteOn (69, 1.0f, 0.0f);
        rig.render (4800);
        return rig.left;
    };
    const auto still = renderWith (0.0f, 0.0f);
    const auto movedD = renderWith (1.0f, 0.0f);
    const auto movedV = renderWith (0.0f, 1.0f);
    double diffD = 0.0, diffV = 0.0;
    for (size_t n = 0; n < still.size(); ++n)
    {
        diffD = std::max (diffD, (double) std::abs (still[n] - movedD[n]));
        diffV = std::max (diffV, (double) std::abs (still[n] - movedV[n]));
    }
    EXPECT_GT (diffD, 0.05);
    EXPECT_GT (diffV, 0.05);
}

TEST (VPSOsc, MonitoredOscillatorFeedsAndClearsTheLissajousDisplay)
{
    // Declared before the rig so that it is destroyed after it, because the oscillator is handed
    // its address.
    zyo::LissajouOsc::DisplayBuffer ring (64);
    Rig rig;
    rig.osc.getLissajous().setDisplayRing (&ring);
    rig.osc.getLissajous().parameterChanged (ids::LISSAJOU_LFO_, 0.0f);
    rig.render (10);
    EXPECT_EQ (ring.getWriteIndex(), 0); // not monitored yet

    rig.osc.setMonitored (true);
    EXPECT_TRUE (rig.osc.isMonitored());
    rig.render (10);
    // Each rendered sample pushes one record while monitored, so ten samples move the index from 0
    // to 10 and the newest record is at 9.
    EXPECT_EQ (ring.getWriteIndex(), 10);
    EXPECT_EQ (ring[9][2], 1.0f);

    rig.osc.clearDisplayBuffer();
    // Clearing blanks the records but keeps the write position.
    EXPECT_EQ (ring.getWriteIndex(), 10);
    for (int i = 0; i < ring.size(); ++i)
        EXPECT_EQ (ring[i], (zyo::LissajouOsc::DisplayRecord {})) << i;

    rig.osc.setMonitored (false);
    // Since the index stayed at 10, this record lands in slot 10, where the last check looks for
    // it after a clear that must do nothing.
    ring.push ({ 1.0f, 1.0f, 1.0f, 1.0f });
    rig.osc.clearDisplayBuffer(); // not displaying: leaves the ring alone
    EXPECT_EQ (ring[10][0], 1.0f);
}

TEST (VPSOsc, ExtremesAtEveryRateStayFinite)
{
    struct Setting { const char* id; float value; };
    // The first two lists combine extreme settings, the third goes far outside them with negative
    // and huge values, and the last sends NaN. All four run at each of the four rates.
    const std::vector<std::vector<Setting>> settings = {
        { { ids::VPS_FREQ, 2000.0f }, { ids::VPS_SPREAD_, 1.0f }, { ids::VPS_V_VALUE_, 10.0f }, { ids::VPS_D_VALUE_, 0.0f },
          { ids::VPS_MOD_D_, 1.0f }, { ids::VPS_MOD_V_, 1.0f }, { ids::VPS_SUB_MODE_, 8.0f } },
        { { ids::VPS_FREQ, 25.0f }, { ids::VPS_D_VALUE_, 1.0f }, { ids::VPS_V_VALUE_, 0.0f }, { ids::VPS_MIX_, 1.0f },
          { ids::VPS_SIZE_, 1.0f }, { ids::VPS_AA_ENABLED_, 0.0f } },
        { { ids::VPS_FREQ, -500.0f }, { ids::VPS_SPREAD_, 7.0f }, { ids::VPS_D_VALUE_, -3.0f }, { ids::VPS_V_VALUE_, 1.0e6f },
          { ids::VPS_SUB_MODE_, -4.0f } },
        { { ids::VPS_D_VALUE_, std::nanf ("") }, { ids::VPS_V_VALUE_, std::nanf ("") }, { ids::VPS_SUB_MODE_, std::nanf ("") } },
    };
    const double rates[] = { 22050.0, 44100.0, 96000.0, 192000.0 };
    for (double rate : rates)
        for (const auto& list : settings)
        {
            Rig rig (rate, 512);
            rig.osc.getLissajous().parameterChanged (ids::LISSAJOU_LFO_, 0.0f);
            rig.osc.getLissajous().parameterChanged (ids::LISSAJOU_FREQ_, 2000.0f);
            rig.osc.getLissajous().parameterChanged (ids::LISSAJOU_RATIO_, 20.0f);
            rig.osc.getLissajous().parameterChanged (ids::LISSAJOU_KEYTRACK_, 2.0f);
            for (const auto& s : list)
                rig.set (s.id, s.value);
            // By the pitch formula, note 127.99 with a 2000 Hz tuning asks for about 60 kHz, above
            // half of every rate here except 192000.
            rig.osc.setNote (127, 0.99f);
            rig.osc.noteOn (127, 1.0f, 48.0f);
            rig.render (4096);
            for (size_t n = 0; n < rig.left.size(); ++n)
            {
                ASSERT_TRUE (std::isfinite (rig.left[n]) && std::isfinite (rig.right[n])) << rate << " sample " << n;
                ASSERT_LT (std::abs (rig.left[n]), 4.0f);
                ASSERT_LT (std::abs (rig.right[n]), 4.0f);
            }
        }
}
