#include <benchmark/benchmark.h>

#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void setParameter (ZYOAudioProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// OSC_TYPE_ offers ZYO and VPS, FILTER_TYPE Ladder, Xpander and West Coast; the noise oscillator and the
// Polyvoks filter are selected on the voices.
void selectSoundModules (ZYOAudioProcessor& processor, int oscillator, int filter)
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

// Eight held notes through the whole processor with the given oscillator (0 ZYO, 1 VPS, 2 noise), filter
// (0 Ladder, 1 Xpander, 2 West Coast, 3 Polyvoks) and oversampling setting (2 = the default 4x).
void renderEightHeldNotes (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto& config = ZYOSingleton::getInstance()->config;
    const auto previousSetting = config.generalOversamplingFactor;
    config.generalOversamplingFactor = (int) state.range (2);

    {
        ZYOAudioProcessor processor;
        for (int d = 0; d < 8; ++d)
            setParameter (processor, "VOICES_ENABLED_NUM_" + juce::String (d), 1.0f);
        setParameter (processor, "VCA_AMOUNT", 0.0f);
        setParameter (processor, "ADSR_AMOUNT", 1.0f);
        setParameter (processor, "ADSR_SUSTAIN", 1.0f);
        setParameter (processor, "LADDER_FREQ", 2000.0f);
        setParameter (processor, "LADDER_RES", 0.5f);
        setParameter (processor, "VPS_SPREAD_", 0.3f);
        setParameter (processor, "VPS_MOD_D_", 0.5f);
        setParameter (processor, "VPS_MOD_V_", 0.5f);
        selectSoundModules (processor, (int) state.range (0), (int) state.range (1));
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

        // Seconds of audio per second of CPU.
        state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate, benchmark::Counter::kIsRate);
        state.counters["factor"] = processor.oversamplingFactor;
    }

    config.generalOversamplingFactor = previousSetting;
}
} // namespace

// The reference case: VPS into the Ladder at the default 4x.
static void BM_EightNotesVpsLadder4x (benchmark::State& state) { renderEightHeldNotes (state); }
BENCHMARK (BM_EightNotesVpsLadder4x)->Args ({ 1, 0, 2 })->Unit (benchmark::kMicrosecond);

// Each oscillator into the Ladder, and each filter after the VPS oscillator, at the default 4x.
static void BM_EightNotesOscillator4x (benchmark::State& state) { renderEightHeldNotes (state); }
BENCHMARK (BM_EightNotesOscillator4x)->ArgNames ({ "osc", "filter", "os" })
    ->Args ({ 0, 0, 2 })->Args ({ 1, 0, 2 })->Args ({ 2, 0, 2 })->Unit (benchmark::kMicrosecond);

static void BM_EightNotesFilter4x (benchmark::State& state) { renderEightHeldNotes (state); }
BENCHMARK (BM_EightNotesFilter4x)->ArgNames ({ "osc", "filter", "os" })
    ->Args ({ 1, 0, 2 })->Args ({ 1, 1, 2 })->Args ({ 1, 2, 2 })->Args ({ 1, 3, 2 })->Unit (benchmark::kMicrosecond);

// The same reference without oversampling, for the cost of the raised rate itself.
static void BM_EightNotesVpsLadderHostRate (benchmark::State& state) { renderEightHeldNotes (state); }
BENCHMARK (BM_EightNotesVpsLadderHostRate)->Args ({ 1, 0, 0 })->Unit (benchmark::kMicrosecond);
