#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include "IdleMessageLoop.h"

namespace zyo::bench
{
inline constexpr double kChordRate = 48000.0;
inline constexpr int kChordBlock = 512;
inline constexpr double kChordBlockBudgetMs = 1000.0 * kChordBlock / kChordRate;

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

inline double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec * 1.0e-6;
}

inline long voluntarySwitches()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Puts the calling thread in the real-time class (SCHED_FIFO), as a host's audio thread runs;
// false when the system does not permit it (the thread then stays at normal priority).
inline bool runThisThreadInRealTime()
{
    sched_param parameters {};
    parameters.sched_priority = std::min (70, sched_get_priority_max (SCHED_FIFO));
    return pthread_setschedparam (pthread_self(), SCHED_FIFO, &parameters) == 0;
}

// A host's audio thread paced in real time (48 kHz, 512 samples): a new four-note chord every
// half second over eight voices, each block timed into the phase `times` is in. Before each block
// (or the first block after each automationInterval, when one is given) the automated parameters
// (none, unless given) get a random value, timed with the block.
inline void playChords (juce::AudioProcessor& processor, const juce::Array<juce::AudioProcessorParameter*>& automated,
                        BlockTimes& times, const std::atomic<bool>& stop,
                        std::chrono::milliseconds automationInterval = std::chrono::milliseconds (0))
{
    juce::Random random (1);
    juce::AudioBuffer<float> buffer (2, kChordBlock);
    juce::MidiBuffer midi;
    static constexpr int chords[][4] = { { 48, 52, 55, 59 }, { 50, 53, 57, 60 }, { 45, 48, 52, 55 }, { 43, 47, 50, 53 } };
    constexpr int blocksPerChord = 47;
    const auto period = std::chrono::microseconds ((long) (1.0e6 * kChordBlock / kChordRate));

    auto next = std::chrono::steady_clock::now();
    auto nextAutomation = next;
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
        if (start >= nextAutomation)
        {
            for (auto* parameter : automated)
                parameter->setValueNotifyingHost (random.nextFloat());
            nextAutomation += automationInterval;
        }
        const auto cpuStart = threadCpuMs();
        const auto switchesBefore = voluntarySwitches();
        buffer.clear();
        processor.processBlock (buffer, midi);
        times.waits[phase] += voluntarySwitches() - switchesBefore;
        const auto cpuMs = threadCpuMs() - cpuStart;
        const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        times.longest[phase].store (std::max (times.longest[phase].load(), ms));
        times.longestCpu[phase].store (std::max (times.longestCpu[phase].load(), cpuMs));

        next += period;
        std::this_thread::sleep_until (next);
    }
}

// Chords play on an audio thread (see playChords; in the real-time class when realTime is set and
// the system permits it) while the message loop runs three seconds without an editor, then the
// processor's editor is made, put on the desktop and shown as a host shows it, stays three
// seconds, and closes. Reports each phase's longest block, its audio-thread CPU time and the
// blocks that waited; the iteration time is that of making and showing the editor. Returns
// whether the audio thread ran in the real-time class.
inline bool measureBlocksWhileTheEditorOpens (benchmark::State& state, juce::AudioProcessor& processor,
                                              const juce::Array<juce::AudioProcessorParameter*>& automated, bool realTime)
{
    BlockTimes times;
    std::atomic<bool> stop { false };
    std::atomic<bool> inRealTime { false };
    std::thread audio ([&]
    {
        inRealTime = realTime && runThisThreadInRealTime();
        playChords (processor, automated, times, stop);
    });

    pumpMessagesFor (std::chrono::milliseconds (3000));
    times.phase = 1;
    const auto openStart = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor != nullptr)
    {
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
    }
    const auto openMs = juce::Time::getMillisecondCounterHiRes() - openStart;
    pumpMessagesFor (std::chrono::milliseconds (3000));
    editor.reset();
    pumpMessagesFor (std::chrono::milliseconds (500));

    stop = true;
    audio.join();

    state.SetIterationTime (openMs / 1000.0);
    state.counters["longest_block_ms_without_editor"] = times.longest[0].load();
    state.counters["longest_block_ms_editor_opening"] = times.longest[1].load();
    state.counters["longest_block_cpu_ms_without_editor"] = times.longestCpu[0].load();
    state.counters["longest_block_cpu_ms_editor_opening"] = times.longestCpu[1].load();
    state.counters["waits_in_blocks_without_editor"] = (double) times.waits[0].load();
    state.counters["waits_in_blocks_editor_opening"] = (double) times.waits[1].load();
    state.counters["block_budget_ms"] = kChordBlockBudgetMs;
    return inRealTime.load();
}
} // namespace zyo::bench
