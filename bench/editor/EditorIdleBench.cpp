#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "../CpuTime.h"
#include "../IdleMessageLoop.h"
#include "../TemporaryHome.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"
#include "support/TestDisplay.h"
#include "themes/ThemeSystem.h"

using namespace zyo;

namespace
{
// A host's audio thread: the processor prepared, blocks rendered in real time at 48 kHz until
// destroyed; the first block carries firstMidi.
class PacedAudio
{
public:
    PacedAudio (ZYOAudioProcessor& processorToUse, int blockSize, juce::MidiBuffer firstMidi) : processor (processorToUse)
    {
        processor.prepareToPlay (48000.0, blockSize);
        thread = std::thread ([this, blockSize, first = std::move (firstMidi)]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            const auto period = std::chrono::microseconds ((long) (1.0e6 * blockSize / 48000.0));
            auto next = std::chrono::steady_clock::now();
            for (int block = 0; ! stop; ++block)
            {
                juce::MidiBuffer midi;
                if (block == 0)
                    midi = first;
                processor.processBlock (buffer, midi);
                next += period;
                std::this_thread::sleep_until (next);
            }
        });
    }

    ~PacedAudio()
    {
        stop = true;
        thread.join();
    }

private:
    ZYOAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

long messageThreadWakeUps()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// The editor on the desktop, untouched, with eight notes held on an audio thread and OpenGL off:
// the share of one core that the message thread spends over ten seconds of wall time.
void BM_EditorIdleMessageThread (benchmark::State& state)
{
    for (auto _ : state)
    {
        ZYOSingleton::getInstance()->config.openGLEnabled = false;
        ZYOAudioProcessor processor;
        juce::MidiBuffer chord;
        for (int n = 0; n < 8; ++n)
            chord.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * n, (juce::uint8) 100), 0);
        const PacedAudio audio (processor, 256, chord);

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
        state.SetIterationTime (wall);
        state.counters["message_thread_cpu_percent"] = 100.0 * cpu / wall;
    }
}
BENCHMARK (BM_EditorIdleMessageThread)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

// What an open editor that nothing changes costs the whole process: ten seconds with the host's
// engine running (silent 512-sample blocks in real time, no notes, no automation) and the message
// loop blocked until something arrives, as a host runs it; with the editor on the desktop or
// without one, with OpenGL on (software rendering under Xvfb) or off. "cpu_percent" is the
// process's CPU time over the ten seconds as a share of one core; "message_thread_wakeups_per_s"
// how often the message thread went to sleep and was woken, which a loaded machine blurs less.
void BM_EditorIdleProcess (benchmark::State& state)
{
    const auto withEditor = state.range (0) != 0;
    const auto openGL = state.range (1) != 0;

    for (auto _ : state)
    {
        ZYOSingleton::getInstance()->config.openGLEnabled = openGL;
        ZYOAudioProcessor processor;
        const PacedAudio audio (processor, 512, {});

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (withEditor)
        {
            editor.reset (processor.createEditor());
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
        }
        bench::runIdleMessageLoop (std::chrono::milliseconds (2000)); // opening and settling

        const auto before = bench::cpuSeconds (RUSAGE_SELF);
        const auto wakesBefore = messageThreadWakeUps();
        bench::runIdleMessageLoop (std::chrono::milliseconds (10000));
        const auto spent = bench::cpuSeconds (RUSAGE_SELF) - before;
        const auto wakes = messageThreadWakeUps() - wakesBefore;

        editor.reset();
        state.SetIterationTime (spent);
        state.counters["cpu_percent"] = 100.0 * spent / 10.0;
        state.counters["message_thread_wakeups_per_s"] = (double) wakes / 10.0;
    }
}
BENCHMARK (BM_EditorIdleProcess)
    ->ArgNames ({ "editor", "opengl" })
    ->ArgsProduct ({ { 0, 1 }, { 0, 1 } })
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kSecond);
} // namespace

int main (int argc, char** argv)
{
    const zyo::bench::TemporaryHome home ("zyo-editor-bench");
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
    return result;
}
