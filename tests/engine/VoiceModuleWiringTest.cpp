/*
 * Checks that a voice passes its events on to the modules it owns: pitch to the VPS oscillator,
 * filter selection to the Polyvoks and West Coast filters, and monitoring to the Lissajous
 * display. Parameters are set on the voice or module directly, while notes and bends travel
 * through the synth as MIDI. Some changes act at once and others only when a note starts or a
 * block is rendered, so the order of calls in each test is part of what it checks.
 */
#include <gtest/gtest.h>

#include "engine/SynthTestRig.h"
#include "processor/SharedDataObject.h"

#include <cmath>

using namespace zyo;

using zyo::test::SynthRig;

namespace
{
// The wheel value runs from 0 to 16383 with 8192 as the centre. The 32 samples rendered with the
// event let the voice take up the bend before the caller reads it.
void sendPitchWheel (SynthRig& rig, int value)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, value), 0);
    rig.render (midi, 32);
}

// Equal temperament around A4 = 440 Hz; fractions are allowed. Note 57 gives 440 * 2^(-12/12) =
// 220 Hz.
float expectedFrequency (float noteNumber)
{
    return 440.0f * std::exp2 ((noteNumber - 69.0f) / 12.0f);
}
} // namespace

TEST (VoiceModuleWiring, VpsPitchFollowsNoteBendAndOctave)
{
    SynthRig rig (48000.0, 256, 1);
    auto& voice = *rig.synth.getVoice (0);
    voice.parameterChanged ("OSC_TYPE_", 1.0f);
    rig.noteOn (57);
    ASSERT_EQ (voice.getCurrentOscillator(), &voice.getVPSOsc());
    EXPECT_NEAR (voice.getVPSOsc().getFrequencyHz(), 220.0f, 0.01f);

    // The bend reaches the VPS oscillator through the fractional note only.
    sendPitchWheel (rig, 16383);
    const auto bend = voice.getBendSemitones();
    // The bend is read back from the voice instead of being assumed, so the test holds for any
    // bend range above half a semitone.
    ASSERT_GT (bend, 0.5f);
    EXPECT_NEAR (voice.getVPSOsc().getFrequencyHz(), expectedFrequency (57.0f + bend), 0.01f);

    sendPitchWheel (rig, 0);
    EXPECT_LT (voice.getBendSemitones(), -0.5f);
    EXPECT_NEAR (voice.getVPSOsc().getFrequencyHz(), expectedFrequency (57.0f + voice.getBendSemitones()), 0.01f);

    // Centring the wheel first leaves the octave as the only shift: note 57 plus 12 semitones is
    // 69, hence 440 Hz.
    sendPitchWheel (rig, 8192);
    voice.parameterChanged ("VOICE_OCTAVE_SWITCH_", 1.0f);
    rig.render (256);
    EXPECT_NEAR (voice.getVPSOsc().getFrequencyHz(), 440.0f, 0.01f);
}

TEST (VoiceModuleWiring, PolyvoksOffsetsAreDrawnPerVoiceWhenSelected)
{
    SynthRig rig (48000.0, 256, 2);
    auto& first = *rig.synth.getVoice (0);
    auto& second = *rig.synth.getVoice (1);
    EXPECT_EQ (first.getPolyvoks().getParams().offsetL.load(), 0.0f) << "nothing drawn before the selection";

    first.setFilterType (3);
    second.setFilterType (3);
    // These are references to live parameters, so they also show the values drawn by a later
    // selection.
    const auto& a = first.getPolyvoks().getParams();
    const auto& b = second.getPolyvoks().getParams();
    for (const float offset : { a.offsetL.load(), a.offsetR.load(), b.offsetL.load(), b.offsetR.load() })
    {
        EXPECT_GE (offset, -0.1f);
        EXPECT_LT (offset, 0.1f);
    }
    EXPECT_NE (a.offsetL.load(), a.offsetR.load());
    EXPECT_NE (a.offsetL.load(), b.offsetL.load());

    // The same voice always draws the same pair.
    const auto left = a.offsetL.load(), right = a.offsetR.load();
    // Leaving the filter and selecting it again draws anew; left and right are copies taken before
    // that.
    first.setFilterType (0);
    first.setFilterType (3);
    EXPECT_EQ (a.offsetL.load(), left);
    EXPECT_EQ (a.offsetR.load(), right);

    // A separate voice with the same index 0 and no synth repeats the pair, so the draw follows
    // the index and not the instance.
    zyo::ZYOVoice again (0, nullptr, nullptr);
    again.setFilterType (3);
    EXPECT_EQ (again.getPolyvoks().getParams().offsetL.load(), left);
}

TEST (VoiceModuleWiring, WestCoastStrikesOnNotesAndReleasesAHeldStrike)
{
    SynthRig rig (48000.0, 256, 1);
    auto& voice = *rig.synth.getVoice (0);
    auto& westCoast = voice.getWestCoast();
    westCoast.parameterChanged ("WESTCOAST_KEYBOARD_STRIKE", 2.0f);
    voice.parameterChanged ("FILTER_TYPE", 2.0f);
    const auto& params = westCoast.getParams();
    // Releases are compared with this starting count, so the test does not depend on it being 0.
    const auto releasesBefore = params.releaseCount.load();

    // The selection is taken up at the note start, which strikes once.
    rig.noteOn (60);
    ASSERT_EQ (voice.getCurrentFilter(), &westCoast);
    EXPECT_EQ (params.strikeCount.load(), 1);
    EXPECT_TRUE (params.strikeHold);
    EXPECT_EQ (westCoast.getNote(), 60);
    EXPECT_EQ (params.releaseCount.load(), releasesBefore);

    // The strike is held at this point, so the note-off must add exactly one release.
    rig.noteOff (60);
    EXPECT_EQ (params.releaseCount.load(), releasesBefore + 1);
}

TEST (VoiceModuleWiring, SelectingAFilterDuringANoteStartsItOnThatNote)
{
    SynthRig rig (48000.0, 256, 1);
    auto& voice = *rig.synth.getVoice (0);
    rig.noteOn (64);
    EXPECT_EQ (voice.getWestCoast().getParams().strikeCount.load(), 0);

    // No second note is sent: rendering alone has to swap the filter and start it on the sounding
    // note 64, with one strike.
    voice.parameterChanged ("FILTER_TYPE", 2.0f);
    auto& out = rig.render (256);
    EXPECT_EQ (voice.getCurrentFilter(), &voice.getWestCoast());
    EXPECT_EQ (voice.getWestCoast().getParams().strikeCount.load(), 1);
    EXPECT_EQ (voice.getWestCoast().getNote(), 64);
    EXPECT_TRUE (zyo::test::allFinite (out));
}

TEST (VoiceModuleWiring, MonitoredVpsFeedsTheSharedDisplayRing)
{
    // Declared before the synth and so destroyed after it, which keeps the ring valid for as long
    // as the voice may write to it.
    SharedDataObject shared (64);
    juce::MPEInstrument instrument;
    zyo::ZYOSynth synth (instrument);
    auto* voice = new zyo::ZYOVoice (0, nullptr, &shared);
    voice->getVPSOsc().getLissajous().setDisplayRing (&shared.chaosGraphBuffer);
    synth.addVoice (voice);
    synth.setCurrentPlaybackSampleRate (48000.0);
    synth.getOutStage().setNumChannels (2);
    voice->prepare (zyo::test::makeSpec (48000.0, 512));
    // Without a constant offset, and with full envelope amount and sustain, the held note keeps
    // the amplifier open for the whole test.
    for (const auto& [id, value] : { std::pair { "VCA_AMOUNT", 0.0f }, { "ADSR_AMOUNT", 1.0f }, { "ADSR_SUSTAIN", 1.0f } })
        voice->getVCA().parameterChanged (id, value);

    voice->setOscillatorType (1);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    synth.renderNextBlock (buffer, midi, 512);
    ASSERT_TRUE (voice->isMonitored());
    EXPECT_TRUE (voice->getVPSOsc().getLissajous().isDisplayEnabled());

    // 40 blocks of 512 samples are about 0.43 s at 48 kHz, time for records to reach the ring.
    for (int b = 0; b < 40; ++b)
        synth.renderNextBlock (buffer, {}, 512);
    const auto record = shared.chaosGraphBuffer.latest();
    EXPECT_EQ (record[2], 1.0f) << "Lissajous records are (x, y, 1, 0)";
    EXPECT_EQ (record[3], 0.0f);

    // Back to the ZYO oscillator: monitoring moves with it and the Lissajous display stops.
    voice->setOscillatorType (0);
    // Nothing is rendered after the switch, so the display must stop within the selection call
    // itself.
    EXPECT_FALSE (voice->getVPSOsc().getLissajous().isDisplayEnabled());
    EXPECT_TRUE (voice->getZYOsc().isMonitored());
}
