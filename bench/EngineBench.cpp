/*
 * Measures the sound engine first as a whole processor playing a chord, then as single parts fed
 * one block at a time. Each case does its setup before the timed loop and leaves only the block
 * work inside it. All of them render 512 samples per iteration at 48 kHz and report through the
 * shared real-time factor, so their figures can be compared directly.
 */
#include "BenchProcessorRig.h"

#include "engine/ZYOSynth.h"

using namespace zyo;

using namespace zyo::bench;

// Eight held notes through the ZYO oscillator and the Ladder filter at the host rate (no oversampling),
// with every voice's modulation sources running.
static void BM_EightHeldNotesZyoLadder (benchmark::State& state)
{
    // Declared before the processor, as is the oversampling setting, so both are in place when it
    // is constructed and outlive it.
    const juce::ScopedJuceInitialiser_GUI juce;
    const ScopedOversamplingSettings hostRate (0);

    ZYOAudioProcessor processor;
    for (int d = 0; d < 8; ++d)
        setParameter (processor, "VOICES_ENABLED_NUM_" + juce::String (d), 1.0f);
    selectSoundModules (processor, 0, 0);
    setParameter (processor, "VCA_AMOUNT", 0.0f);
    setParameter (processor, "ADSR_AMOUNT", 1.0f);
    setParameter (processor, "ADSR_SUSTAIN", 1.0f);
    setParameter (processor, "LADDER_FREQ", 2000.0f);
    setParameter (processor, "LADDER_RES", 0.5f);
    setParameter (processor, "CONTOUR_AMOUNT", 0.3f);
    // Prepares the processor itself, so the parameters above are set before prepareToPlay runs.
    renderHeldChord (state, processor);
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
    // One iteration is 512 / 48000 = 10.7 ms of audio, so 0.1 ms of CPU time per iteration reads
    // as about 107.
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
        // The filter overwrites the block in place, so without new input it would be fed its own
        // output. The 1024 draws per iteration are part of the measured time.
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
        // Only the sample count goes in here, and the buffer passes through gain alone; the figure
        // is the cost of both steps together.
        vca.computeGains (kBlock);
        gain.process (juce::dsp::AudioBlock<float> (buffer), false);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}
BENCHMARK (BM_AmplifierAndGainBlock)->Unit (benchmark::kMicrosecond);
