#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "../CpuTime.h"
#include "../IdleMessageLoop.h"
#include "HostBenchSupport.h"

namespace
{
// What one thread of this process has spent so far: time on a core and the times it went to
// sleep or was put aside (each voluntary switch is one wake-up later).
struct ThreadUsage
{
    std::string name;
    double cpuMs = 0.0;
    long long switches = 0;
};

std::string readFirstLine (const std::filesystem::path& file)
{
    std::ifstream in (file);
    std::string line;
    std::getline (in, line);
    return line;
}

std::map<long, ThreadUsage> threadUsages()
{
    std::map<long, ThreadUsage> usages;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
    {
        ThreadUsage usage;
        usage.name = readFirstLine (task.path() / "comm");
        usage.cpuMs = std::atof (readFirstLine (task.path() / "schedstat").c_str()) * 1.0e-6;
        std::ifstream status (task.path() / "status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0 || line.rfind ("nonvoluntary_ctxt_switches:", 0) == 0)
                usage.switches += std::atoll (line.substr (line.find (':') + 1).c_str());
        usages[std::atol (task.path().filename().c_str())] = usage;
    }
    return usages;
}

// Each thread's share over the measured span, busiest first, on stderr: what woke up.
void printThreadTable (const std::map<long, ThreadUsage>& before, const std::map<long, ThreadUsage>& after, double seconds)
{
    std::fprintf (stderr, "%8s %-16s %10s %12s\n", "id", "thread", "cpu ms", "wake-ups/s");
    for (const auto& [tid, usage] : after)
    {
        const auto it = before.find (tid);
        const auto cpu = usage.cpuMs - (it != before.end() ? it->second.cpuMs : 0.0);
        const auto switches = usage.switches - (it != before.end() ? it->second.switches : 0);
        if (cpu >= 0.05 || switches > 0)
            std::fprintf (stderr, "%8ld %-16s %10.2f %12.1f\n", tid, usage.name.c_str(), cpu, (double) switches / seconds);
    }
}

// The host's side of an idle instance for five seconds after the load, with the message loop
// running and, when engineRunning, an audio thread that asks for 512-sample blocks in real time
// with no events (a host whose engine runs with the transport stopped): the CPU time of the whole
// host process.
void measureHostedIdle (benchmark::State& state, bool engineRunning)
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;
    constexpr double kSeconds = 5.0;

    for (auto _ : state)
    {
        juce::VST3PluginFormat format;
        auto plugin = zyo::bench::loadPlugin (format, kRate, kBlock);
        if (plugin == nullptr)
        {
            state.SkipWithError ("the VST3 bundle did not load");
            return;
        }
        plugin->prepareToPlay (kRate, kBlock);

        std::atomic<bool> stop { false };
        std::thread audio;
        if (engineRunning)
            audio = std::thread ([&plugin, &stop]
            {
                juce::AudioBuffer<float> buffer (2, kBlock);
                juce::MidiBuffer midi;
                auto next = std::chrono::steady_clock::now();
                while (! stop)
                {
                    buffer.clear();
                    plugin->processBlock (buffer, midi);
                    next += std::chrono::microseconds ((int) (1.0e6 * kBlock / kRate));
                    std::this_thread::sleep_until (next);
                }
            });

        zyo::bench::runIdleMessageLoop (std::chrono::milliseconds (500)); // what loading posted
        const auto threadsBefore = threadUsages();
        const auto before = zyo::bench::cpuSeconds (RUSAGE_SELF);
        zyo::bench::runIdleMessageLoop (std::chrono::milliseconds ((int) (kSeconds * 1000.0)));
        const auto spent = zyo::bench::cpuSeconds (RUSAGE_SELF) - before;
        printThreadTable (threadsBefore, threadUsages(), kSeconds);

        stop = true;
        if (audio.joinable())
            audio.join();
        plugin->releaseResources();
        plugin.reset();
        state.SetIterationTime (spent);
        state.counters["cpu_ms"] = spent * 1000.0;
        state.counters["cpu_percent"] = 100.0 * spent / kSeconds;
    }
}

// The built VST3 loaded by a host and prepared as for a track, with no audio running, no events
// and no editor.
void BM_HostedIdleFiveSeconds (benchmark::State& state) { measureHostedIdle (state, false); }
BENCHMARK (BM_HostedIdleFiveSeconds)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

// The same with the host's engine running and the transport stopped: silent blocks in real time.
void BM_HostedStoppedTransportFiveSeconds (benchmark::State& state) { measureHostedIdle (state, true); }
BENCHMARK (BM_HostedStoppedTransportFiveSeconds)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // Its framework opens a display connection (to :0 when DISPLAY is unset): run under xvfb-run -a.
    const zyo::bench::TemporaryHome home ("zyo-host-idle-bench");
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
