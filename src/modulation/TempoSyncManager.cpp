/*
 * Mirrors the host's transport and answers questions about it. updateFromHost has to run once per
 * block, ahead of the readers: it stores tempo, play state, position and time signature, and tells
 * the listeners of a new tempo. getTransportSnapshot derives beat and bar phases from those
 * values, and isSyncPoint compares the block's start position with a phase remembered per
 * listener, division and rate. The mutex guards only the listener list; the table of remembered
 * phases takes no lock, so updateFromHost and isSyncPoint must not overlap.
 */
#include "modulation/TempoSyncManager.h"

#include "modulation/ModulationInterfaces.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
namespace
{
constexpr double kCyclesPerBar[TempoSyncManager::kNumBeatDivisions] = {
    0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, // straight
    3.0, 6.0, 12.0, 24.0, 48.0, 96.0,                               // triplets
    5.0, 10.0, 20.0, 40.0, 80.0, 160.0,                             // quintuplets
    7.0, 14.0, 28.0, 56.0, 112.0, 224.0,                            // septuplets
    11.0, 13.0, 17.0, 19.0, 23.0, 29.0, 31.0                        // primes
};

constexpr double kBeatsPerBarOfDivisions = 4.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kTempoTolerance = 0.01;
constexpr std::int64_t kDriftCheckInterval = 176401;
constexpr double kDriftToleranceSeconds = 0.1;
constexpr double kSyncWindow = 0.05;
constexpr double kMinimumWrap = 0.1;

// x minus x truncated toward zero, plus 1 when negative: always in [0, 1).
double fractionalPart (double x) noexcept
{
    auto f = x - std::trunc (x);
    if (f < 0.0)
        f += 1.0;
    // A tiny negative x rounds to exactly 1 after the addition, which would break the range.
    return f >= 1.0 ? 0.0 : f;
}
} // namespace

double TempoSyncManager::BeatDivision::cyclesPerBar (int division) noexcept
{
    if (division < 0 || division >= kNumBeatDivisions)
        return 4.0;
    return kCyclesPerBar[division];
}

double TempoSyncManager::BeatDivision::syncedRateHz (double bpm, int division) noexcept
{
    // At 120 bpm, division 6 has 4 cycles per bar and gives 120 * 4 / 240 = 2 Hz. A bar is four
    // beats here whatever the time signature.
    return bpm * cyclesPerBar (division) / (kBeatsPerBarOfDivisions * kSecondsPerMinute);
}

TempoSyncManager::TempoSyncManager() = default;
TempoSyncManager::~TempoSyncManager() = default;

//==============================================================================
void TempoSyncManager::addListener (ITempoSyncable* listener)
{
    if (listener == nullptr)
        return;
    const std::lock_guard<std::mutex> lock (listenerMutex);
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void TempoSyncManager::removeListener (ITempoSyncable* listener)
{
    const std::lock_guard<std::mutex> lock (listenerMutex);
    const auto it = std::find (listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
        listeners.erase (it);
}

int TempoSyncManager::getNumListeners() const
{
    const std::lock_guard<std::mutex> lock (listenerMutex);
    return (int) listeners.size();
}

bool TempoSyncManager::hasListener (const ITempoSyncable* listener) const
{
    const std::lock_guard<std::mutex> lock (listenerMutex);
    return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
}

void TempoSyncManager::notifyTempoChanged (double newBpm)
{
    // Call outside the lock, so a listener may remove itself while it is being told. The copy
    // lives on the stack unless there are more listeners than the system ever registers.
    constexpr size_t kInlineListeners = 64;
    std::array<ITempoSyncable*, kInlineListeners> inlineCopy {};
    std::vector<ITempoSyncable*> heapCopy;
    size_t count = 0;
    {
        const std::lock_guard<std::mutex> lock (listenerMutex);
        count = listeners.size();
        if (count <= kInlineListeners)
            std::copy (listeners.begin(), listeners.end(), inlineCopy.begin());
        else
            heapCopy = listeners;
    }
    // A listener removed while this loop runs is still called from the copy, so it must stay alive
    // until the loop ends.
    auto* const copy = count <= kInlineListeners ? inlineCopy.data() : heapCopy.data();
    for (size_t i = 0; i < count; ++i)
        if (copy[i] != nullptr)
            copy[i]->onTempoChanged (newBpm);
}

//==============================================================================
void TempoSyncManager::recomputeSamplesPerBeat() noexcept
{
    const auto rate = sampleRate.load();
    const auto tempo = bpm.load();
    samplesPerBeat.store (rate > 0.0 && tempo > 0.0 ? rate * kSecondsPerMinute / tempo : 0.0);
}

void TempoSyncManager::eraseSyncStates() noexcept
{
    for (auto& state : syncStates)
        state = SyncPointState {};
    numSyncStates = 0;
}

void TempoSyncManager::clearFiredFlags() noexcept
{
    for (auto& state : syncStates)
        state.fired = false;
}

// A marker of -1 makes isSyncPoint treat its next query as the first one. The entries themselves
// stay, whereas a start of playback erases them.
void TempoSyncManager::resetSyncStatesForStop() noexcept
{
    for (auto& state : syncStates)
    {
        state.fired = false;
        state.marker = -1;
    }
}

int TempoSyncManager::effectiveNumerator() const noexcept
{
    // A host may report a numerator of 0 (or less); the bar then counts as four beats.
    const auto numerator = timeSigNumerator.load (std::memory_order_relaxed);
    return numerator >= 1 ? numerator : 4;
}

void TempoSyncManager::updateFromHost (double newSampleRate, int numSamples,
                                       const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    // Counted even when the host gives no position, since the ages of the sync states are measured
    // in blocks.
    ++blockCounter;
    sampleRate.store (newSampleRate);
    blockLength.store (numSamples);
    blockStartSample.store (sampleCounter.load());
    sampleCounter.store (sampleCounter.load() + numSamples);

    if (! position.hasValue())
        return;

    // Compared with the stored tempo, not the last reported one, so a slow creep still registers
    // once it adds up to more than 0.01. The new tempo is stored before the listeners are told, so
    // one that reads it back gets the new value.
    if (const auto newBpm = position->getBpm(); newBpm.hasValue() && std::abs (*newBpm - bpm.load()) > kTempoTolerance)
    {
        bpm.store (*newBpm);
        recomputeSamplesPerBeat();
        clearFiredFlags();
        notifyTempoChanged (*newBpm);
    }

    const auto playing = position->getIsPlaying();
    if (playing != isPlaying.load())
    {
        const auto was = isPlaying.load();
        wasPlaying.store (was);
        isPlaying.store (playing);
        if (was)
            resetSyncStatesForStop();
        else
            eraseSyncStates();
        recomputeSamplesPerBeat();
        clearFiredFlags();
    }

    if (const auto ppq = position->getPpqPosition(); ppq.hasValue())
    {
        previousPpqPosition.store (ppqPosition.load());
        ppqPosition.store (*ppq);
        blockStartPpqPosition.store (*ppq);
    }

    if (const auto signature = position->getTimeSignature(); signature.hasValue())
    {
        if (signature->numerator != timeSigNumerator.load() || signature->denominator != timeSigDenominator.load())
        {
            timeSigNumerator.store (signature->numerator);
            timeSigDenominator.store (signature->denominator);
            recomputeSamplesPerBeat();
            clearFiredFlags();
        }
    }

    const auto counter = sampleCounter.load();
    const auto tempo = bpm.load();
    if (counter - lastDriftCheck.load() >= kDriftCheckInterval && tempo > 0.0 && newSampleRate > 0.0)
    {
        // The sample count that the position implies: 8 beats at 120 bpm and 48000 Hz give 192000,
        // with a tolerance of 4800. Beyond that the counter jumps to it and the remembered phases
        // are dropped, so sync queries start afresh.
        const auto expected = (std::int64_t) (newSampleRate * ppqPosition.load() * kSecondsPerMinute / tempo);
        const auto tolerance = (std::int64_t) (kDriftToleranceSeconds * newSampleRate);
        if (std::llabs (expected - counter) > tolerance)
        {
            sampleCounter.store (expected);
            eraseSyncStates();
        }
        // Read back after a possible jump, so the next interval is counted from the corrected
        // value.
        lastDriftCheck.store (sampleCounter.load());
    }
}

//==============================================================================
TempoSyncManager::TransportSnapshot TempoSyncManager::getTransportSnapshot() const noexcept
{
    TransportSnapshot snapshot;
    const auto ppq = ppqPosition.load();
    const auto numerator = effectiveNumerator();
    const auto playing = isPlaying.load();
    const auto was = wasPlaying.load();

    snapshot.beatPhase = fractionalPart (ppq);
    const auto previousBeatPhase = fractionalPart (previousPpqPosition.load());

    // Position 5.5 in a bar of four gives 1.5 / 4 = 0.375. fmod keeps the sign, so position -1
    // gives -0.25 and is lifted to 0.75.
    auto barPhase = std::fmod (ppq, (double) numerator) / (double) numerator;
    if (barPhase < 0.0)
        barPhase += 1.0;
    snapshot.barPhase = barPhase;

    auto beatInBar = (int) ((std::int64_t) std::trunc (ppq) % numerator);
    if (beatInBar < 0)
        beatInBar += numerator;
    snapshot.beatInBar = beatInBar;

    snapshot.beatsPerBar = numerator;
    snapshot.bpm = bpm.load();
    snapshot.isPlaying = playing;
    snapshot.sampleRate = sampleRate.load();
    snapshot.justStarted = playing && ! was;
    snapshot.justStopped = was && ! playing;
    snapshot.newBeat = snapshot.beatPhase < previousBeatPhase || snapshot.justStarted;
    snapshot.newBar = snapshot.newBeat && snapshot.beatInBar == 0;
    return snapshot;
}

//==============================================================================
namespace
{
std::uint64_t hashOf (const void* listener, int division, std::int64_t roundedRate) noexcept
{
    auto hash = (std::uint64_t) reinterpret_cast<std::uintptr_t> (listener);
    hash ^= (std::uint64_t) (std::uint32_t) division * 0x9E3779B97F4A7C15ull;
    hash ^= (std::uint64_t) roundedRate * 0xC2B2AE3D27D4EB4Full;
    // Folds high bits into the low ones before probe takes the modulo. Equal hashes are told apart
    // there by comparing the whole key.
    hash ^= hash >> 29;
    return hash;
}
} // namespace

TempoSyncManager::SyncPointState* TempoSyncManager::probe (const void* listener, int division,
                                                           std::int64_t roundedRate, bool insert) noexcept
{
    const auto hash = hashOf (listener, division, roundedRate);
    for (int step = 0; step < kMaxSyncStates; ++step)
    {
        auto& state = syncStates[(size_t) ((hash + (std::uint64_t) step) % (std::uint64_t) kMaxSyncStates)];
        // Linear probing: an unused slot ends the search, since an insertion would have taken it.
        // Freeing a single entry would cut the chain behind it, so the table is only erased whole
        // and refilled.
        if (! state.used)
        {
            if (! insert)
                return nullptr;
            state = SyncPointState {};
            state.used = true;
            state.listener = listener;
            state.division = division;
            state.roundedRate = roundedRate;
            ++numSyncStates;
            return &state;
        }
        if (state.listener == listener && state.division == division && state.roundedRate == roundedRate)
            return &state;
    }
    return nullptr;
}

void TempoSyncManager::dropUnusedSyncStates() noexcept
{
    int kept = 0;
    // Keeps entries used in this block or the one before: at block 10, those last used in 9 or 10
    // stay and 8 goes.
    for (auto& state : syncStates)
        if (state.used && state.lastUsedBlock + 1 >= blockCounter)
            keptStates[(size_t) kept++] = state;

    // Survivors are inserted anew, because their slots depend on which entries came before them.
    // probe resets and recounts each one; the assignment then restores its phase, marker and fired
    // flag.
    eraseSyncStates();
    for (int i = 0; i < kept; ++i)
    {
        const auto& old = keptStates[(size_t) i];
        if (auto* state = probe (old.listener, old.division, old.roundedRate, true))
            *state = old;
    }
}

TempoSyncManager::SyncPointState* TempoSyncManager::findOrInsertState (const void* listener, int division,
                                                                       std::int64_t roundedRate)
{
    // Looking up first keeps a known key from triggering the clean-up. A clean-up moves entries,
    // so a pointer returned earlier may then refer to another state.
    if (auto* found = probe (listener, division, roundedRate, false))
        return found;

    // Room is made before the table is full, so lookups stay short.
    if (numSyncStates >= kMaxSyncStates * 3 / 4)
        dropUnusedSyncStates();

    // Still null if the table is full of recently used entries; isSyncPoint then reports no sync
    // point.
    return probe (listener, division, roundedRate, true);
}

bool TempoSyncManager::isSyncPoint (int /*sampleIndex*/, int division, double rate, const void* listener)
{
    const auto playing = isPlaying.load();
    if (bpm.load() <= 0.0 || sampleRate.load() <= 0.0 || ! playing || blockLength.load() <= 0)
        return false;

    const auto cycles = BeatDivision::cyclesPerBar (division);
    // Rates are rounded, so 2.2 and 2.4 share one state for the same listener and division.
    auto* state = findOrInsertState (listener, division, (std::int64_t) std::llround (rate));
    if (state == nullptr)
        return false;
    state->lastUsedBlock = blockCounter;

    // A quarter of the position counts bars of four beats: position 6 with one cycle per bar is
    // 1.5 cycles, so phase 0.5. The block's start serves the whole block, so repeated queries in
    // it see the same phase.
    const auto phase = fractionalPart (blockStartPpqPosition.load() * 0.25 * cycles);

    // With no earlier phase to compare, only the first 5 percent of a cycle counts as a sync
    // point.
    if (state->marker == -1)
    {
        const auto result = phase < kSyncWindow && playing;
        if (result)
            state->fired = true;
        state->lastPhase = phase;
        state->marker = 0;
        return result;
    }

    // A phase that moved on or stood still fires only inside the window and only while the fired
    // flag is clear, which stops a repeat query in the same block from firing twice. A fall of
    // more than 0.1 is a wrap, such as 0.97 to 0.02, and fires whatever the flag says; a smaller
    // one, such as 0.50 to 0.45, does not.
    bool result;
    if (phase >= state->lastPhase)
        result = ! state->fired && playing && phase < kSyncWindow;
    else
        result = state->lastPhase - phase > kMinimumWrap;

    if (result)
        state->fired = true;
    // Updated even without a hit, so the next query measures from this one.
    state->lastPhase = phase;
    return result;
}
} // namespace zyo
