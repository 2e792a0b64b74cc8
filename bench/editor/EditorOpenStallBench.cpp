#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "../RealTimeChords.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"

using namespace zyo;

namespace
{
// Every automatable parameter but the module types: switching panels is not what this measures.
juce::Array<juce::AudioProcessorParameter*> automatedParameters (ZYOAudioProcessor& processor, bool automate)
{
    juce::Array<juce::AudioProcessorParameter*> automated;
    if (automate)
        for (auto* parameter : processor.getParameters())
            if (parameter->isAutomatable() && parameter != processor.parameters.getParameter ("OSC_TYPE_")
                && parameter != processor.parameters.getParameter ("FILTER_TYPE"))
                automated.add (parameter);
    return automated;
}

// The longest audio block while the editor opens for the first time in the process (made as a
// host makes it, put on the desktop and shown, three seconds of its message loop, then closed),
// beside the longest block of the three seconds before, without an editor. Chords play
// throughout, on an audio thread paced in real time; with "automation" the audio thread also
// gives every automatable parameter but the module types a random value before each block, as a
// host playing automation does. Each argument runs best in a process of its
// own (--benchmark_filter), since only a process's first editor pays for the first-time work:
// "first_open" says whether it did. The reported time is that of making and showing the editor.
// This process has its framework's desktop before the first editor (the display set-up makes it),
// so the desktop's own first-time work is not in it: bench/host/HostEditorOpenBench.cpp measures
// the first editor of a plug-in loaded afresh into a host.
void BM_AudioBlocksWhileTheEditorOpens (benchmark::State& state)
{
    static bool editorOpenedBefore = false;
    const auto openGL = state.range (0) != 0;
    const auto automate = state.range (1) != 0;

    for (auto _ : state)
    {
        ZYOSingleton::getInstance()->config.openGLEnabled = openGL;
        ZYOAudioProcessor processor;
        processor.prepareToPlay (bench::kChordRate, bench::kChordBlock);

        bench::measureBlocksWhileTheEditorOpens (state, processor, automatedParameters (processor, automate), false);
        state.counters["first_open"] = editorOpenedBefore ? 0.0 : 1.0;
        editorOpenedBefore = true;
    }
}
BENCHMARK (BM_AudioBlocksWhileTheEditorOpens)
    ->ArgNames ({ "opengl", "automation" })
    ->ArgsProduct ({ { 0, 1 }, { 0, 1 } })
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);
} // namespace
