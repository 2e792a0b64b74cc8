/*
 * Times two voice filters and the down-sampling chain on stereo noise. The filter cases configure
 * their own type and hand it to runFilter, which applies the common settings and runs the loop;
 * the oversampler case has its own loop because its input is longer than its output. In each loop
 * the input is restored from a noise buffer prepared beforehand, so every iteration processes the
 * same samples, and the copy counts in the time.
 */
#include <benchmark/benchmark.h>

#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"
#include "engine/filters/PolyvoksFilter.h"
#include "engine/filters/XpanderFilter.h"

#include <cmath>

using namespace zyo;

namespace
{
constexpr double kBenchRate = 48000.0;
constexpr int kBenchBlock = 512;

// The fixed seed gives the same noise on every call. Values run from -1 up to, but not including,
// 1: a draw of 0.75 becomes 0.5.
void fillNoise (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (1234);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
}

// Seconds of audio rendered per second of wall time.
void reportRealTimeFactor (benchmark::State& state, int samplesPerIteration, double sampleRate)
{
    // The value is for a single iteration, here 512 / 48000 = 0.0107 s; this counter flag makes
    // the library multiply it by the iteration count.
    state.counters["rtf"] = benchmark::Counter ((double) samplesPerIteration / sampleRate,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

template <typename Filter>
void runFilter (benchmark::State& state, Filter& filter)
{
    // Callers set the cutoff before this point, while resonance and drive follow prepare. The
    // reset comes last, so timing starts after all settings are made.
    filter.prepare ({ kBenchRate, (juce::uint32) kBenchBlock, 2 });
    filter.setResonance (0.7f);
    filter.setDrive (2.0f);
    filter.reset();

    juce::AudioBuffer<float> source (2, kBenchBlock), work (2, kBenchBlock);
    fillNoise (source);

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            work.copyFrom (ch, 0, source, ch, 0, kBenchBlock);
        juce::dsp::AudioBlock<float> block (work);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    reportRealTimeFactor (state, kBenchBlock, kBenchRate);
}
} // namespace

// One voice's Xpander filter, stereo, 24 dB low-pass.
static void BM_XpanderFilter (benchmark::State& state)
{
    // The filter receives the address of this object, so it is declared first and destroyed last.
    const auto modes = XpanderFilterMode::createBuiltInModes();
    zyo::XpanderFilter filter (&modes);
    filter.setCutoff (2000.0f);
    runFilter (state, filter);
}
BENCHMARK (BM_XpanderFilter);

// One voice's Polyvoks filter, stereo, with chaos.
static void BM_PolyvoksFilter (benchmark::State& state)
{
    zyo::PolyvoksFilter filter;
    filter.setOffsets (0.05f, -0.05f);
    filter.parameterChanged ("POLYVOKS_CHAOS", 0.8f);
    filter.setCutoff (2000.0f);
    runFilter (state, filter);
}
BENCHMARK (BM_PolyvoksFilter);

// The down-sampling chain at 44.1 kHz with the default x4 (two stages), stereo.
static void BM_OversamplerChainDown (benchmark::State& state)
{
    constexpr double hostRate = 44100.0;
    const auto exponent = AudioBufferOverSamplerSampler<float>::chooseExponent (2, (float) hostRate, 200000.0f);
    auto chain = AudioBufferOverSamplerSampler<float>::createHalfBandChain (exponent);
    chain->initProcessing (kBenchBlock);

    // Fetched after initProcessing, and not freed here. The noise takes its length from this
    // buffer, so it follows whatever exponent was chosen.
    auto* raised = chain->getOversampledBuffer();
    juce::AudioBuffer<float> source (2, raised->getNumSamples()), output (2, kBenchBlock);
    fillNoise (source);

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            raised->copyFrom (ch, 0, source, ch, 0, source.getNumSamples());
        chain->processSamplesDown (output);
        benchmark::DoNotOptimize (output.getReadPointer (0));
    }

    // Counts the 512 output samples at the host rate, 11.6 ms of audio, not the longer raised
    // input.
    reportRealTimeFactor (state, kBenchBlock, hostRate);
}
BENCHMARK (BM_OversamplerChainDown);
