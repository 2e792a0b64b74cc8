#include <benchmark/benchmark.h>

#include "processor/ZYOAudioProcessor.h"

using namespace zyo;

// Building a processor: the parameter layout, its state and the eight voices.
static void BM_ProcessorConstruction (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        ZYOAudioProcessor processor;
        benchmark::DoNotOptimize (&processor);
    }
}
BENCHMARK (BM_ProcessorConstruction)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
