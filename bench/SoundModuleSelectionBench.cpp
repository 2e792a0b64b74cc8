#include "BenchProcessorRig.h"

using namespace zyo;

using namespace zyo::bench;

namespace
{
// Eight held notes through the whole processor with the given oscillator (0 ZYO, 1 VPS, 2 noise), filter
// (0 Ladder, 1 Xpander, 2 West Coast, 3 Polyvoks) and oversampling setting (2 = the default 4x).
void renderHeldNotes (benchmark::State& state, int numNotes)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const ScopedOversamplingSettings oversampling ((int) state.range (2));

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

    renderHeldChord (state, processor, numNotes);
    state.counters["factor"] = processor.oversamplingFactor;
}

void renderEightHeldNotes (benchmark::State& state) { renderHeldNotes (state, 8); }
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

// One held note while the seven other enabled voices sit idle (silent, key up): what idle voices cost.
static void BM_OneNoteSevenIdleVoices4x (benchmark::State& state) { renderHeldNotes (state, 1); }
BENCHMARK (BM_OneNoteSevenIdleVoices4x)->ArgNames ({ "osc", "filter", "os" })
    ->Args ({ 0, 0, 2 })->Args ({ 1, 0, 2 })->Unit (benchmark::kMicrosecond);
