#include "BenchProcessorRig.h"

#include "modulation/editing/ModulationSystem.h"

using namespace zyo;

using namespace zyo::bench;

namespace
{
enum class Routing
{
    none,          // every source runs, nothing is connected
    defaultPreset, // the embedded preset's eight connections
    everySource    // each of the 19 source outputs drives a sound parameter
};

void clearRouting (ZYOAudioProcessor& processor)
{
    auto& system = *processor.modulationSystem;
    for (int v = 0; v < system.getNumVoiceContexts(); ++v)
        if (auto* context = system.getVoiceContext (v))
            if (auto* matrix = context->getMatrix())
                matrix->clearAllConnections();
}

void connectEverySource (ZYOAudioProcessor& processor)
{
    const char* targets[] = { "LADDER_FREQ", "LADDER_RES", "VPS_D_VALUE_", "VPS_V_VALUE_", "VCA_AMOUNT", "OUT_BALANCE" };
    int t = 0;
    for (const auto& [kind, outputs] : std::vector<std::pair<juce::String, int>> {
             { "MPE", 7 }, { "MLFO1", 2 }, { "MLFO2", 2 }, { "PIM2", 4 }, { "DSLOPE1", 4 } })
        for (int k = 0; k < outputs; ++k)
            processor.modulationSystem->setConnectionAmount (targets[t++ % 6], kind + "@0#" + juce::String (k), 0.1f);
}
} // namespace

// The default sound (VPS into Ladder at the default 4x) with three amounts of routing: the cost of the
// modulation connections on top of the sources themselves.
static void BM_DefaultSoundModulation (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ZYOAudioProcessor processor;
    for (int d = 0; d < 8; ++d)
        setParameter (processor, "VOICES_ENABLED_NUM_" + juce::String (d), 1.0f);

    const auto routing = (Routing) state.range (0);
    if (routing != Routing::defaultPreset)
        clearRouting (processor);
    if (routing == Routing::everySource)
        connectEverySource (processor);

    renderHeldChord (state, processor);
}
BENCHMARK (BM_DefaultSoundModulation)->ArgName ("routing")->DenseRange (0, 2)->Unit (benchmark::kMicrosecond);
