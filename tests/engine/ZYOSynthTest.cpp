/*
 * Tests the polyphonic synth from MIDI input to audio output: voice allocation and stealing,
 * release, glide, bends, enabling of voices, and the selection of oscillators and filters. Most
 * tests build a rig with a given sample rate, block size and number of enabled voices, send notes
 * through it and read both the buffer and the state of single voices. The rig's note calls also
 * render 32 samples, and tests that count samples include these. Parameter changes may be stored
 * until the next block, so a render usually stands between a change and its check.
 */
#include <gtest/gtest.h>

#include "engine/SynthTestRig.h"

#include <cmath>
#include <vector>

using namespace zyo;

using zyo::ZYOSynth;
using zyo::test::SynthRig;

TEST (ZYOSynth, ChordOfEightRendersFiniteNonSilentAudio)
{
    SynthRig rig;
    juce::MidiBuffer midi;
    // Notes 48, 51 up to 69 start at samples 0, 10 up to 70, so one block has to be split at each
    // note start.
    for (int n = 0; n < 8; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * n, (juce::uint8) 100), n * 10);
    rig.render (midi, 512);
    EXPECT_EQ (rig.numActiveVoices(), 8);

    double energy = 0.0;
    for (int b = 0; b < 20; ++b)
    {
        auto& out = rig.render (512);
        // Asserted before the level is summed, because a single NaN would spoil the total and hide
        // which block it came from.
        ASSERT_TRUE (zyo::test::allFinite (out));
        energy += zyo::test::rms (out.getReadPointer (0), 512) + zyo::test::rms (out.getReadPointer (1), 512);
    }
    // The average per block of the left and right levels added together.
    EXPECT_GT (energy / 20.0, 0.05);
}

TEST (ZYOSynth, ReleasedNoteDecaysByTheAmplifierEnvelopeAndFreesItsVoice)
{
    struct Case { double rate; float release; };
    const Case cases[] = { { 48000.0, 0.1f }, { 44100.0, 0.25f }, { 96000.0, 0.05f } };

    for (const auto& c : cases)
    {
        // The longest single render below is 5512 samples (half of 11025), which fits in 16384, so
        // the gain array can be indexed from the start of that render.
        SynthRig rig (c.rate, 16384, 1);
        rig.setAmplifier ({ { "ADSR_RELEASE", c.release }, { "ENVELOPE_CURVES", 0.0f } });
        rig.noteOn (60);
        for (int b = 0; b < 40; ++b)
            rig.render (256);
        auto& vca = rig.synth.getVoice (0)->getVCA();
        ASSERT_NEAR (vca.getGains()[255], 1.001f, 1.0e-4f);
        // Guards against a silent source, which would let the silence checks further down pass for
        // the wrong reason.
        ASSERT_GT (zyo::test::rms (rig.render (256).getReadPointer (0), 256), 0.001);

        rig.noteOff (60); // renders the first 32 samples of the release
        const auto releaseSamples = (int) std::round (c.release * c.rate);

        // Curve 0 is nearly linear: about half the level half-way, nothing from the release time on.
        rig.render (releaseSamples / 2 - 32);
        const auto halfway = vca.getGains()[releaseSamples / 2 - 32 - 1];
        EXPECT_NEAR (halfway, 0.5f, 0.1f) << c.rate;
        // Stops one sample short of the end: 4800 - 2400 - 1 = 2399 samples, with the last gain at
        // index 2398.
        rig.render (releaseSamples - releaseSamples / 2 - 1);
        EXPECT_GT (vca.getGains()[releaseSamples - releaseSamples / 2 - 2], 0.0f) << "one sample before the end";
        EXPECT_LT (rig.render (256).getMagnitude (0, 256), 1.0e-6f) << c.rate;
        EXPECT_EQ (rig.numActiveVoices(), 1) << "a sub-block that still had gain keeps the voice";
        // The block before still began with a trace of gain. This one is silent from its first
        // sample, and only then is the voice given back.
        EXPECT_EQ (rig.render (256).getMagnitude (0, 256), 0.0f) << c.rate;
        EXPECT_EQ (rig.numActiveVoices(), 0) << "a whole silent sub-block frees it";
    }
}

namespace
{
struct StealCase
{
    // Shown through SCOPED_TRACE when a check fails, so it must tell the cases apart.
    const char* name;
    int mode;
    // Equal to the number of notes in notesOn for each case, so that no free voice is left for the
    // new note.
    int enabledVoices;
    std::vector<int> notesOn;       // played in order on channel 1 (or channel = 1 + index when sameNote)
    std::vector<int> notesReleased; // released after all notes are on, in order
    int newNote;
    int expectedVictim; // note that loses its voice, -1 when the new note gets no voice
};
} // namespace

TEST (ZYOSynth, VoiceStealingFollowsTheModeAndItsTieRules)
{
    // Middle of four: 60, 64, 66, 72 in pitch order leave 64 and 66, and 66 was played first, so
    // it goes. Among released notes the first one released goes: 63 before 61, although 61 is the
    // older note. A released note also comes before the mode's own choice, so 62 is taken and not
    // 67. The unknown mode starts with 62, not 60, to tell oldest from lowest.
    const StealCase cases[] = {
        { "oldest", 0, 8, { 60, 61, 62, 63, 64, 65, 66, 67 }, {}, 80, 60 },
        { "unknown mode acts as oldest", 5, 8, { 62, 61, 60, 63, 64, 65, 66, 67 }, {}, 80, 62 },
        { "lowest", 1, 8, { 64, 61, 67, 70, 72, 74, 76, 78 }, {}, 80, 61 },
        { "highest", 2, 8, { 64, 61, 90, 70, 72, 74, 76, 78 }, {}, 40, 90 },
        { "middle even when newest", 3, 3, { 60, 72, 65 }, {}, 80, 65 },
        { "older of two", 3, 2, { 72, 60 }, {}, 80, 72 },
        { "oldest middle of four", 3, 4, { 60, 66, 64, 72 }, {}, 80, 66 },
        { "released first, oldest mode", 0, 8, { 60, 61, 62, 63, 64, 65, 66, 67 }, { 63, 61 }, 80, 63 },
        { "released first, highest mode", 2, 8, { 60, 61, 62, 63, 64, 65, 66, 67 }, { 62 }, 80, 62 },
        { "none leaves the note without a voice", 4, 8, { 60, 61, 62, 63, 64, 65, 66, 67 }, { 61 }, 80, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SynthRig rig (48000.0, 256, c.enabledVoices);
        // A release of 5 s keeps released notes sounding until the new note arrives. With a short
        // one their voices could become free and nothing would have to be stolen.
        rig.setAmplifier ({ { "ADSR_RELEASE", 5.0f } });
        rig.synth.parameterChanged ("VOICE_STEALING_MODE", (float) c.mode);

        for (auto n : c.notesOn)
            rig.noteOn (n);
        for (auto n : c.notesReleased)
            rig.noteOff (n);
        ASSERT_EQ (rig.numActiveVoices(), c.enabledVoices);

        // Looked up before the new note starts, since afterwards the victim's note can no longer
        // be found.
        const auto victimVoice = c.expectedVictim >= 0 ? rig.voiceWithNote (c.expectedVictim) : -1;
        rig.noteOn (c.newNote);

        if (c.expectedVictim < 0)
        {
            EXPECT_EQ (rig.voiceWithNote (c.newNote), -1);
            // With stealing off, all the old notes must keep their voices, including the released
            // one.
            for (auto n : c.notesOn)
                EXPECT_GE (rig.voiceWithNote (n), 0) << n;
        }
        else
        {
            EXPECT_EQ (rig.voiceWithNote (c.expectedVictim), -1);
            // The new note must sit in the very voice the victim had, not merely in some voice.
            EXPECT_EQ (rig.voiceWithNote (c.newNote), victimVoice);
        }
    }
}

TEST (ZYOSynth, EqualNotesResolveToTheLowerVoiceIndex)
{
    for (const int mode : { 1, 2 })
    {
        SynthRig rig (48000.0, 256, 8);
        rig.synth.parameterChanged ("VOICE_STEALING_MODE", (float) mode);
        // Voices 0..7 get channels 1..8; voices 2 and 5 hold the extreme note twice.
        const int notes[] = { 64, 65, mode == 1 ? 40 : 90, 66, 67, mode == 1 ? 40 : 90, 68, 69 };
        // A channel of its own for each voice lets the same note number sound twice and be looked
        // up separately.
        for (int v = 0; v < 8; ++v)
            rig.noteOn (notes[v], v + 1);
        // Confirms that voices were handed out in index order, which the two checks below rely on.
        ASSERT_EQ (rig.voiceWithNote (notes[2], 3), 2);
        rig.noteOn (80, 9);
        EXPECT_EQ (rig.voiceWithNote (80, 9), 2) << mode;
        EXPECT_EQ (rig.voiceWithNote (notes[5], 6), 5) << mode;
    }
}

TEST (ZYOSynth, ShuffleAlwaysPicksTheOnlyFreeVoice)
{
    SynthRig rig (48000.0, 256, 8);
    rig.synth.parameterChanged ("VOICES_SHUFFLE", 1.0f);
    for (int n = 0; n < 7; ++n)
        rig.noteOn (60 + n);
    // Seven held notes leave one of eight voices inactive, so the loop finds a single candidate;
    // -1 would mean that none was free.
    int freeVoice = -1;
    for (int d = 0; d < 8; ++d)
        if (! rig.synth.getVoice (d)->isActive())
            freeVoice = d;
    ASSERT_GE (freeVoice, 0);
    // However the voices are shuffled, a free one must be used before any sounding note is stolen.
    rig.noteOn (90);
    EXPECT_EQ (rig.voiceWithNote (90), freeVoice);
}

TEST (ZYOSynth, GlideMovesLinearlyInHertzOverTheGlideTime)
{
    struct Case { double rate; float seconds; int from, to; };
    // First case: 220 to 440 Hz in 24000 samples, so 330 Hz half-way. A glide linear in semitones
    // would be at about 311 Hz there, far outside the tolerance of 0.44 Hz.
    const Case cases[] = { { 48000.0, 0.5f, 57, 69 }, { 44100.0, 0.1f, 69, 57 }, { 96000.0, 0.25f, 60, 72 } };

    for (const auto& c : cases)
    {
        SynthRig rig (c.rate, 480, 1);
        auto& voice = *rig.synth.getVoice (0);
        voice.parameterChanged ("PORTAMENTO_TIME", c.seconds);

        rig.noteOn (c.from);
        const auto f0 = 440.0f * std::exp2 ((float) (c.from - 69) / 12.0f);
        EXPECT_FLOAT_EQ (voice.getCurrentFrequency(), f0) << "the first note never glides";
        // The first note is released before the second starts, so the glide must not depend on
        // overlapping notes.
        rig.noteOff (c.from);

        rig.noteOn (c.to); // renders 32 samples of glide
        const auto f1 = 440.0f * std::exp2 ((float) (c.to - 69) / 12.0f);
        const auto total = (int) std::floor (c.seconds * (float) c.rate);
        // The note-on above has already rendered 32 samples of the glide, and these count towards
        // its length.
        int done = 32;
        const auto halfway = total / 2;
        rig.render (halfway - done);
        done = halfway;
        EXPECT_NEAR (voice.getCurrentFrequency(), f0 + (f1 - f0) * (float) done / (float) total, std::abs (f1 - f0) * 0.002f)
            << c.rate;

        // Together with the single sample below, this pins the end of the glide to the exact
        // sample: 12000 + 11999 + 1 = 24000.
        rig.render (total - done - 1);
        EXPECT_NE (voice.getCurrentFrequency(), f1) << "one sample before the end";
        rig.render (1);
        EXPECT_FLOAT_EQ (voice.getCurrentFrequency(), f1) << c.rate;
        // The oscillator has to arrive at the target too, not only the voice's own frequency
        // value.
        EXPECT_NEAR (voice.getZYOsc().getFrequencyHz(), f1, f1 * 1.0e-4f);
    }
}

TEST (ZYOSynth, OctaveSwitchMovesThePitchInOctaves)
{
    struct Case { float setting; float octave; };
    // The last case lies beyond the switch range: 5 is held at 2, so A4 ends at 1760 Hz like the
    // case before it.
    const Case cases[] = { { -2.0f, -2.0f }, { -1.0f, -1.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 2.0f, 2.0f }, { 5.0f, 2.0f } };
    for (const auto& c : cases)
    {
        SynthRig rig (48000.0, 256, 1);
        rig.noteOn (69);
        // Changed while the note sounds; the next render must move the pitch without a new
        // note-on.
        rig.synth.getVoice (0)->parameterChanged ("VOICE_OCTAVE_SWITCH_", c.setting);
        rig.render (64);
        EXPECT_EQ (rig.synth.getVoice (0)->getOctave(), c.octave);
        EXPECT_NEAR (rig.synth.getVoice (0)->getZYOsc().getFrequencyHz(), 440.0f * std::exp2 (c.octave), 0.01f);
    }
}

TEST (ZYOSynth, MpePitchBendBendsOneNoteOnly)
{
    SynthRig rig (48000.0, 256, 8);
    rig.synth.setMpeMode (true);
    rig.noteOn (60, 2);
    rig.noteOn (64, 3);
    const auto a = rig.voiceWithNote (60, 2);
    const auto b = rig.voiceWithNote (64, 3);
    ASSERT_GE (a, 0);
    ASSERT_GE (b, 0);
    // Kept from before the bend so that the other note can be compared for exact equality.
    const auto frequencyB = rig.synth.getVoice (b)->getZYOsc().getFrequencyHz();

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (2, 16383), 0);
    rig.render (midi, 64);

    // Member-channel range 48 semitones: full bend up is just under 48.
    EXPECT_NEAR (rig.synth.getVoice (a)->getBendSemitones(), 48.0f, 0.01f);
    // Note 60 raised by 48 semitones is note 108, about 4186 Hz.
    EXPECT_NEAR (rig.synth.getVoice (a)->getZYOsc().getFrequencyHz(), 440.0f * std::exp2 ((60 + 48 - 69) / 12.0f), 1.0f);
    EXPECT_EQ (rig.synth.getVoice (b)->getBendSemitones(), 0.0f);
    EXPECT_EQ (rig.synth.getVoice (b)->getZYOsc().getFrequencyHz(), frequencyB);
}

TEST (ZYOSynth, ClassicPitchBendBendsEveryNoteByTheClassicRange)
{
    SynthRig rig (48000.0, 256, 8);
    // The notes sit on channels 1 and 5 while the wheel moves on channel 1 only; outside MPE mode
    // the bend must reach both.
    rig.noteOn (60, 1);
    rig.noteOn (64, 5);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
    rig.render (midi, 64);
    // Voices without a note are checked as well, so the bend is stored in each voice and not just
    // in the sounding ones.
    rig.forEachVoice ([] (zyo::ZYOVoice& v) { EXPECT_FLOAT_EQ (v.classicBend, -2.0f); });
    EXPECT_FLOAT_EQ (rig.synth.getVoice (rig.voiceWithNote (64, 5))->getBendSemitones(), -2.0f);
    EXPECT_NEAR (rig.synth.getVoice (rig.voiceWithNote (60, 1))->getZYOsc().getFrequencyHz(),
                 440.0f * std::exp2 ((58 - 69) / 12.0f), 0.01f);
}

TEST (ZYOSynth, EventsAtOrAfterTheBlockEndWaitAndPositionZeroComesFirst)
{
    SynthRig rig (48000.0, 256, 8);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // The block is 128 samples long, so its last position is 127 and an event at 128 already lies
    // outside it.
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 128);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 256);
    auto& out = rig.render (midi, 128);
    // Sound at sample 1 shows that the note at position 0 started before any audio was rendered.
    EXPECT_GT (std::abs (out.getSample (0, 1)) + std::abs (out.getSample (1, 1)), 0.0f);
    EXPECT_GE (rig.voiceWithNote (60), 0);
    EXPECT_EQ (rig.voiceWithNote (62), -1);
    EXPECT_EQ (rig.voiceWithNote (64), -1);
}

TEST (ZYOSynth, DisablingASoundingVoiceStopsItWithoutTailAndMovesMonitoring)
{
    SynthRig rig (48000.0, 256, 8);
    // With a 5 s release, a voice that was let go normally would still hold its note after the 32
    // samples rendered below.
    rig.setAmplifier ({ { "ADSR_RELEASE", 5.0f } });
    rig.noteOn (60);
    rig.noteOn (62);
    const auto first = rig.voiceWithNote (60);
    const auto second = rig.voiceWithNote (62);
    ASSERT_TRUE (rig.synth.getVoice (second)->isMonitored());

    rig.synth.parameterChanged ("VOICES_ENABLED_NUM_" + juce::String (second), 0.0f);
    EXPECT_TRUE (rig.synth.getVoice (second)->isEnabled());   // stored: the next block switches it
    rig.render (32);
    EXPECT_FALSE (rig.synth.getVoice (second)->hasValidNote());
    EXPECT_FALSE (rig.synth.getVoice (second)->isEnabled());
    EXPECT_FALSE (rig.synth.getVoice (second)->isMonitored());
    // The enabled voice started most recently is voice "first" (the others never started a note).
    EXPECT_TRUE (rig.synth.getVoice (first)->isMonitored());

    // The second voice started later than the first, so enabling it again gives it the monitoring
    // back even though its note is gone.
    rig.synth.parameterChanged ("VOICES_ENABLED_NUM_" + juce::String (second), 1.0f);
    rig.render (32);
    EXPECT_TRUE (rig.synth.getVoice (second)->isMonitored());
    EXPECT_FALSE (rig.synth.getVoice (first)->isMonitored());

    // Neither 9, which is beyond the eight voices, nor "x" names a voice; both must be ignored.
    rig.synth.parameterChanged ("VOICES_ENABLED_NUM_9", 1.0f);
    rig.synth.parameterChanged ("VOICES_ENABLED_NUM_x", 1.0f);
    rig.render (32);
    EXPECT_TRUE (rig.synth.getVoice (second)->isMonitored());
}

TEST (ZYOSynth, SampleRateChangeTurnsEveryVoiceOff)
{
    SynthRig rig (48000.0, 256, 8);
    // The long release shows that the voices are cut off at once: no block is rendered between the
    // rate change and the count.
    rig.setAmplifier ({ { "ADSR_RELEASE", 5.0f } });
    for (int n = 0; n < 4; ++n)
        rig.noteOn (60 + n);
    ASSERT_EQ (rig.numActiveVoices(), 4);
    rig.synth.setCurrentPlaybackSampleRate (44100.0);
    EXPECT_EQ (rig.numActiveVoices(), 0);
    rig.forEachVoice ([] (zyo::ZYOVoice& v) { EXPECT_EQ (v.getSampleRate(), 44100.0); });
}

TEST (ZYOSynth, DisabledVoiceAddsNothing)
{
    // No voice is enabled, so the note below must find none.
    SynthRig rig (48000.0, 256, 0);
    rig.setAmplifier ({ { "VCA_AMOUNT", 1.0f } }); // an open amplifier would drone on an enabled voice
    rig.noteOn (60);
    auto& out = rig.render (256);
    EXPECT_EQ (out.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (rig.voiceWithNote (60), -1);
}

TEST (ZYOSynth, OscillatorAndFilterSelectionKeepTheirNumberingAndMonitoring)
{
    struct Case { float oscillatorType; int expectedOscillator; float filterType; int expectedFilter; };
    // Every slot is selectable; out-of-range values keep the current selection.
    const Case cases[] = { { 2.0f, 2, 0.0f, 0 }, { 1.0f, 1, 1.0f, 1 }, { 0.0f, 0, 2.0f, 2 }, { 2.0f, 2, 3.0f, 3 },
                           { 7.0f, 0, 9.0f, 0 }, { -1.0f, 0, -1.0f, 0 } };
    for (const auto& c : cases)
    {
        SynthRig rig (48000.0, 256, 1);
        // The note starts first, so each selection is changed on a sounding, monitored voice.
        rig.noteOn (60);
        auto& voice = *rig.synth.getVoice (0);
        ASSERT_TRUE (voice.isMonitored());

        voice.parameterChanged ("OSC_TYPE_", c.oscillatorType);
        voice.parameterChanged ("FILTER_TYPE", c.filterType);
        auto& out = rig.render (256);
        EXPECT_EQ (voice.getOscillatorType(), c.expectedOscillator) << c.oscillatorType;
        EXPECT_EQ (voice.getFilterType(), c.expectedFilter) << c.filterType;
        EXPECT_TRUE (voice.isMonitored()) << "monitoring moves with the selection";
        // The position in these arrays is the selection number: 0, 1, 2 for the oscillators and 0
        // to 3 for the filters. A new order would change what a stored parameter value selects.
        zyo::OscBase* const oscillators[] = { &voice.getZYOsc(), &voice.getVPSOsc(), &voice.getNoiseOsc() };
        zyo::FilterBase* const filters[] = { &voice.getLadder(), &voice.getXpander(), &voice.getWestCoast(), &voice.getPolyvoks() };
        EXPECT_EQ (voice.getCurrentOscillator(), oscillators[c.expectedOscillator]);
        EXPECT_EQ (voice.getCurrentFilter(), filters[c.expectedFilter]);
        EXPECT_GT (out.getMagnitude (0, 256), 0.0f);
    }
}

TEST (ZYOSynth, LadderSwitchBypassesOnlyTheFilter)
{
    SynthRig rig (48000.0, 256, 1);
    auto& voice = *rig.synth.getVoice (0);
    // Noise spreads over the whole spectrum, so a 40 Hz low-pass removes nearly all of it; a low
    // tone would show much less difference.
    voice.parameterChanged ("OSC_TYPE_", 2.0f);
    voice.getLadder().setCutoff (40.0f);
    rig.noteOn (60);
    for (int b = 0; b < 8; ++b)
        rig.render (256);
    const auto filtered = zyo::test::rms (rig.render (256).getReadPointer (0), 256);

    voice.parameterChanged ("LADDER_ENABLED", 0.0f);
    // This block is not measured, so that what is left from the switch-over stays out of the level
    // below.
    rig.render (256);
    const auto open = zyo::test::rms (rig.render (256).getReadPointer (0), 256);
    EXPECT_GT (open, filtered * 5.0) << "noise through a 40 Hz low-pass is far quieter than unfiltered noise";
}
