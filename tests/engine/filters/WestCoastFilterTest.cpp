/*
 * Tests the West Coast filter: a wavefolder followed by a gate that notes and a control level
 * open. Rig prepares a filter, feeds it a signal given as a function of the sample number and
 * records both outputs, so a test can change settings or send notes between runs and then look at
 * time windows of the recording. Many tests set the control level to 0 so that only a strike can
 * open the gate, or to 1 so that it stays open without a note. The last ones cover what happens to
 * strikes, releases and channel order when no block runs in between or the channel count changes.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "engine/filters/WestCoastFilter.h"

#include <cmath>

using namespace zyo;

using zyo::WestCoastFilter;
namespace ids = zyo::ids;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// One filter with its recording. Window positions passed to peak count from the first run, not
// from the latest one.
struct Rig
{
    explicit Rig (double rate = 48000.0, int blockSize = 256, int channels = 2) : buffer (channels, blockSize)
    {
        filter.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
        sampleRate = rate;
    }

    void set (const char* id, float value) { filter.parameterChanged (id, value); }

    // Feeds input(n) to both channels, records the output.
    template <typename Input>
    void run (int numSamples, Input input, bool bypassed = false)
    {
        // Cuts the run into pieces of at most the prepared block size: 1000 samples with a buffer
        // of 256 become 256, 256, 256 and 232.
        while (numSamples > 0)
        {
            const int n = std::min (numSamples, buffer.getNumSamples());
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (c, i, input (position + i));
            // Built over only n samples, so that a short last piece does not process leftovers
            // from the piece before.
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(), (size_t) n);
            juce::dsp::ProcessContextReplacing<float> context (block);
            context.isBypassed = bypassed;
            filter.process (context);
            for (int i = 0; i < n; ++i)
            {
                left.push_back (buffer.getSample (0, i));
                // With a single channel, right repeats left, so both recordings keep the same
                // length.
                right.push_back (buffer.getSample (buffer.getNumChannels() > 1 ? 1 : 0, i));
            }
            // Carried on across pieces and runs, so a signal continues where it stopped, without a
            // jump that would sound like a click.
            position += n;
            numSamples -= n;
        }
    }

    void runSine (int numSamples, float amplitude = 0.2f, float hz = 220.0f)
    {
        const double rate = sampleRate;
        run (numSamples, [=] (int n) { return amplitude * (float) std::sin (kTwoPi * hz * n / rate); });
    }

    // Largest magnitude in the left channel over samples from (included) to to (excluded). The
    // caller keeps to within what has been recorded, since the range is not checked.
    double peak (size_t from, size_t to) const
    {
        double p = 0.0;
        for (size_t n = from; n < to; ++n)
            p = std::max (p, (double) std::abs (left[n]));
        return p;
    }

    WestCoastFilter filter;
    juce::AudioBuffer<float> buffer;
    std::vector<float> left, right;
    double sampleRate;
    int position = 0;
};
} // namespace

TEST (WestCoastFilter, IdentityAndInertControls)
{
    WestCoastFilter filter;
    EXPECT_EQ (filter.getName(), "West Coast Channel");
    EXPECT_TRUE (filter.isStereo());
    EXPECT_FALSE (filter.hasResonance());
    EXPECT_TRUE (filter.isLowPass());
    EXPECT_EQ (filter.getLatencyInSamples(), 0);
    filter.updateModulationIndices();
    // Without a modulation context no parameter has a destination, which reads as -1.
    for (int p = 0; p < WestCoastFilter::numModulatable; ++p)
        EXPECT_EQ (filter.getDestination (p), -1);

    // The pitch splits into whole note 61 and fraction 0.75. The bend then replaces the fraction
    // and is not added to it: the result is -2, not -1.25.
    filter.setNotePitch (61.75f);
    EXPECT_EQ (filter.getNote(), 61);
    EXPECT_FLOAT_EQ (filter.getFinePitch(), 0.75f);
    filter.setPitchBend (-2.0f);
    EXPECT_FLOAT_EQ (filter.getFinePitch(), -2.0f);

    // Cutoff, resonance and key tracking change nothing.
    Rig plain, touched;
    touched.filter.setCutoff (50.0f);
    touched.filter.setResonance (1.0f);
    touched.filter.setKeyTrack (2.0f);
    plain.runSine (2000);
    touched.runSine (2000);
    // Compared exactly, so even a tiny influence of the three controls would show.
    EXPECT_EQ (plain.left, touched.left);
}

TEST (WestCoastFilter, MirrorFoldsTheChannelsWithOppositeBias)
{
    struct Case { bool mirror; float sign; };
    const Case cases[] = { { true, -1.0f }, { false, 1.0f } };
    for (const auto& c : cases)
    {
        Rig rig;
        // The full control level keeps the gate open without a note, so the folder's bias can be
        // heard.
        rig.set (ids::WESTCOAST_CONTROL, 1.0f);
        rig.set (ids::WESTCOAST_LPG_MODE, 0.0f);
        rig.set (ids::WESTCOAST_SYMMETRY, 0.5f);
        rig.set (ids::WESTCOAST_MIRROR, c.mirror ? 1.0f : 0.0f);
        rig.run (48000, [] (int) { return 0.0f; });
        // A silent input folds to 5 x bias (+1.25 left, -1.25 right when mirrored): the tone
        // filter and blocker turn it into a pulse of that sign.
        double sumLeft = 0.0, sumRight = 0.0;
        // Only the first 2000 samples, about 42 ms, are summed, where the pulse lies. A sum keeps
        // the sign, which a peak or RMS would lose.
        for (size_t n = 0; n < 2000; ++n)
        {
            sumLeft += rig.left[n];
            sumRight += rig.right[n];
        }
        EXPECT_GT (sumLeft, 1.0);
        EXPECT_NEAR (sumRight, c.sign * sumLeft, std::abs (sumLeft) * 0.01);
    }
}

TEST (WestCoastFilter, GateProfilesWithoutStrike)
{
    // "No Strike": only the control level lights the vactrol.
    struct Case { int profile; float control; int mode; bool silent; };
    // With mode 0 or 2 a control level of 0 must close the gate completely, while mode 1 still
    // lets sound through. A full level opens it in the other cases. A silent case must be exactly
    // 0.
    const Case cases[] = { { 0, 0.0f, 0, true }, { 1, 0.0f, 0, true }, { 3, 0.0f, 0, true }, { 4, 0.0f, 0, true },
                           { 2, 1.0f, 0, false }, { 1, 0.0f, 1, false }, { 1, 0.0f, 2, true }, { 4, 1.0f, 2, false } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (ids::WESTCOAST_KEYBOARD_STRIKE, 0.0f);
        rig.set (ids::WESTCOAST_VACTROL_PROFILE, (float) c.profile);
        rig.set (ids::WESTCOAST_CONTROL, c.control);
        rig.set (ids::WESTCOAST_LPG_MODE, (float) c.mode);
        // Sent on purpose: with the strike setting at 0 the note must not open the gate.
        rig.filter.noteOn (60, 1.0f, 0.0f);
        rig.runSine (24000, 0.2f, 110.0f);
        // Skips the first quarter second, so the gate has settled before it is measured.
        const double peak = rig.peak (12000, 24000);
        if (c.silent)
            EXPECT_EQ (peak, 0.0) << c.profile << " " << c.control << " " << c.mode;
        else
            EXPECT_GT (peak, 0.05) << c.profile << " " << c.control << " " << c.mode;
    }
}

TEST (WestCoastFilter, StrikeOpensTheGateOnceForBothChannels)
{
    Rig rig;
    rig.set (ids::WESTCOAST_CONTROL, 0.0f);
    rig.set (ids::WESTCOAST_LPG_MODE, 0.0f);
    rig.runSine (4800);
    // With no control level and no note yet, the gate is fully closed.
    EXPECT_EQ (rig.peak (0, 4800), 0.0);

    // No note-off follows: with the starting strike setting the gate has to fall by itself. The
    // last window opens 35200 samples, about 0.73 s, after the strike.
    rig.filter.noteOn (60, 1.0f, 0.0f);
    rig.runSine (48000);
    EXPECT_GT (rig.peak (4800, 4800 + 2400), 0.1);  // opened by the strike
    EXPECT_LT (rig.peak (40000, 52800), 1.0e-3);    // fallen after the release
    EXPECT_EQ (rig.left, rig.right);                  // both channels struck exactly once
}

TEST (WestCoastFilter, HoldStaysOpenUntilNoteOffOrStrikeChange)
{
    struct Case { bool releaseByNoteOff; };
    for (const auto& c : { Case { true }, Case { false } })
    {
        Rig rig;
        rig.set (ids::WESTCOAST_CONTROL, 0.0f);
        rig.set (ids::WESTCOAST_LPG_MODE, 0.0f);
        // Setting 2 keeps the gate open for as long as the note is held, so it does not fall by
        // itself as in the test above.
        rig.set (ids::WESTCOAST_KEYBOARD_STRIKE, 2.0f);
        rig.filter.noteOn (60, 1.0f, 0.0f);
        rig.runSine (48000);
        EXPECT_GT (rig.peak (40000, 48000), 0.1); // still open after a second
        if (c.releaseByNoteOff)
            rig.filter.noteOff (0.0f, true);
        else
            rig.set (ids::WESTCOAST_KEYBOARD_STRIKE, 1.0f);
        rig.runSine (48000);
        // The window starts 42000 samples, 0.875 s, after the release at sample 48000.
        EXPECT_LT (rig.peak (90000, 96000), 1.0e-3) << c.releaseByNoteOff;
    }
}

TEST (WestCoastFilter, BypassedOrDisabledLeavesTheBlockUntouched)
{
    for (bool bypass : { true, false })
    {
        Rig rig;
        if (! bypass)
            rig.filter.setEnabled (0);
        // A rising line gives each sample its own value, so a shifted or repeated block would be
        // noticed as well as a changed level.
        rig.run (1000, [] (int n) { return 0.001f * (float) n; }, bypass);
        for (size_t n = 0; n < 1000; ++n)
            ASSERT_EQ (rig.left[n], 0.001f * (float) n);
    }
}

TEST (WestCoastFilter, ChoiceParametersAreClamped)
{
    Rig rig;
    rig.set (ids::WESTCOAST_LPG_MODE, 9.0f);
    rig.set (ids::WESTCOAST_WAVEFOLDER_TONE, 1.0f);
    rig.set (ids::WESTCOAST_LPG_POLES, 0.0f);
    // The settings are read back only after a block has run. Mode 9 is held to 2 here, and -4 to 0
    // further down.
    rig.runSine (16);
    EXPECT_EQ (rig.filter.getParams().lpgMode, 2);
    EXPECT_EQ (rig.filter.getParams().tone, 1);
    EXPECT_EQ (rig.filter.getParams().lpgPoles, 0);
    rig.set (ids::WESTCOAST_LPG_MODE, -4.0f);
    rig.set (ids::WESTCOAST_VACTROL_PROFILE, 2.7f); // truncated to 2
    // A full block this time, because the profile is kept per sample and is read at index 200,
    // which a run of 16 would not reach.
    rig.runSine (256);
    EXPECT_EQ (rig.filter.getParams().lpgMode, 0);
    EXPECT_EQ (rig.filter.getParams().vactrolProfile[200], 2.0f);
}

TEST (WestCoastFilter, ExtremesAtEveryRateStayFinite)
{
    struct Setting { const char* id; float value; };
    // The first two lists push the controls up and down, the third goes far outside with values
    // such as a drive of 1.0e9, and the last sends NaN, which a plain comparison against limits
    // can let through.
    const std::vector<std::vector<Setting>> settings = {
        { { ids::WESTCOAST_DRIVE, 10.0f }, { ids::WESTCOAST_SYMMETRY, 1.0f }, { ids::WESTCOAST_CONTROL, 1.0f },
          { ids::WESTCOAST_SPAN, 6.0f }, { ids::WESTCOAST_LPG_MODE, 1.0f }, { ids::WESTCOAST_WAVEFOLDER_TONE, 1.0f } },
        { { ids::WESTCOAST_DRIVE, 0.0f }, { ids::WESTCOAST_SYMMETRY, -1.0f }, { ids::WESTCOAST_CONTROL, 0.0f },
          { ids::WESTCOAST_SPAN, 0.5f }, { ids::WESTCOAST_VACTROL_PROFILE, 0.0f }, { ids::WESTCOAST_LPG_POLES, 0.0f } },
        { { ids::WESTCOAST_DRIVE, 1.0e9f }, { ids::WESTCOAST_SYMMETRY, -50.0f }, { ids::WESTCOAST_CONTROL, 7.0f },
          { ids::WESTCOAST_SPAN, 1.0e6f }, { ids::WESTCOAST_VACTROL_PROFILE, 40.0f }, { ids::WESTCOAST_MIRROR, 1.0f } },
        { { ids::WESTCOAST_DRIVE, std::nanf ("") }, { ids::WESTCOAST_CONTROL, std::nanf ("") },
          { ids::WESTCOAST_SPAN, std::nanf ("") }, { ids::WESTCOAST_VACTROL_PROFILE, -3.0f } },
    };
    const double rates[] = { 22050.0, 44100.0, 96000.0, 192000.0 };
    for (double rate : rates)
        for (const auto& list : settings)
        {
            Rig rig (rate, 512);
            for (const auto& s : list)
                rig.set (s.id, s.value);
            rig.filter.noteOn (60, 1.0f, 0.0f);
            // Amplitude 4 at 3000 Hz drives the folder hard, and the note opens the gate at the
            // same time. 8192 samples are 16 blocks of 512.
            rig.runSine (8192, 4.0f, 3000.0f);
            for (size_t n = 0; n < rig.left.size(); ++n)
            {
                ASSERT_TRUE (std::isfinite (rig.left[n]) && std::isfinite (rig.right[n])) << rate << " " << n;
                ASSERT_LT (std::abs (rig.left[n]), 10.0f);
            }
        }
}

TEST (WestCoastFilter, BlocksBeyondThePreparedShapeAreHandledSafely)
{
    // Prepared for 64 samples and one channel; given 1000 samples and two channels.
    WestCoastFilter filter;
    filter.prepare ({ 48000.0, 64, 1 });
    filter.parameterChanged (ids::WESTCOAST_CONTROL, 1.0f);
    juce::AudioBuffer<float> buffer (2, 1000);
    for (int i = 0; i < 1000; ++i)
    {
        // The channels get different levels, so output from the first channel written into the
        // second would be noticed.
        buffer.setSample (0, i, 0.1f);
        buffer.setSample (1, i, 0.25f);
    }
    juce::dsp::AudioBlock<float> block (buffer);
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    // Shows that the first channel was really processed; a filter that skipped the whole oversized
    // block would pass the other checks.
    bool changed = false;
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
        changed = changed || buffer.getSample (0, i) != 0.1f;
        ASSERT_EQ (buffer.getSample (1, i), 0.25f); // no state for it: left alone
    }
    EXPECT_TRUE (changed);
}

TEST (WestCoastFilter, ReleaseOnlyCutsStrikesThatCameBeforeIt)
{
    // A setting change while no block ran, then a note: the stale release must not cut the hold.
    // A note that starts and ends before the next block: its release does apply.
    struct Case { bool noteOffBeforeBlock; bool expectOpen; };
    // The order of events decides. In the first case the release asked for by the setting is older
    // than the strike, so the gate stays open; in the second the note-off comes after the strike
    // and closes it, though both arrive before the same block.
    for (const auto& c : { Case { false, true }, Case { true, false } })
    {
        Rig rig;
        rig.set (ids::WESTCOAST_CONTROL, 0.0f);
        rig.set (ids::WESTCOAST_LPG_MODE, 0.0f);
        rig.set (ids::WESTCOAST_KEYBOARD_STRIKE, 2.0f); // also asks for a release
        rig.filter.noteOn (60, 1.0f, 0.0f);
        if (c.noteOffBeforeBlock)
            rig.filter.noteOff (0.0f, true);
        // Half a second, with the last 4000 samples measured, so the gate has had time to fall in
        // the released case.
        rig.runSine (24000);
        if (c.expectOpen)
            EXPECT_GT (rig.peak (20000, 24000), 0.1);
        else
            EXPECT_LT (rig.peak (20000, 24000), 1.0e-3);
    }
}

TEST (WestCoastFilter, ChannelOrderSurvivesAMonoPrepareElsewhere)
{
    // A one-channel filter built first leaves the per-thread channel counter at "right"; the
    // next stereo filter must still get (left, right), or mirrored symmetry lands on the wrong side.
    WestCoastFilter mono;
    mono.prepare ({ 48000.0, 64, 1 });

    // The first pass takes the same filter from two channels to one and back to two; the second
    // uses it as Rig prepared it. Left has to come first in both.
    for (int channelsFirst : { 1, 2 })
    {
        Rig rig (48000.0, 256, 2);
        if (channelsFirst == 1)
        {
            rig.filter.prepare ({ 48000.0, 256, 1 });
            rig.filter.prepare ({ 48000.0, 256, 2 });
        }
        rig.set (ids::WESTCOAST_CONTROL, 1.0f);
        rig.set (ids::WESTCOAST_LPG_MODE, 0.0f);
        rig.set (ids::WESTCOAST_SYMMETRY, 0.5f);
        rig.set (ids::WESTCOAST_MIRROR, 1.0f);
        rig.run (4800, [] (int) { return 0.0f; });
        // As in the mirror test, the silent input folds to a pulse with the sign of the bias, so a
        // negative sum would mean that the channels were swapped.
        double sumLeft = 0.0;
        for (size_t n = 0; n < 2000; ++n)
            sumLeft += rig.left[n];
        EXPECT_GT (sumLeft, 1.0) << channelsFirst; // the left channel takes the positive bias
    }
}

TEST (WestCoastFilter, ChannelAddedLaterDoesNotReplayOldStrikes)
{
    WestCoastFilter filter;
    // Set before the first prepare, so the settings must survive both prepare calls; with the
    // control at 0 only a strike could open the gate.
    filter.parameterChanged (ids::WESTCOAST_CONTROL, 0.0f);
    filter.parameterChanged (ids::WESTCOAST_LPG_MODE, 0.0f);
    filter.prepare ({ 48000.0, 512, 1 });
    filter.noteOn (60, 1.0f, 0.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int b = 0; b < 10; ++b)
    {
        // A block over the first channel only, matching the one-channel prepare. The strike is
        // used up here, before the second channel exists.
        juce::dsp::AudioBlock<float> mono (buffer.getArrayOfWritePointers(), 1, 512);
        filter.process (juce::dsp::ProcessContextReplacing<float> (mono));
    }

    filter.prepare ({ 48000.0, 512, 2 }); // builds the right channel now
    for (int i = 0; i < 512; ++i)
    {
        buffer.setSample (0, i, 0.5f);
        buffer.setSample (1, i, 0.5f);
    }
    juce::dsp::AudioBlock<float> stereo (buffer);
    filter.process (juce::dsp::ProcessContextReplacing<float> (stereo));
    // The new channel must not catch up on the earlier strike. The left one must be silent as
    // well, so after prepare nothing of its opened gate may remain.
    EXPECT_EQ (buffer.getMagnitude (1, 0, 512), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 512), 0.0f);
}
