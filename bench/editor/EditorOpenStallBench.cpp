#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <sys/resource.h>
#include <time.h>

#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using namespace zyo;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr auto kBlockPeriod = std::chrono::microseconds ((long) (1.0e6 * kBlock / kRate));
constexpr double kQuietSeconds = 3.0;
constexpr double kOpenSeconds = 3.0;
constexpr double kClosedSeconds = 0.5;

// Per phase, written by the audio thread only: the longest processBlock call in milliseconds of
// wall time and of the audio thread's own CPU time (a block long in wall time but not in CPU time
// was held up), and how often a block gave up the CPU by itself, that is waited for something (a
// lock, a page fault); being preempted does not count.
struct BlockTimes
{
    std::atomic<int> phase { 0 };
    std::atomic<double> longest[2] {};
    std::atomic<double> longestCpu[2] {};
    std::atomic<long> waits[2] {};
};

double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec * 1.0e-6;
}

long voluntarySwitches()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

void pumpMessagesFor (double seconds)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() - start < seconds * 1000.0)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// A host's audio thread in real time (48 kHz, 512 samples): a new four-note chord every half
// second over eight voices, each block timed (the automation, when asked for, is timed with it).
void playChords (ZYOAudioProcessor& processor, bool automate, BlockTimes& times, const std::atomic<bool>& stop)
{
    // The module types stay put: switching panels is not what this measures.
    juce::Array<juce::AudioProcessorParameter*> automated;
    if (automate)
        for (auto* parameter : processor.getParameters())
            if (parameter->isAutomatable() && parameter != processor.parameters.getParameter ("OSC_TYPE_")
                && parameter != processor.parameters.getParameter ("FILTER_TYPE"))
                automated.add (parameter);
    juce::Random random (1);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    static constexpr int chords[][4] = { { 48, 52, 55, 59 }, { 50, 53, 57, 60 }, { 45, 48, 52, 55 }, { 43, 47, 50, 53 } };
    constexpr int blocksPerChord = 47;

    auto next = std::chrono::steady_clock::now();
    for (int block = 0; ! stop.load(); ++block)
    {
        midi.clear();
        if (block % blocksPerChord == 0)
        {
            const auto& previous = chords[(block / blocksPerChord + 3) % 4];
            const auto& chord = chords[(block / blocksPerChord) % 4];
            for (int n = 0; n < 4; ++n)
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, previous[n]), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, chord[n], (juce::uint8) 100), 1);
            }
        }

        const auto phase = times.phase.load();
        const auto start = std::chrono::steady_clock::now();
        for (auto* parameter : automated)
            parameter->setValueNotifyingHost (random.nextFloat());
        const auto cpuStart = threadCpuMs();
        const auto switchesBefore = voluntarySwitches();
        processor.processBlock (buffer, midi);
        times.waits[phase] += voluntarySwitches() - switchesBefore;
        const auto cpuMs = threadCpuMs() - cpuStart;
        const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        times.longest[phase].store (std::max (times.longest[phase].load(), ms));
        times.longestCpu[phase].store (std::max (times.longestCpu[phase].load(), cpuMs));

        next += kBlockPeriod;
        std::this_thread::sleep_until (next);
    }
}

// The longest audio block while the editor opens for the first time in the process (made as a
// host makes it, put on the desktop and shown, three seconds of its message loop, then closed),
// beside the longest block of the three seconds before, without an editor. Chords play
// throughout, on an audio thread paced in real time; with "automation" the audio thread also
// gives every automatable parameter but the module types a random value before each block, as a
// host playing automation does. Each argument runs best in a process of its
// own (--benchmark_filter), since only a process's first editor pays for the first-time work:
// "first_open" says whether it did. The reported time is that of making and showing the editor.
void BM_AudioBlocksWhileTheEditorOpens (benchmark::State& state)
{
    static bool editorOpenedBefore = false;
    const auto openGL = state.range (0) != 0;
    const auto automate = state.range (1) != 0;

    for (auto _ : state)
    {
        ZYOSingleton::getInstance()->config.openGLEnabled = openGL;
        ZYOAudioProcessor processor;
        processor.prepareToPlay (kRate, kBlock);

        BlockTimes times;
        std::atomic<bool> stop { false };
        std::thread audio ([&] { playChords (processor, automate, times, stop); });

        pumpMessagesFor (kQuietSeconds);
        times.phase = 1;

        const auto openStart = juce::Time::getMillisecondCounterHiRes();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        const auto openMs = juce::Time::getMillisecondCounterHiRes() - openStart;
        pumpMessagesFor (kOpenSeconds);
        editor.reset();
        pumpMessagesFor (kClosedSeconds);

        stop = true;
        audio.join();

        state.SetIterationTime (openMs / 1000.0);
        state.counters["longest_block_ms_without_editor"] = times.longest[0].load();
        state.counters["longest_block_ms_editor_opening"] = times.longest[1].load();
        state.counters["longest_block_cpu_ms_without_editor"] = times.longestCpu[0].load();
        state.counters["longest_block_cpu_ms_editor_opening"] = times.longestCpu[1].load();
        state.counters["waits_in_blocks_without_editor"] = (double) times.waits[0].load();
        state.counters["waits_in_blocks_editor_opening"] = (double) times.waits[1].load();
        state.counters["block_budget_ms"] = 1000.0 * kBlock / kRate;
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
