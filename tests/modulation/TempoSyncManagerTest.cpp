/*
 * Drives a TempoSyncManager from a play head moved by hand and checks what it derives from the
 * host: tempo, bar position, transport edges and sync points. The usual path is to set the head's
 * fields, pass them on with update() as one block, then read the transport snapshot or ask
 * isSyncPoint(). The order matters, because starts, stops, loops and beat crossings are found by
 * comparing a block with the one before it. Addresses of local ints stand for the callers whose
 * sync state is kept between queries, so their values play no part.
 */
#include <gtest/gtest.h>

#include "modulation/ModulationInterfaces.h"
#include "modulation/TempoSyncManager.h"

#include <cmath>

using namespace zyo;

namespace
{
// A host transport the test moves by hand.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    // An empty Optional plays a host that reports no transport at all, which differs from one that
    // reports a stopped transport.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }

    // The setters return the head so that one chained expression describes a block. Fields left
    // out of the chain keep their value from the block before, so a test states just what changes.
    FakePlayHead& bpm (double value) { info.setBpm (value); return *this; }
    FakePlayHead& playing (bool value) { info.setIsPlaying (value); return *this; }
    FakePlayHead& ppq (double value) { info.setPpqPosition (value); return *this; }
    FakePlayHead& signature (int numerator, int denominator)
    {
        info.setTimeSignature (TimeSignature { numerator, denominator });
        return *this;
    }

    // Tempo, position and time signature are optional in PositionInfo, so what a test never sets
    // reaches the manager as absent, not as zero.
    PositionInfo info;
    bool hasPosition = true;
};

// Records the tempi it is told in order of arrival and can leave the listener list from inside the
// callback, which changes that list while the manager is notifying.
class TempoListener : public ITempoSyncable
{
public:
    void setTempoSyncManager (TempoSyncManager* m) override
    {
        // Leaves the old manager before joining the new one, so one tempo change is not recorded
        // from two managers. Passing null just detaches.
        if (manager != nullptr)
            manager->removeListener (this);
        manager = m;
        if (manager != nullptr)
            manager->addListener (this);
    }
    void onSyncPoint (int, int, double) override {}
    void onTempoChanged (double bpm) override
    {
        tempi.push_back (bpm);
        if (leaveOnNotify && manager != nullptr)
            manager->removeListener (this);
    }
    void resetSyncState() override {}
    void clearSyncFlags() override {}

    TempoSyncManager* manager = nullptr;
    std::vector<double> tempi;
    bool leaveOnNotify = false;
};

// Feeds one block to the manager without moving the head. The default 512 samples at 48 kHz last
// 512 / 24000 = 0.0213 beats at 120 BPM, but the position the manager sees is whatever the test
// has set.
void update (TempoSyncManager& manager, const FakePlayHead& head, int numSamples = 512, double rate = 48000.0)
{
    manager.updateFromHost (rate, numSamples, head.getPosition());
}
} // namespace

TEST (TempoSyncManager, ThirtySixDivisionsAndTheirSyncedRates)
{
    // The index is the division number that isSyncPoint() takes. Index 6 gives 4 cycles per bar,
    // one per beat in 4/4, and index 0 gives 0.0625, one cycle in 16 bars.
    const double expected[TempoSyncManager::kNumBeatDivisions] = { 0.0625, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32, 64, 3,
                                                                   6, 12, 24, 48, 96, 5, 10, 20, 40, 80, 160, 7,
                                                                   14, 28, 56, 112, 224, 11, 13, 17, 19, 23, 29, 31 };
    for (int d = 0; d < TempoSyncManager::kNumBeatDivisions; ++d)
        EXPECT_DOUBLE_EQ (TempoSyncManager::BeatDivision::cyclesPerBar (d), expected[d]) << d;
    // An index outside the table on either side falls back to 4 cycles per bar, the value of the
    // default division.
    EXPECT_DOUBLE_EQ (TempoSyncManager::BeatDivision::cyclesPerBar (99), 4.0);
    EXPECT_DOUBLE_EQ (TempoSyncManager::BeatDivision::cyclesPerBar (-1), 4.0);

    // At 120 BPM a bar of four beats lasts 2 s, so the rate is half the cycles per bar: 4 / 2 = 2
    // Hz, 0.0625 / 2 = 0.03125 Hz and 224 / 2 = 112 Hz.
    EXPECT_DOUBLE_EQ (TempoSyncManager::BeatDivision::syncedRateHz (120.0, 6), 2.0);
    EXPECT_DOUBLE_EQ (TempoSyncManager::BeatDivision::syncedRateHz (120.0, 0), 0.03125);
    EXPECT_DOUBLE_EQ (TempoSyncManager::BeatDivision::syncedRateHz (120.0, 28), 112.0);
    EXPECT_EQ (TempoSyncManager::kDefaultBeatDivision, 6);
}

TEST (TempoSyncManager, SnapshotOfAFreshManager)
{
    TempoSyncManager manager;
    const auto s = manager.getTransportSnapshot();
    EXPECT_DOUBLE_EQ (s.bpm, 120.0);
    EXPECT_DOUBLE_EQ (s.sampleRate, 44100.0);
    EXPECT_EQ (s.beatsPerBar, 4);
    EXPECT_FALSE (s.isPlaying || s.justStarted || s.justStopped || s.newBeat || s.newBar);
    // Stays zero until a first update supplies a tempo and sample rate, so code that divides by it
    // has to expect zero.
    EXPECT_DOUBLE_EQ (manager.getSamplesPerBeat(), 0.0);
}

TEST (TempoSyncManager, OnceEveryBeatWhileThePositionAdvances)
{
    TempoSyncManager manager;
    FakePlayHead head;
    head.bpm (120.0).playing (true).ppq (0.0);
    const int listener = 0;

    std::vector<int> firingBlocks;
    for (int block = 0; block < 350; ++block)
    {
        // Moves 0.01 beat per block, less than the 0.0213 beats that 512 samples last. Sync points
        // counted from samples would come about every 47 blocks; the expected 100 shows that the
        // host's position decides.
        head.ppq (block * 0.01);
        update (manager, head);
        if (manager.isSyncPoint (0, 6, 512.0, &listener))
            firingBlocks.push_back (block);
    }
    // Start at beat 0, then the first block after beats 1, 2 and 3.
    EXPECT_EQ (firingBlocks, (std::vector<int> { 0, 100, 200, 300 }));
    // 48000 x 60 / 120 samples, using the rate passed to update() and not the 44100 of a fresh
    // manager.
    EXPECT_DOUBLE_EQ (manager.getSamplesPerBeat(), 24000.0);
}

TEST (TempoSyncManager, TransportStartLoopAndStop)
{
    const int key = 0;
    {
        // Starting inside a cycle waits for the next cycle start.
        TempoSyncManager manager;
        FakePlayHead head;
        head.bpm (120.0).playing (true).ppq (0.5);
        update (manager, head);
        EXPECT_TRUE (manager.getTransportSnapshot().justStarted);
        EXPECT_FALSE (manager.isSyncPoint (0, 6, 512.0, &key));
        head.ppq (0.9);
        update (manager, head);
        EXPECT_FALSE (manager.isSyncPoint (0, 6, 512.0, &key));
        // Beat 1 lies between 0.9 and 1.02, so the sync point is reported although no block lands
        // exactly on it.
        head.ppq (1.02);
        update (manager, head);
        EXPECT_TRUE (manager.isSyncPoint (0, 6, 512.0, &key));
    }
    {
        // A loop from beat 3.9 back to 0 is a cycle start; a small step back is not.
        TempoSyncManager manager;
        FakePlayHead head;
        head.bpm (120.0).playing (true).ppq (3.5);
        update (manager, head);
        // Asked for its effect, not its answer: it gives this key a state at 3.5, against which
        // the later positions are compared.
        manager.isSyncPoint (0, 6, 512.0, &key);
        head.ppq (3.9);
        update (manager, head);
        EXPECT_FALSE (manager.isSyncPoint (0, 6, 512.0, &key));
        head.ppq (3.85);
        update (manager, head);
        EXPECT_FALSE (manager.isSyncPoint (0, 6, 512.0, &key));
        head.ppq (0.0);
        update (manager, head);
        EXPECT_TRUE (manager.isSyncPoint (0, 6, 512.0, &key));

        // Stopped: no sync points, and the snapshot says it just stopped.
        head.playing (false);
        update (manager, head);
        EXPECT_FALSE (manager.isSyncPoint (0, 6, 512.0, &key));
        const auto s = manager.getTransportSnapshot();
        EXPECT_TRUE (s.justStopped);
        EXPECT_FALSE (s.isPlaying);

        // Starting again at a cycle start reports it at once.
        head.playing (true).ppq (4.0);
        update (manager, head);
        EXPECT_TRUE (manager.isSyncPoint (0, 6, 512.0, &key));
    }
}

TEST (TempoSyncManager, NoHostPositionKeepsTheTransportAndNeverSyncs)
{
    TempoSyncManager manager;
    FakePlayHead head;
    head.hasPosition = false;
    const int key = 0;
    // Samples are counted even without a position: 4 x 256 = 1024.
    for (int block = 0; block < 4; ++block)
        update (manager, head, 256);
    EXPECT_EQ (manager.getSampleCounter(), 1024);
    EXPECT_DOUBLE_EQ (manager.getBpm(), 120.0);
    EXPECT_FALSE (manager.isSyncPoint (0, 6, 512.0, &key));
}

TEST (TempoSyncManager, TempoChangesNotifyListenersOutsideTheLock)
{
    TempoSyncManager manager;
    TempoListener a, b;
    a.setTempoSyncManager (&manager);
    b.setTempoSyncManager (&manager);
    manager.addListener (&a);      // no duplicates
    manager.addListener (nullptr); // ignored
    EXPECT_EQ (manager.getNumListeners(), 2);

    FakePlayHead head;
    head.bpm (120.005);
    update (manager, head);  // within 0.01: ignored
    EXPECT_TRUE (a.tempi.empty());

    a.leaveOnNotify = true;  // removes itself while being told
    head.bpm (90.0);
    update (manager, head);
    // Both must hear of 90 BPM once. Since a leaves the list during this very notification, b
    // would be easy to skip if the list were walked while it shrinks.
    EXPECT_EQ (a.tempi, (std::vector<double> { 90.0 }));
    EXPECT_EQ (b.tempi, (std::vector<double> { 90.0 }));
    EXPECT_FALSE (manager.hasListener (&a));
    EXPECT_TRUE (manager.hasListener (&b));
    // 48000 x 60 / 90 = 32000, updated although the transport is not playing.
    EXPECT_DOUBLE_EQ (manager.getSamplesPerBeat(), 48000.0 * 60.0 / 90.0);

    manager.removeListener (&a);  // absent: nothing happens
    EXPECT_EQ (manager.getNumListeners(), 1);
}

TEST (TempoSyncManager, BarPositionAndATimeSignatureBelowOne)
{
    struct Case
    {
        int numerator;
        double ppq;
        int expectedBeatsPerBar;
        int expectedBeatInBar;
        double expectedBarPhase;
    };
    // The phase is the position within the bar divided by its beats: 4.5 in a bar of three leaves
    // 1.5, so beat 1 and phase 0.5, and 5.25 in a bar of four leaves 1.25.
    const Case cases[] = {
        { 3, 4.5, 3, 1, 1.5 / 3.0 },
        { 4, -0.5, 4, 0, 3.5 / 4.0 },  // negative positions wrap into the bar
        { 0, 5.25, 4, 1, 1.25 / 4.0 }, // a numerator below 1 counts as four
        { -3, 2.0, 4, 2, 0.5 },
    };
    for (const auto& c : cases)
    {
        TempoSyncManager manager;
        FakePlayHead head;
        head.playing (true).ppq (c.ppq).signature (c.numerator, 4);
        update (manager, head);
        const auto s = manager.getTransportSnapshot();
        EXPECT_EQ (s.beatsPerBar, c.expectedBeatsPerBar) << c.numerator;
        EXPECT_EQ (manager.getTimeSigNumerator(), c.expectedBeatsPerBar) << c.numerator;
        EXPECT_EQ (s.beatInBar, c.expectedBeatInBar) << c.numerator;
        EXPECT_NEAR (s.barPhase, c.expectedBarPhase, 1e-12) << c.numerator;
        EXPECT_TRUE (std::isfinite (s.barPhase));
        // Checked for the negative position too, where a plain fmod would give -0.5 and leave the
        // range from 0 up to but not including 1.
        EXPECT_GE (s.beatPhase, 0.0);
        EXPECT_LT (s.beatPhase, 1.0);
    }
}

TEST (TempoSyncManager, BeatCrossingsShowInTheSnapshot)
{
    TempoSyncManager manager;
    FakePlayHead head;
    head.playing (true).ppq (3.9).signature (4, 4);
    update (manager, head);
    // From 3.9 to 4.05 the whole beat goes from 3 to 4, which in 4/4 is also the step from the
    // first bar to the second, so both flags rise in one block.
    head.ppq (4.05);
    update (manager, head);
    const auto s = manager.getTransportSnapshot();
    EXPECT_TRUE (s.newBeat);
    EXPECT_TRUE (s.newBar);
    EXPECT_EQ (s.beatInBar, 0);
}

TEST (TempoSyncManager, DriftCheckRealignsTheSampleCounter)
{
    TempoSyncManager manager;
    FakePlayHead head;
    head.bpm (120.0).playing (true).ppq (0.0);
    // 400 blocks of 512 samples at 48 kHz while the host claims to stand still at beat 0.
    for (int block = 0; block < 400; ++block)
        update (manager, head);
    // The first check after 176401 samples found the counter 0.1 s off and reset it to 0.
    EXPECT_LT (manager.getSampleCounter(), 400 * 512 - 176401);
}

TEST (TempoSyncManager, DistinctListenersDivisionsAndRatesKeepTheirOwnStates)
{
    TempoSyncManager manager;
    FakePlayHead head;
    head.bpm (120.0).playing (true).ppq (0.0);
    update (manager, head);
    // Equal values at different addresses, so a and b are told apart by address alone.
    const int a = 0, b = 0;
    EXPECT_TRUE (manager.isSyncPoint (0, 6, 512.0, &a));
    EXPECT_TRUE (manager.isSyncPoint (0, 6, 512.0, &b));
    EXPECT_TRUE (manager.isSyncPoint (0, 7, 512.0, &a));
    EXPECT_TRUE (manager.isSyncPoint (0, 6, 400.0, &a));
    // A repeat of the first query within the same block: its state has already reported this cycle
    // start, and no fifth state is added.
    EXPECT_FALSE (manager.isSyncPoint (0, 6, 512.0, &a));
    EXPECT_EQ (manager.getNumSyncStates(), 4);
}

// A user trying one division after another while the transport runs: every new (division, rate) takes
// an entry, and a source that keeps its division must keep its state however many entries were taken.
TEST (TempoSyncManager, ASourceInUseKeepsItsStateWhileOthersTryManyDivisions)
{
    TempoSyncManager manager;
    FakePlayHead head;
    head.bpm (120.0).playing (true).ppq (0.0);
    const int steady = 0, browsing = 0;

    // The steady source's division (16 bars) stays in the start window of its cycle for the whole test,
    // so after its first sync point it must not report another.
    constexpr int kBlock = 64;
    int steadySyncPoints = 0;
    for (int b = 0; b < 1100; ++b)
    {
        // The last block stands at 1099 x 64 / 24000 = 2.93 beats, far inside the 64 beats of the
        // 16-bar cycle.
        head.ppq (b * kBlock / 24000.0);
        update (manager, head, kBlock);
        // Asked in each block so that its entry stays in use. Were the entry dropped, a fresh one
        // would report the cycle start again and the count would exceed 1.
        steadySyncPoints += manager.isSyncPoint (0, 0, 0.03125, &steady) ? 1 : 0;
        // The integer division raises the rate by 1 after each full round of 36 divisions, so no
        // (division, rate) pair repeats in the 1100 blocks.
        manager.isSyncPoint (0, b % TempoSyncManager::kNumBeatDivisions, 1.0 + b / TempoSyncManager::kNumBeatDivisions,
                             &browsing);
    }
    EXPECT_EQ (steadySyncPoints, 1);
}
