/*
 * Times two oscillators and one filter on their own, with no processor or voice around them. Each
 * case sets up its module once before the timed loop and then renders one block length per
 * iteration, which lets a shared helper turn the iteration count into seconds of audio. The VPS
 * and West Coast cases process whole blocks in place, while the Lissajou case steps one sample at
 * a time.
 */
#include <benchmark/benchmark.h>

#include "common/ParameterIds.h"
#include "engine/filters/WestCoastFilter.h"
#include "engine/oscillators/LissajouOsc.h"
#include "engine/oscillators/VPSOsc.h"

#include <cmath>

using namespace zyo;

// Each case renders 512-sample stereo blocks at 48 kHz and reports "rtf": seconds of audio
// rendered per second of CPU time (a real-time factor; 1 means just real time for one voice).

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void setRealTimeFactor (benchmark::State& state)
{
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate, benchmark::Counter::kIsRate);
}
} // namespace

static void BM_VPSOsc (benchmark::State& state)
{
    zyo::VPSOsc osc;
    osc.prepare ({ kRate, (juce::uint32) kBlock, 2 });
    osc.parameterChanged (zyo::ids::VPS_SPREAD_, 0.6f);
    osc.parameterChanged (zyo::ids::VPS_MIX_, 0.5f);
    osc.parameterChanged (zyo::ids::VPS_SIZE_, 0.5f);
    osc.parameterChanged (zyo::ids::VPS_MOD_D_, 0.5f);
    osc.parameterChanged (zyo::ids::VPS_MOD_V_, 0.5f);
    osc.parameterChanged (zyo::ids::VPS_V_VALUE_, 2.5f);
    osc.parameterChanged (zyo::ids::VPS_AA_ENABLED_, state.range (0) != 0 ? 1.0f : 0.0f);
    osc.getLissajous().parameterChanged (zyo::ids::LISSAJOU_LFO_, 0.0f);
    osc.getLissajous().parameterChanged (zyo::ids::LISSAJOU_FREQ_, 3.0f);
    osc.setNote (57, 0.0f);
    osc.noteOn (57, 1.0f, 0.0f);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        osc.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    setRealTimeFactor (state);
}
BENCHMARK (BM_VPSOsc)->Arg (0)->Arg (1);

static void BM_LissajouOsc (benchmark::State& state)
{
    zyo::LissajouOsc osc;
    osc.setSampleRate ((float) kRate);
    // 3 ms at 48 kHz, which is 144 samples.
    osc.setRampLength ((int) (kRate * 0.003));
    osc.parameterChanged (zyo::ids::LISSAJOU_LFO_, 0.0f);
    osc.parameterChanged (zyo::ids::LISSAJOU_RATIO_, 1.5f);
    osc.parameterChanged (zyo::ids::LISSAJOU_PHASE_, 0.25f);
    float sink = 0.0f;
    for (auto _ : state)
    {
        for (int n = 0; n < kBlock; ++n)
        {
            osc.process();
            // Summing the output gives every sample a use, so one DoNotOptimize per block is
            // enough to keep the inner loop's work alive.
            sink += osc.getOutput()[0];
        }
        benchmark::DoNotOptimize (sink);
    }
    setRealTimeFactor (state);
}
BENCHMARK (BM_LissajouOsc);

static void BM_WestCoastFilter (benchmark::State& state)
{
    zyo::WestCoastFilter filter;
    filter.prepare ({ kRate, (juce::uint32) kBlock, 2 });
    filter.parameterChanged (zyo::ids::WESTCOAST_DRIVE, 4.0f);
    filter.parameterChanged (zyo::ids::WESTCOAST_SYMMETRY, 0.3f);
    filter.parameterChanged (zyo::ids::WESTCOAST_LPG_MODE, (float) state.range (0));
    filter.noteOn (60, 1.0f, 0.0f);

    juce::AudioBuffer<float> input (2, kBlock), buffer (2, kBlock);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < kBlock; ++n)
            input.setSample (c, n, 0.5f * (float) std::sin (2.0 * 3.141592653589793 * 110.0 * n / kRate));
    juce::dsp::AudioBlock<float> block (buffer);

    int blocks = 0;
    for (auto _ : state)
    {
        // The filter overwrites its buffer, so each pass starts from a fresh copy of the sine;
        // otherwise it would filter its own output again. The copy is part of the measured time.
        buffer.makeCopyOf (input, true);
        // A strike every half second keeps the gate moving.
        if (++blocks % 47 == 0)
            filter.noteOn (60, 1.0f, 0.0f);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    setRealTimeFactor (state);
}
BENCHMARK (BM_WestCoastFilter)->Arg (0)->Arg (1)->Arg (2);
