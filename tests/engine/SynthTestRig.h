/*
 * Provides a complete synth for tests that drive it with MIDI and inspect its voices or output.
 * Construction adds the voices, sets their amplifiers and prepares everything, in that order,
 * because the later steps loop over the voices already added. Notes are sent by rendering a short
 * block with one event, so sending a note also advances time. All rendering shares one buffer,
 * which the next render or note call overwrites.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ZYOSynth.h"
#include "engine/EngineTestHelpers.h"

#include <initializer_list>
#include <utility>

namespace zyo::test
{
// A synth with eight prepared voices, all enabled, no parameter tree, shuffle off, and an amplifier that
// only opens with the envelope (offset closed, envelope amount 1, sustain 1).
struct SynthRig
{
    explicit SynthRig (double rate = 48000.0, int blockSize = 512, int enabledVoices = 8)
        : sampleRate (rate), maxBlock (blockSize)
    {
        // Every voice is created whatever enabledVoices says; that number only decides how many,
        // counted from index 0, are enabled. The raw pointer goes to the synth and the rig does
        // not delete it.
        for (int d = 0; d < ZYOSynth::kMaxVoices; ++d)
        {
            auto* voice = new ZYOVoice (d, nullptr, nullptr);
            voice->setEnabled (d < enabledVoices);
            synth.addVoice (voice);
        }
        synth.parameterChanged ("VOICES_SHUFFLE", 0.0f);
        setAmplifier ({ { "VCA_AMOUNT", 0.0f }, { "ADSR_AMOUNT", 1.0f }, { "ADSR_ATTACK", 0.001f },
                        { "ADSR_DECAY", 0.01f }, { "ADSR_SUSTAIN", 1.0f }, { "ADSR_RELEASE", 0.1f } });
        prepare();
    }

    // Uses the current sampleRate and maxBlock, so a test can change those members and call this
    // again.
    void prepare()
    {
        synth.setCurrentPlaybackSampleRate (sampleRate);
        synth.getOutStage().setNumChannels (2);
        for (int d = 0; d < synth.getNumVoices(); ++d)
            synth.getVoice (d)->prepare (makeSpec (sampleRate, maxBlock));
    }

    void setAmplifier (std::initializer_list<std::pair<const char*, float>> values)
    {
        for (int d = 0; d < synth.getNumVoices(); ++d)
            for (const auto& [id, value] : values)
                synth.getVoice (d)->getVCA().parameterChanged (id, value);
    }

    template <typename Function>
    void forEachVoice (Function&& f)
    {
        for (int d = 0; d < synth.getNumVoices(); ++d)
            f (*synth.getVoice (d));
    }

    // Renders one block with the given MIDI; returns the block.
    juce::AudioBuffer<float>& render (const juce::MidiBuffer& midi, int numSamples)
    {
        // The last argument lets the buffer keep its memory when the size shrinks. Keep numSamples
        // within maxBlock, the block size the voices were prepared for.
        buffer.setSize (2, numSamples, false, false, true);
        buffer.clear();
        synth.renderNextBlock (buffer, midi, numSamples);
        return buffer;
    }

    juce::AudioBuffer<float>& render (int numSamples) { return render (juce::MidiBuffer(), numSamples); }

    void noteOn (int note, int channel = 1, juce::uint8 velocity = 100)
    {
        juce::MidiBuffer midi;
        // The event sits at sample 0 of a 32-sample block. At 48 kHz that is 0.67 ms, less than
        // the 1 ms attack set above, so the envelope is still rising on return.
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, velocity), 0);
        render (midi, 32);
    }

    void noteOff (int note, int channel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOff (channel, note), 0);
        render (midi, 32);
    }

    // Voice index that plays the note on the channel, or -1.
    int voiceWithNote (int note, int channel = 1)
    {
        // The search goes upwards and stops at the first match, so the lowest index is returned if
        // several voices hold the same note.
        for (int d = 0; d < synth.getNumVoices(); ++d)
        {
            auto* voice = synth.getVoice (d);
            if (voice->hasValidNote() && voice->getNote().initialNote == note && voice->getNote().midiChannel == channel)
                return d;
        }
        return -1;
    }

    int numActiveVoices()
    {
        int n = 0;
        forEachVoice ([&] (ZYOVoice& v) { n += v.isActive() ? 1 : 0; });
        return n;
    }

    double sampleRate;
    int maxBlock;
    // Must be declared before synth, which takes it in its initialiser; members are built in
    // declaration order.
    juce::MPEInstrument instrument;
    ZYOSynth synth { instrument };
    juce::AudioBuffer<float> buffer;
};
} // namespace zyo::test
