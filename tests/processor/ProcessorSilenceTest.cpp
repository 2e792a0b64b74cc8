#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"

#include <cmath>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// -120 dBFS: what a filter state that cannot reach exact zero may leave.
constexpr float kSilence = 1.0e-6f;

struct Selection
{
    int oscillator, filter, oversampling;
};

// Every oscillator and every filter, each at the three oversampling settings a user meets.
std::vector<Selection> everySelection()
{
    std::vector<Selection> selections;
    for (const int oversampling : { 0, 1, 2 })
        for (int oscillator = 0; oscillator < 3; ++oscillator)
            for (int filter = 0; filter < 4; ++filter)
                selections.push_back ({ oscillator, filter, oversampling });
    return selections;
}

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            peak = std::isfinite (buffer.getSample (c, i)) ? juce::jmax (peak, std::abs (buffer.getSample (c, i)))
                                                           : std::numeric_limits<float>::infinity();
    return peak;
}

// Renders `seconds` of blocks (the first one carrying midi) and returns the peak of every sample.
float renderPeak (ZYOAudioProcessor& processor, double seconds, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, kBlock);
    float peak = 0.0f;
    for (int b = 0; b < (int) std::ceil (seconds * kRate / kBlock); ++b)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        peak = juce::jmax (peak, peakOf (buffer));
    }
    return peak;
}

juce::MidiBuffer fourNotes (bool on)
{
    juce::MidiBuffer midi;
    for (const int note : { 48, 55, 60, 64 })
        midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, note), 0);
    return midi;
}

// Runs check on a fresh, prepared processor for every oscillator, filter and oversampling setting.
template <typename Check>
void forEverySelection (Check&& check)
{
    for (const auto& s : everySelection())
    {
        SCOPED_TRACE (testing::Message() << "oscillator " << s.oscillator << ", filter " << s.filter
                                         << ", oversampling setting " << s.oversampling);
        ScopedOversamplingSettings settings (s.oversampling);
        ZYOAudioProcessor processor;
        selectSoundModules (processor, s.oscillator, s.filter);
        processor.prepareToPlay (kRate, kBlock);
        check (processor);
    }
}

int countActiveVoices (ZYOAudioProcessor& processor)
{
    int active = 0;
    for (int d = 0; d < processor.synth.getNumVoices(); ++d)
        active += processor.synth.getVoice (d)->isActive() ? 1 : 0;
    return active;
}
} // namespace

TEST (ProcessorSilence, TheDefaultSoundIsSilentBeforeAnyNote)
{
    ZYOAudioProcessor processor;
    processor.prepareToPlay (kRate, kBlock);
    EXPECT_LE (renderPeak (processor, 2.0), kSilence);
}

TEST (ProcessorSilence, EveryOscillatorAndFilterIsSilentBeforeAnyNote)
{
    forEverySelection ([] (ZYOAudioProcessor& processor) { EXPECT_LE (renderPeak (processor, 0.5), kSilence); });
}

// Four notes held for a quarter second and released: once the amplifier's release is over, the voices
// are free and the output is silent.
TEST (ProcessorSilence, AReleasedChordEndsInSilence)
{
    forEverySelection ([] (ZYOAudioProcessor& processor)
    {
        EXPECT_GT (renderPeak (processor, 0.25, fourNotes (true)), 0.01f);
        EXPECT_EQ (countActiveVoices (processor), 4);

        // The default preset's release is half a second.
        renderPeak (processor, 0.6, fourNotes (false));
        EXPECT_EQ (countActiveVoices (processor), 0);
        EXPECT_LE (renderPeak (processor, 1.0), kSilence);
    });
}
