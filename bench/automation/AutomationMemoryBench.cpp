#include <benchmark/benchmark.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../RealTimeChords.h"
#include "../TemporaryHome.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "processor/ZYOAudioProcessor.h"
#include "support/TestDisplay.h"
#include "themes/ThemeSystem.h"

using namespace zyo;

namespace
{
constexpr int kDefaultMinutes = 4;
constexpr auto kAutomationInterval = std::chrono::milliseconds (50);

// ZYO_AUTOMATION_MINUTES sets how long the host automates (whole minutes, at least two: the first
// is the warm-up).
int minutesToRun()
{
    if (const char* text = std::getenv ("ZYO_AUTOMATION_MINUTES"); text != nullptr && *text != 0)
        return std::max (2, std::atoi (text));
    return kDefaultMinutes;
}

double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long totalPages = 0, residentPages = 0;
    statm >> totalPages >> residentPages;
    return (double) residentPages * (double) ::sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// A host playing automation of every automatable parameter of the processor: from its audio
// thread, a random value for each every 50 ms before the block, while chords play (paced in real
// time) and the message loop runs, so the parameter state's timer writes the values into its tree.
// With editor:1 the editor is open on the desktop all along (it follows every change), which
// needs a display (xvfb-run -a). Reports the process's resident memory at the start and after
// each minute, and its growth per minute after the first; the parameter state used to keep every
// host change in its undo history, which grew without end.
void BM_HostAutomationResidentMemory (benchmark::State& state)
{
    const auto minutes = minutesToRun();
    const auto withEditor = state.range (0) != 0;
    if (withEditor && std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("the editor case needs a display (run it under xvfb-run -a)");
        return;
    }

    for (auto _ : state)
    {
        ZYOAudioProcessor processor;
        processor.prepareToPlay (bench::kChordRate, bench::kChordBlock);

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (withEditor)
        {
            editor.reset (processor.createEditorIfNeeded());
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
        }

        juce::Array<juce::AudioProcessorParameter*> automated;
        for (auto* parameter : processor.getParameters())
            if (parameter->isAutomatable())
                automated.add (parameter);

        bench::BlockTimes times;
        std::atomic<bool> stop { false };
        std::thread audio ([&] { bench::playChords (processor, automated, times, stop, kAutomationInterval); });

        std::vector<double> resident { residentMegabytes() };
        std::fprintf (stderr, "%d automated parameters; resident memory at the start: %.1f MB\n", automated.size(),
                      resident.front());
        for (int minute = 1; minute <= minutes; ++minute)
        {
            bench::pumpMessagesFor (std::chrono::minutes (1));
            resident.push_back (residentMegabytes());
            std::fprintf (stderr, "after minute %d: %.1f MB\n", minute, resident.back());
        }

        stop = true;
        audio.join();
        editor.reset();

        for (size_t m = 0; m < resident.size(); ++m)
            state.counters["rss_mb_minute_" + std::to_string (m)] = resident[m];
        state.counters["rss_growth_mb_per_minute_after_warmup"] = (resident.back() - resident[1]) / (double) (minutes - 1);
        state.counters["undo_units"] = processor.undoManager.getNumberOfUnitsTakenUpByStoredCommands();
        state.counters["automated_parameters"] = automated.size();
        state.counters["longest_block_ms"] = times.longest[0].load();
        state.SetIterationTime (60.0 * minutes);
    }
}
BENCHMARK (BM_HostAutomationResidentMemory)
    ->ArgName ("editor")
    ->Arg (0)
    ->Arg (1)
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kSecond);
} // namespace

int main (int argc, char** argv)
{
    const zyo::bench::TemporaryHome home ("zyo-automation-bench");
    if (std::getenv ("DISPLAY") != nullptr)
        zyo::test::prepareDisplayForWindows();
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        installThemeSystem();
        installEditor();
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
