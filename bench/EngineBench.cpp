#include <benchmark/benchmark.h>

#include "engine/ZYOSynth.h"
#include "processor/ZYOAudioProcessor.h"

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void setParameter (ZYOAudioProcessor& processor, const char* id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Seconds of audio rendered per second of CPU, as a counter next to the time per block.
void reportRealTimeFactor (benchmark::State& state)
{
    state.counters["realtime_factor"] =
        benchmark::Counter ((double) state.iterations() * kBlock / kRate, benchmark::Counter::kIsRate);
}
} // namespace

// Eight held notes through the ZYO oscillator and the Ladder filter, the full processor path with the
// oversampling settings in force (4x by default).
static void BM_EightHeldNotesZyoLadder (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ZYOAudioProcessor processor;
    for (int d = 0; d < 8; ++d)
        setParameter (processor, ("VOICES_ENABLED_NUM_" + juce::String (d)).toRawUTF8(), 1.0f);
    setParameter (processor, "VCA_AMOUNT", 0.0f);
    setParameter (processor, "ADSR_AMOUNT", 1.0f);
    setParameter (processor, "ADSR_SUSTAIN", 1.0f);
    setParameter (processor, "LADDER_FREQ", 2000.0f);
    setParameter (processor, "LADDER_RES", 0.5f);
    setParameter (processor, "CONTOUR_AMOUNT", 0.3f);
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
BENCHMARK (BM_EightHeldNotesZyoLadder)->Unit (benchmark::kMicrosecond);

// The parts on their own, one voice's worth (stereo, 512 samples): where the time goes.
static void BM_ZyoOscillatorBlock (benchmark::State& state)
{
    zyo::ZYOsc osc;
    osc.prepare ({ kRate, (juce::uint32) kBlock, 2 });
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        osc.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}
BENCHMARK (BM_ZyoOscillatorBlock)->Unit (benchmark::kMicrosecond);

static void BM_LadderBlock (benchmark::State& state)
{
    zyo::Ladder ladder;
    ladder.parameterChanged ("LADDER_RES", 0.5f);
    ladder.parameterChanged ("CONTOUR_AMOUNT", 0.3f);
    ladder.prepare ({ kRate, (juce::uint32) kBlock, 2 });
    ladder.noteOn (60, 1.0f, 0.0f);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::dsp::AudioBlock<float> block (buffer);
    juce::Random random (7);
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        ladder.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}
BENCHMARK (BM_LadderBlock)->Unit (benchmark::kMicrosecond);

static void BM_AmplifierAndGainBlock (benchmark::State& state)
{
    zyo::ZYOVCA vca;
    zyo::VoiceGain gain;
    vca.parameterChanged ("ADSR_AMOUNT", 1.0f);
    vca.prepare ({ kRate, (juce::uint32) kBlock, 2 });
    gain.prepare (kRate);
    vca.noteOn (1.0f);
    juce::AudioBuffer<float> buffer (2, kBlock);
    for (auto _ : state)
    {
        vca.computeGains (kBlock);
        gain.process (juce::dsp::AudioBlock<float> (buffer), false);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}
BENCHMARK (BM_AmplifierAndGainBlock)->Unit (benchmark::kMicrosecond);
