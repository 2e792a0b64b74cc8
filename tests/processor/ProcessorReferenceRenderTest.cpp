#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kHeldBlocks = 160;    // about 1.7 s with the keys down
constexpr int kReleaseBlocks = 80;  // then about 0.85 s of tails
constexpr juce::int64 kSeed = 20261217;

// How far the render may stray from the stored one: the error's energy below the signal's.
// The voice kernels' table and polynomial maps move values by a few parts in a million of
// full scale, well under the level where a change of sound could be heard.
constexpr double kToleranceDb = -100.0;

const char* const kReferenceName = "DefaultPresetChord.f32";

juce::File referenceFile()
{
    return juce::File (ZYO_TEST_SOURCE_DIR).getChildFile ("processor/reference").getChildFile (kReferenceName);
}

// The processor as it starts (its embedded preset), with all eight voices on, playing eight held
// notes at the default 4x oversampling, then letting them go. Interleaved stereo.
std::vector<float> renderDefaultPresetChord()
{
    const ScopedOversamplingSettings oversampling (2);
    ZYOAudioProcessor processor;
    for (int d = 0; d < 8; ++d)
        setParameter (processor, "VOICES_ENABLED_NUM_" + juce::String (d), 1.0f);
    processor.setRandomSeed (kSeed);
    processor.prepareToPlay (kRate, kBlock);

    juce::AudioBuffer<float> buffer (2, kBlock);
    std::vector<float> rendered;
    rendered.reserve ((size_t) (kHeldBlocks + kReleaseBlocks) * kBlock * 2);

    auto midi = chordOfEight();
    for (int b = 0; b < kHeldBlocks + kReleaseBlocks; ++b)
    {
        if (b == kHeldBlocks)
            for (int n = 0; n < 8; ++n)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + 3 * n), 17 * n);
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int i = 0; i < kBlock; ++i)
        {
            rendered.push_back (buffer.getSample (0, i));
            rendered.push_back (buffer.getSample (1, i));
        }
    }
    return rendered;
}

std::vector<float> readReference()
{
    juce::MemoryBlock data;
    if (! referenceFile().loadFileAsData (data))
        return {};
    std::vector<float> values (data.getSize() / sizeof (float));
    juce::MemoryInputStream stream (data, false);
    for (auto& v : values)
        v = stream.readFloat(); // little-endian on disk
    return values;
}

void writeReference (const std::vector<float>& values)
{
    juce::MemoryOutputStream stream;
    for (const auto v : values)
        stream.writeFloat (v);
    referenceFile().replaceWithData (stream.getData(), stream.getDataSize());
}

// Error energy over signal energy of one channel, in dB.
double errorDb (const std::vector<float>& rendered, const std::vector<float>& reference, int channel)
{
    double error = 0.0, signal = 0.0;
    for (size_t i = (size_t) channel; i < reference.size(); i += 2)
    {
        const double d = (double) rendered[i] - (double) reference[i];
        error += d * d;
        signal += (double) reference[i] * (double) reference[i];
    }
    if (error == 0.0)
        return -400.0;
    return signal > 0.0 ? 10.0 * std::log10 (error / signal) : 400.0;
}
} // namespace

// The default sound, start to end of its tails, against the render stored with the sources.
// ZYO_WRITE_REFERENCE=1 stores a new one (only after a change that is meant to change the sound).
TEST (ProcessorReferenceRender, DefaultPresetChordMatchesTheStoredRender)
{
    const auto rendered = renderDefaultPresetChord();

    if (const char* write = std::getenv ("ZYO_WRITE_REFERENCE"); write != nullptr && write[0] == '1')
        writeReference (rendered);

    const auto reference = readReference();
    ASSERT_EQ (reference.size(), rendered.size()) << referenceFile().getFullPathName();

    double peak = 0.0;
    for (const auto v : reference)
        peak = std::max (peak, (double) std::abs (v));
    ASSERT_GT (peak, 0.01);

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        const auto db = errorDb (rendered, reference, channel);
        RecordProperty (channel == 0 ? "leftErrorDb" : "rightErrorDb", juce::String (db, 1).toStdString());
        EXPECT_LE (db, kToleranceDb);
    }

    // The release reaches silence: the tails end.
    const auto tail = rendered.end() - 2 * kBlock;
    EXPECT_TRUE (std::all_of (tail, rendered.end(), [] (float v) { return std::abs (v) < 1.0e-4f; }));
}

// One seed, one render: two processors with the same seed give the same samples.
TEST (ProcessorReferenceRender, RendersAreRepeatable)
{
    EXPECT_TRUE (renderDefaultPresetChord() == renderDefaultPresetChord());
}
