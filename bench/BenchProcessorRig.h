#pragma once

#include <benchmark/benchmark.h>

#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"

namespace zyo::bench
{
inline constexpr double kRate = 48000.0;
inline constexpr int kBlock = 512;

inline void setParameter (ZYOAudioProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// OSC_TYPE_ offers ZYO and VPS, FILTER_TYPE Ladder, Xpander and West Coast; the noise oscillator and the
// Polyvoks filter are selected on the voices.
inline void selectSoundModules (ZYOAudioProcessor& processor, int oscillator, int filter)
{
    if (oscillator < 2)
        setParameter (processor, "OSC_TYPE_", (float) oscillator);
    if (filter < 3)
        setParameter (processor, "FILTER_TYPE", (float) filter);
    for (int d = 0; d < processor.synth.getNumVoices(); ++d)
    {
        if (oscillator >= 2)
            processor.synth.getVoice (d)->parameterChanged ("OSC_TYPE_", (float) oscillator);
        if (filter >= 3)
            processor.synth.getVoice (d)->parameterChanged ("FILTER_TYPE", (float) filter);
    }
}

// The oversampling setting that processors built in this scope read.
class ScopedOversamplingSetting
{
public:
    explicit ScopedOversamplingSetting (int exponent)
        : config (ZYOSingleton::getInstance()->config), previous (config.generalOversamplingFactor)
    {
        config.generalOversamplingFactor = exponent;
    }
    ~ScopedOversamplingSetting() { config.generalOversamplingFactor = previous; }

private:
    ConfigFile& config;
    int previous;
};

// Seconds of audio per second of CPU.
inline void reportRealTimeFactor (benchmark::State& state)
{
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate, benchmark::Counter::kIsRate);
}

// Prepares the processor, starts eight held notes and renders blocks while the state runs.
inline void renderHeldChord (benchmark::State& state, ZYOAudioProcessor& processor)
{
    processor.prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int n = 0; n < 8; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * n, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}
} // namespace zyo::bench
