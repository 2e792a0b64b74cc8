#include "BenchProcessorRig.h"
#include "CpuTime.h"
#include "IdleMessageLoop.h"

#include <chrono>

using namespace zyo;
using namespace zyo::bench;

// A processor loaded with no audio running, no events and no editor: the CPU time the whole
// process spends over five seconds of waiting after the construction.
static void BM_IdleProcessorFiveSeconds (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        ZYOAudioProcessor processor;
        runIdleMessageLoop (std::chrono::milliseconds (200)); // what construction posted
        const auto before = cpuSeconds (RUSAGE_SELF);
        runIdleMessageLoop (std::chrono::milliseconds (5000));
        const auto spent = cpuSeconds (RUSAGE_SELF) - before;
        state.SetIterationTime (spent);
        state.counters["cpu_ms"] = spent * 1000.0;
        state.counters["cpu_percent"] = 100.0 * spent / 5.0;
    }
}
BENCHMARK (BM_IdleProcessorFiveSeconds)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

// Ten seconds of blocks with no note, the default sound at the default 4x: the CPU time of the
// render.
static void BM_SilentTenSeconds4x (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const ScopedOversamplingSettings oversampling (2);
    ZYOAudioProcessor processor;
    processor.prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    constexpr int kBlocks = (int) (10.0 * kRate / kBlock) + 1;

    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
        {
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlocks * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_SilentTenSeconds4x)->Unit (benchmark::kMillisecond);
