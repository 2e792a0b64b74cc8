#pragma once

#include <benchmark/benchmark.h>

#include "processor/ZYOAudioProcessor.h"
#include "support/ProcessorRig.h"

namespace zyo::bench
{
inline constexpr double kRate = 48000.0;
inline constexpr int kBlock = 512;

using test::ScopedOversamplingSettings;
using test::selectSoundModules;
using test::setParameter;

// Seconds of audio per second of CPU.
inline void reportRealTimeFactor (benchmark::State& state)
{
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate, benchmark::Counter::kIsRate);
}

// Prepares the processor, starts the held notes (eight unless told) and renders blocks while the state runs.
inline void renderHeldChord (benchmark::State& state, ZYOAudioProcessor& processor, int numNotes = 8)
{
    processor.prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int n = 0; n < numNotes; ++n)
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
