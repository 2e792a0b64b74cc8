#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zyo
{
class ITempoSyncable;

// Follows the host transport for the tempo-synced modulators. Updated by the processor at the
// start of every block and queried by the sources, both on the audio thread.
class TempoSyncManager
{
public:
    static constexpr int kNumBeatDivisions = 36;
    static constexpr int kDefaultBeatDivision = 6;

    struct BeatDivision
    {
        // Cycles of a modulation per 4/4 bar; indices outside 0..35 count as 4.
        static double cyclesPerBar (int division) noexcept;
        // bpm x cyclesPerBar / 240: the rate in Hz of one cycle per division.
        static double syncedRateHz (double bpm, int division) noexcept;
    };

    struct TransportSnapshot
    {
        bool newBeat = false;
        bool newBar = false;
        double beatPhase = 0.0;
        double barPhase = 0.0;
        int beatInBar = 0;
        int beatsPerBar = 4;
        double bpm = 120.0;
        bool isPlaying = false;
        double sampleRate = 44100.0;
        bool justStarted = false;
        bool justStopped = false;
    };

    TempoSyncManager();
    ~TempoSyncManager();

    // Audio thread, at the start of every block, before any modulation runs.
    void updateFromHost (double newSampleRate, int numSamples,
                         const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);

    void addListener (ITempoSyncable* listener);
    void removeListener (ITempoSyncable* listener);
    int getNumListeners() const;
    bool hasListener (const ITempoSyncable* listener) const;

    TransportSnapshot getTransportSnapshot() const noexcept;

    // True when the division of listener has just begun a new cycle (see the class notes).
    bool isSyncPoint (int sampleIndex, int division, double rate, const void* listener);

    double getBpm() const noexcept { return bpm.load (std::memory_order_relaxed); }
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    double getPpqPosition() const noexcept { return ppqPosition.load (std::memory_order_relaxed); }
    bool getIsPlaying() const noexcept { return isPlaying.load (std::memory_order_relaxed); }
    double getSamplesPerBeat() const noexcept { return samplesPerBeat.load (std::memory_order_relaxed); }
    std::int64_t getSampleCounter() const noexcept { return sampleCounter.load (std::memory_order_relaxed); }
    // The beats per bar in use: the host's numerator, or 4 when it reported one below 1.
    int getTimeSigNumerator() const noexcept { return effectiveNumerator(); }
    int getTimeSigDenominator() const noexcept { return timeSigDenominator.load (std::memory_order_relaxed); }
    int getNumSyncStates() const noexcept { return numSyncStates; }

private:
    struct SyncPointState
    {
        const void* listener = nullptr;
        int division = 0;
        std::int64_t roundedRate = 0;
        bool used = false;
        double lastPhase = 0.0;
        std::int64_t marker = -1;
        bool fired = false;
        std::int64_t lastUsedBlock = 0;
    };

    // Fixed-size open-addressed table: the audio thread never allocates for it. When it fills up, the
    // entries that no source asked for in this block or the one before make room; the others stay.
    static constexpr int kMaxSyncStates = 512;

    SyncPointState* findOrInsertState (const void* listener, int division, std::int64_t roundedRate);
    void eraseSyncStates() noexcept;
    // Keeps only the entries used in this block or the previous one, re-placed in the table.
    void dropUnusedSyncStates() noexcept;
    SyncPointState* probe (const void* listener, int division, std::int64_t roundedRate, bool insert) noexcept;
    void clearFiredFlags() noexcept;
    void resetSyncStatesForStop() noexcept;
    void recomputeSamplesPerBeat() noexcept;
    void notifyTempoChanged (double newBpm);
    int effectiveNumerator() const noexcept;

    std::atomic<std::int64_t> sampleCounter { 0 };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<double> ppqPosition { 0.0 };
    std::atomic<double> previousPpqPosition { 0.0 };
    std::atomic<double> blockStartPpqPosition { 0.0 };
    std::atomic<int> timeSigNumerator { 4 };
    std::atomic<int> timeSigDenominator { 4 };
    std::atomic<bool> isPlaying { false };
    std::atomic<bool> wasPlaying { false };
    std::atomic<double> samplesPerBeat { 0.0 };
    std::atomic<std::int64_t> blockStartSample { 0 };
    std::atomic<int> blockLength { 0 };
    std::atomic<std::int64_t> lastDriftCheck { 0 };

    std::array<SyncPointState, kMaxSyncStates> syncStates {};
    std::array<SyncPointState, kMaxSyncStates> keptStates {};
    int numSyncStates = 0;
    std::int64_t blockCounter = 0;

    std::vector<ITempoSyncable*> listeners;
    mutable std::mutex listenerMutex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TempoSyncManager)
};
} // namespace zyo
