#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdio>

#include <pthread.h>

#include "../RealTimeChords.h"
#include "HostBenchSupport.h"
#include "support/TestDisplay.h"

namespace
{
std::atomic<int> forks { 0 };

// The built VST3 loaded into this fresh process as a host loads it, so the plug-in's framework
// has no desktop yet and its first editor is the process's first. Chords play on an audio thread
// in the real-time class when the system permits it ("realtime" says whether it did); after three
// seconds without an editor the editor opens (made, put on the desktop and shown), stays three
// seconds and closes. Reported: the longest block and its audio-thread CPU time in each phase, the
// blocks that waited, and the forks of the process after audio was prepared. One run per process.
void BM_HostedAudioWhileTheFirstEditorOpens (benchmark::State& state)
{
    static bool ranBefore = false;
    for (auto _ : state)
    {
        if (ranBefore)
        {
            state.SkipWithError ("only a fresh process opens its first editor");
            return;
        }
        ranBefore = true;

        juce::VST3PluginFormat format;
        auto plugin = zyo::bench::loadPlugin (format, zyo::bench::kChordRate, zyo::bench::kChordBlock);
        if (plugin == nullptr)
        {
            state.SkipWithError ("the VST3 bundle did not load");
            return;
        }
        plugin->prepareToPlay (zyo::bench::kChordRate, zyo::bench::kChordBlock);
        zyo::bench::pumpMessagesFor (std::chrono::milliseconds (200));
        const auto forksBefore = forks.load();

        const auto realTime = zyo::bench::measureBlocksWhileTheEditorOpens (state, *plugin, {}, true);
        plugin->releaseResources();
        plugin.reset();

        if (! realTime)
            std::fprintf (stderr, "note: SCHED_FIFO was not permitted; the audio thread ran at normal priority\n");
        state.counters["realtime"] = realTime ? 1.0 : 0.0;
        state.counters["forks_after_prepare"] = forks.load() - forksBefore;
    }
}
BENCHMARK (BM_HostedAudioWhileTheFirstEditorOpens)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // Needs a display (run under xvfb-run -a); the plug-in's framework asks gsettings when
    // /usr/bin/gsettings exists, as on a desktop.
    const zyo::bench::TemporaryHome home ("zyo-host-editor-open-bench");
    pthread_atfork ([] { forks.fetch_add (1); }, nullptr, nullptr);
    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::fprintf (stderr, "The first-editor benchmark needs a display (run it under xvfb-run -a).\n");
        return 0;
    }
    zyo::test::prepareDisplayForWindows();

    const juce::ScopedJuceInitialiser_GUI juce;
    // The host's own desktop, which a host's windows made long before it loads a plug-in.
    juce::Desktop::getInstance();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
