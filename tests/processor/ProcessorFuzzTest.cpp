/*
 * Throws seeded parameter sets and MIDI streams at the processor over many rates, block sizes,
 * sound modules and oversampling settings. Each block's output has to stay finite, and the fuzz
 * test also checks the voice count after each block. A table row picks the set-up,
 * applyParameterSet and makeBlockMidi draw from one generator per row, and the peak shows whether
 * sound came out at all. Since that generator is shared, adding or moving a draw changes
 * everything a seed produces after it.
 */
#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"

#include <cmath>

using namespace zyo;

using namespace zyo::test;

namespace
{
enum class ParameterSet { defaults, minimum, maximum, random };
enum class MidiStream { mixed, burstOfNotes, mpeAllChannels, garbage };

// One row of the fuzz table. hostBlock may be far larger or smaller than preparedBlock, as in 256
// / 8192 or 4096 / 100, so that both long and short host blocks are covered.
struct FuzzCase
{
    juce::int64 seed;
    double sampleRate;
    int preparedBlock;
    int hostBlock;
    ParameterSet parameters;
    MidiStream midi;
    bool mpe;
    int oscillator;   // 0 ZYO, 1 VPS, 2 noise
    int filter;       // 0 Ladder, 1 Xpander, 2 West Coast, 3 Polyvoks
    int oversampling; // General_Oversampling_Factor
};

// Writes normalised values to every parameter the processor has. The defaults set returns without
// writing, so it keeps whatever the caller configured before, and only the random set uses up
// draws from the generator.
void applyParameterSet (ZYOAudioProcessor& processor, ParameterSet set, juce::Random& random)
{
    if (set == ParameterSet::defaults)
        return;

    for (auto* parameter : processor.getParameters())
    {
        const auto value = set == ParameterSet::minimum ? 0.0f : set == ParameterSet::maximum ? 1.0f : random.nextFloat();
        parameter->setValueNotifyingHost (value);
    }
}

juce::uint8 dataByte (juce::Random& random, bool allowOutOfRange)
{
    // Values from 128 up have the status bit set and are not legal MIDI data bytes; only the
    // garbage stream sends them.
    return (juce::uint8) (allowOutOfRange ? random.nextInt (256) : random.nextInt (128));
}

juce::MidiMessage randomMessage (juce::Random& random, bool garbage)
{
    // Zero-based, as the low half of a raw status byte needs it. The juce factory functions count
    // channels from 1, hence channel + 1 in the pitch-wheel cases.
    const auto channel = random.nextInt (16);
    const auto d1 = dataByte (random, garbage);
    const auto d2 = dataByte (random, garbage);

    // Nine equally likely draws, two of which are note-ons, so notes start about twice as often as
    // they are released one by one.
    switch (random.nextInt (9))
    {
        case 0:
        case 1: return juce::MidiMessage (0x90 | channel, d1, d2);             // note on, velocity may be 0
        case 2: return juce::MidiMessage (0x80 | channel, d1, d2);             // note off, often without note on
        // Only the two ends of the 14-bit range; case 7 covers the values between.
        case 3: return juce::MidiMessage::pitchWheel (channel + 1, random.nextBool() ? 0 : 16383);
        case 4: return juce::MidiMessage (0xB0 | channel, d1, d2);             // any controller
        case 5: return juce::MidiMessage (0xD0 | channel, d1);                 // channel pressure
        case 6: return juce::MidiMessage (0xA0 | channel, d1, d2);             // polyphonic aftertouch
        case 7: return juce::MidiMessage::pitchWheel (channel + 1, random.nextInt (16384));
        default: return juce::MidiMessage (0xB0 | channel, 123, 0);            // all notes off
    }
}

// Builds the events of one block. The mixed and garbage streams are drawn anew each time, while
// the other two follow a script tied to the block index.
juce::MidiBuffer makeBlockMidi (MidiStream stream, int block, int numSamples, juce::Random& random)
{
    juce::MidiBuffer midi;
    switch (stream)
    {
        case MidiStream::mixed:
        case MidiStream::garbage:
            // The decrement comes before the test, so a draw of 0 gives no event and 11 gives
            // eleven. Positions run from -2 to numSamples + 1, for 512 samples -2 to 513, so some
            // events lie just outside the block.
            for (int e = random.nextInt (12); --e >= 0;)
                midi.addEvent (randomMessage (random, stream == MidiStream::garbage), random.nextInt (numSamples + 4) - 2);
            break;

        case MidiStream::burstOfNotes:
            // Pitch repeats every 128 notes and channel every 16, so the 1000 note-ons cover 128
            // channel and pitch pairs, each seven or eight times. Velocity follows the pitch, so
            // pitch 0 comes with velocity 0, which MIDI reads as a note-off.
            if (block == 1)
                for (int n = 0; n < 1000; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1 + n % 16, n % 128, (juce::uint8) (n % 128)),
                                   random.nextInt (numSamples));
            // Runs through the same channel and pitch pairs as block 1, so every note of the burst
            // gets its release.
            if (block == 3)
                for (int n = 0; n < 1000; ++n)
                    midi.addEvent (juce::MidiMessage::noteOff (1 + n % 16, n % 128), random.nextInt (numSamples));
            break;

        case MidiStream::mpeAllChannels:
            // Sixteen notes at once, pitches 41 to 56 on a channel each, twice as many as there
            // are voices.
            if (block == 0)
                for (int ch = 1; ch <= 16; ++ch)
                    midi.addEvent (juce::MidiMessage::noteOn (ch, 40 + ch, (juce::uint8) 90), 0);
            for (int ch = 1; ch <= 16; ++ch)
            {
                // Each channel jumps between the two ends of the range from block to block, and
                // neighbouring channels go opposite ways: in block 0 channel 1 gets 16383 and
                // channel 2 gets 0.
                midi.addEvent (juce::MidiMessage::pitchWheel (ch, (block + ch) % 2 == 0 ? 0 : 16383), random.nextInt (numSamples));
                midi.addEvent (juce::MidiMessage::channelPressureChange (ch, random.nextInt (128)), random.nextInt (numSamples));
                midi.addEvent (juce::MidiMessage::controllerEvent (ch, 74, random.nextInt (128)), random.nextInt (numSamples));
            }
            if (block == 6)
                for (int ch = 1; ch <= 16; ++ch)
                    midi.addEvent (juce::MidiMessage::noteOff (ch, 40 + ch), 0);
            break;
    }
    return midi;
}
} // namespace

TEST (ProcessorFuzz, ParameterSetsAndMidiStreamsNeverBreakTheOutput)
{
    const FuzzCase cases[] = {
        { 1, 48000.0, 512, 512, ParameterSet::defaults, MidiStream::mixed, false, 0, 0, 2 },
        { 2, 22050.0, 64, 1, ParameterSet::random, MidiStream::mixed, false, 1, 1, 2 },
        { 3, 192000.0, 8192, 8192, ParameterSet::maximum, MidiStream::burstOfNotes, false, 2, 2, 2 },
        { 4, 44100.0, 256, 8192, ParameterSet::minimum, MidiStream::garbage, false, 1, 3, 2 },
        { 5, 96000.0, 128, 777, ParameterSet::random, MidiStream::mpeAllChannels, true, 2, 3, 2 },
        { 6, 88200.0, 1, 3, ParameterSet::maximum, MidiStream::mixed, true, 1, 2, 1 },
        { 7, 32000.0, 4096, 100, ParameterSet::random, MidiStream::garbage, true, 0, 3, 3 },
        { 8, 176400.0, 480, 480, ParameterSet::defaults, MidiStream::mpeAllChannels, true, 1, 1, 0 },
        { 9, 48000.0, 33, 1024, ParameterSet::random, MidiStream::burstOfNotes, false, 2, 1, 2 },
        { 10, 192000.0, 2048, 4096, ParameterSet::random, MidiStream::garbage, false, 0, 2, 4 },
        { 11, 22050.0, 8192, 8192, ParameterSet::minimum, MidiStream::burstOfNotes, true, 2, 0, 0 },
        { 12, 44100.0, 512, 512, ParameterSet::maximum, MidiStream::garbage, false, 1, 0, 2 },
        { 13, 48000.0, 256, 256, ParameterSet::maximum, MidiStream::mpeAllChannels, true, 1, 3, 2 },
        { 14, 48000.0, 128, 300, ParameterSet::defaults, MidiStream::burstOfNotes, false, 1, 2, 0 },
        { 15, 44100.0, 100, 100, ParameterSet::maximum, MidiStream::mixed, false, 2, 1, 2 },
        { 16, 96000.0, 512, 512, ParameterSet::defaults, MidiStream::garbage, false, 1, 3, 0 },
    };

    int audibleCases = 0;
    for (const auto& c : cases)
    {
        float peak = 0.0f;
        SCOPED_TRACE (testing::Message() << "seed " << c.seed << " rate " << c.sampleRate << " blocks "
                                         << c.preparedBlock << "/" << c.hostBlock << " oscillator " << c.oscillator
                                         << " filter " << c.filter << " oversampling " << c.oversampling);
        juce::Random random (c.seed);
        // Declared ahead of the processor, so it is in place when the processor is constructed and
        // is destroyed only after it.
        ScopedOversamplingSettings oversampling (c.oversampling);
        ZYOAudioProcessor processor;
        configureEightVoiceEnvelopePatch (processor);
        applyParameterSet (processor, c.parameters, random);
        // Comes after the parameter set, which writes every parameter and would overwrite a module
        // choice made earlier.
        selectSoundModules (processor, c.oscillator, c.filter);
        processor.synth.setMpeMode (c.mpe);
        processor.prepareToPlay (c.sampleRate, c.preparedBlock);

        juce::AudioBuffer<float> buffer (2, c.hostBlock);
        const auto totalSamples = (int) (c.sampleRate * 0.08);
        // About 80 ms of audio, held between 8 and 400 blocks. At 48000 Hz with 512 samples, 3840
        // / 512 gives 7, raised to 8; one-sample blocks at 22050 Hz stop at 400. The scripted
        // streams act as late as block 6, so the lower limit must not drop below 7.
        const auto blocks = juce::jlimit (8, 400, totalSamples / c.hostBlock);
        for (int b = 0; b < blocks; ++b)
        {
            auto midi = makeBlockMidi (c.midi, b, c.hostBlock, random);
            // Redraws the whole set at blocks 3, 10, 17 and so on, while notes are sounding.
            // selectSoundModules is not called again afterwards.
            if (c.parameters == ParameterSet::random && b % 7 == 3)
                applyParameterSet (processor, c.parameters, random);
            processor.processBlock (buffer, midi);

            ASSERT_TRUE (isFinite (buffer)) << "block " << b;
            peak = juce::jmax (peak, buffer.getMagnitude (0, c.hostBlock));
            int active = 0;
            for (int d = 0; d < processor.synth.getNumVoices(); ++d)
                active += processor.synth.getVoice (d)->isActive() ? 1 : 0;
            ASSERT_EQ (processor.synth.getNumVoices(), 8);
            ASSERT_LE (active, 8);
        }
        audibleCases += peak > 0.0f ? 1 : 0;
    }
    // The streams do reach the voices: most cases make sound (the minimum set disables every voice).
    EXPECT_GE (audibleCases, 11);
}

TEST (ProcessorFuzz, SampleRatesAndBlockSizesAcrossTheRange)
{
    struct Case { double rate; int oversampling; };
    const Case cases[] = { { 22050.0, 2 }, { 44100.0, 2 }, { 48000.0, 2 }, { 96000.0, 2 }, { 192000.0, 2 },
                           { 22050.0, 0 }, { 48000.0, 0 }, { 96000.0, 0 }, { 48000.0, 3 }, { 44100.0, 1 } };
    const int blockSizes[] = { 1, 7, 64, 1000, 8192 };
    for (const auto& c : cases)
    {
        ScopedOversamplingSettings settings (c.oversampling);
        ZYOAudioProcessor processor;
        configureEightVoiceEnvelopePatch (processor);
        // The same processor is prepared again for each size without any note-off in between, so
        // every prepareToPlay after the first meets one that has just been playing.
        for (const auto blockSize : blockSizes)
        {
            processor.prepareToPlay (c.rate, blockSize);
            juce::AudioBuffer<float> buffer (2, blockSize);
            auto midi = chordOfEight();
            float peak = 0.0f;
            // Around 4096 samples for each size: 4096 blocks of 1, 585 of 7, 4 of 1000. For 8192
            // the division gives 0, and the lower limit makes it two blocks.
            for (int b = 0; b < juce::jmax (2, 4096 / blockSize); ++b)
            {
                processor.processBlock (buffer, midi);
                // The chord goes out with the first block only; left in the buffer, it would
                // strike again in every block.
                midi.clear();
                ASSERT_TRUE (isFinite (buffer)) << c.rate << " " << c.oversampling << " " << blockSize;
                peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
            }
            EXPECT_GT (peak, 0.0f) << c.rate << " " << c.oversampling << " " << blockSize;
        }
    }
}
