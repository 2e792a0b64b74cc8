#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../CpuTime.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"
#include "support/TestDisplay.h"
#include "themes/ThemeSystem.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using namespace zyo;

namespace
{
// The editor on the desktop, untouched, with eight notes held on an audio thread and OpenGL off:
// the share of one core that the message thread spends over ten seconds of wall time.
void BM_EditorIdleMessageThread (benchmark::State& state)
{
    for (auto _ : state)
    {
        ZYOSingleton::getInstance()->config.openGLEnabled = false;
        ZYOAudioProcessor processor;
        processor.prepareToPlay (48000.0, 256);
        std::atomic<bool> stop { false };
        std::thread audio ([&processor, &stop]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer chord;
            for (int n = 0; n < 8; ++n)
                chord.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * n, (juce::uint8) 100), 0);
            auto next = std::chrono::steady_clock::now();
            for (int block = 0; ! stop; ++block)
            {
                buffer.clear();
                juce::MidiBuffer midi;
                if (block == 0)
                    midi = chord;
                processor.processBlock (buffer, midi);
                next += std::chrono::microseconds (5333);   // 256 samples at 48 kHz, in real time
                std::this_thread::sleep_until (next);
            }
        });

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);

        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = bench::cpuSeconds (RUSAGE_THREAD);
        while (juce::Time::getMillisecondCounterHiRes() - wallStart < 10000.0)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        const auto cpu = bench::cpuSeconds (RUSAGE_THREAD) - cpuStart;
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;

        editor.reset();
        stop = true;
        audio.join();
        state.SetIterationTime (wall);
        state.counters["message_thread_cpu_percent"] = 100.0 * cpu / wall;
    }
}
BENCHMARK (BM_EditorIdleMessageThread)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
} // namespace

int main (int argc, char** argv)
{
    // Everything the program reads or writes lands in a temporary HOME.
    auto home = std::filesystem::temp_directory_path() / ("zyo-editor-bench-" + std::to_string (::getpid()));
    std::filesystem::create_directories (home);
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::setenv ("ZYO_DISABLE_UPDATE_CHECK", "1", 1);

    int result = 0;
    {
        if (std::getenv ("DISPLAY") == nullptr)
        {
            std::fprintf (stderr, "The editor benchmark needs a display (run it under xvfb-run).\n");
            return 0;
        }
        zyo::test::prepareDisplayForWindows();
        const juce::ScopedJuceInitialiser_GUI juce;
        installThemeSystem();
        installEditor();
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::filesystem::remove_all (home);
    return result;
}
