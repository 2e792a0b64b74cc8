/*
 * Stresses one ModulationMatrix from two threads, one playing the audio side and one the editor.
 * In the first test the editor queues random edits while the audio loop applies them and checks
 * the live routing after each apply; a flag set by the editor ends that loop. The second test
 * keeps the matrix's locks busy and checks that applying still returns. Both finish with the
 * threads joined and one last apply, after which the live routing has to equal the snapshot.
 */
#include <gtest/gtest.h>

#include "modulation/ModulationMatrix.h"

#include <atomic>
#include <map>
#include <random>
#include <thread>

using namespace zyo;

namespace
{
constexpr int kNumSources = 6;
constexpr int kNumTargets = 12;
constexpr int kBlockSize = 32;

struct StressMatrix
{
    // Registers the slots, prepares the matrix, then gives each source a constant block of 0.5.
    // The blocks are written here, before a second thread exists, and not again, so the threads
    // contend over the routing alone and not over signal data.
    StressMatrix()
    {
        for (int s = 0; s < kNumSources; ++s)
            sources.push_back (matrix.addSourceSlot ("S@0#" + juce::String (s), nullptr, s, 512.0, kBlockSize));
        for (int t = 0; t < kNumTargets; ++t)
            targets.push_back (matrix.addTargetSlot ("T" + juce::String (t) + "@0",
                                                     juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr));
        matrix.prepare (kBlockSize, 48000.0);
        for (auto s : sources)
        {
            std::vector<float> block (kBlockSize, 0.5f);
            matrix.setSourceBlock (s, block.data(), kBlockSize, 0);
        }
    }

    ModulationMatrix matrix;
    std::vector<int> sources, targets;
};

// The live routing is whole: one connection per (source, target), and every target's inputs
// mirror exactly the connections that feed it.
bool liveRoutingIsConsistent (const ModulationMatrix& matrix, const std::vector<int>& targets)
{
    // Keyed by slot pair: emplace refuses a second entry for the same pair, so a duplicate
    // connection fails the check at once.
    std::map<std::pair<int, int>, float> bySlots;
    for (const auto& c : matrix.getLiveConnections())
        if (! bySlots.emplace (std::make_pair (c.sourceIndex, c.targetIndex), c.amount).second)
            return false;

    for (auto t : targets)
    {
        const auto* target = matrix.getTargetObject (t);
        // Two sources feeding one target, for example, require exactly two inputs there; one left
        // over from a removed connection makes the sizes differ.
        size_t expectedInputs = 0;
        for (const auto& entry : bySlots)
            expectedInputs += entry.first.second == t ? 1u : 0u;
        if (target->inputs.size() != expectedInputs)
            return false;
        for (const auto& input : target->inputs)
        {
            // Amounts are compared exactly, because the connection and its input should carry the
            // same float. A null buffer fails too, as the input would have nothing to read.
            const auto it = bySlots.find ({ input.sourceIndex, t });
            if (it == bySlots.end() || it->second != input.amount || input.sourceBuffer == nullptr)
                return false;
        }
    }
    return true;
}
} // namespace

TEST (ModulationMatrixConcurrency, EditsFromAnotherThreadNeverTearTheAudioSideRouting)
{
    StressMatrix rig;
    std::atomic<bool> editorDone { false };
    std::atomic<bool> audioSawTornRouting { false };
    std::atomic<long> blocksRun { 0 };
    constexpr long kMaxBlocks = 50'000'000;  // bounds the audio loop even if the editor stalls

    std::thread audio ([&]
                       {
                           float sink = 0.0f;
                           for (long block = 0; block < kMaxBlocks; ++block)
                           {
                               // Read before the apply: the acquire load pairs with the editor's
                               // release store, so once it yields true the last edits are already
                               // queued when this apply runs. Read after it, the loop could stop
                               // on edits that came in between.
                               const auto finished = editorDone.load (std::memory_order_acquire);
                               rig.matrix.applyPendingChanges();
                               if (! liveRoutingIsConsistent (rig.matrix, rig.targets))
                                   audioSawTornRouting.store (true);
                               // Steps of 8 in a block of 32 read samples 0, 8, 16 and 24. A NaN
                               // or infinity sticks in the sum, so one check at the end covers the
                               // whole run.
                               for (auto t : rig.targets)
                                   for (int i = 0; i < kBlockSize; i += 8)
                                       sink += rig.matrix.getTargetObject (t)->getModulatedValue (0.25f, i)
                                               + rig.matrix.getModulationAt (t, i);
                               blocksRun.store (block + 1);
                               // One more block after the editor finished picks up its last edits.
                               if (finished)
                                   break;
                           }
                           EXPECT_TRUE (std::isfinite (sink));
                       });

    std::thread editor ([&]
                        {
                            // The fixed seed repeats the same edits on each run; only the
                            // interleaving with the audio thread differs.
                            std::mt19937 random (1234);
                            std::uniform_int_distribution<int> pickSource (0, kNumSources - 1);
                            std::uniform_int_distribution<int> pickTarget (0, kNumTargets - 1);
                            std::uniform_real_distribution<float> pickAmount (-1.0f, 1.0f);
                            std::uniform_int_distribution<int> pickEdit (0, 99);

                            for (int edit = 0; edit < 20000; ++edit)
                            {
                                const auto s = rig.sources[(size_t) pickSource (random)];
                                const auto t = rig.targets[(size_t) pickTarget (random)];
                                // Draws 0 to 99, so the bounds below read as shares: 60% amount
                                // changes, 25% single removals, 12% removals of a whole source, 3%
                                // full clears.
                                const auto kind = pickEdit (random);
                                if (kind < 60)
                                {
                                    // Changing an amount is a removal then an add, as the editor does it.
                                    rig.matrix.removeConnection (s, t);
                                    rig.matrix.addConnection (s, t, pickAmount (random));
                                }
                                else if (kind < 85)
                                    rig.matrix.removeConnection (s, t);
                                else if (kind < 97)
                                    rig.matrix.removeSourceConnections (s);
                                else
                                    rig.matrix.clearAllConnections();

                                // Readers on this thread always see a whole routing.
                                if (edit % 97 == 0)
                                {
                                    const auto stats = rig.matrix.getStatistics();
                                    EXPECT_LE (stats.numConnections, kNumSources * kNumTargets);
                                }
                            }
                            // Connects source s to target s at 0.125 up to 0.75, so at least six
                            // connections exist at the end whatever the random edits left behind.
                            for (int s = 0; s < kNumSources; ++s)
                                rig.matrix.addConnection (rig.sources[(size_t) s], rig.targets[(size_t) s], 0.125f * (float) (s + 1));
                            editorDone.store (true, std::memory_order_release);
                        });

    editor.join();
    audio.join();

    EXPECT_FALSE (audioSawTornRouting.load());
    EXPECT_GT (blocksRun.load(), 0);
    // A count below the limit shows that the loop left through the editor's flag.
    EXPECT_LT (blocksRun.load(), kMaxBlocks);

    // After the last edit has been applied on the audio side, both views agree.
    rig.matrix.applyPendingChanges();
    // Both threads are joined, so this thread may take the audio side's part and read the live
    // list directly.
    const auto snapshot = rig.matrix.getConnectionsSnapshot();
    EXPECT_EQ (rig.matrix.getLiveConnections(), snapshot);
    EXPECT_TRUE (liveRoutingIsConsistent (rig.matrix, rig.targets));
    EXPECT_GE (snapshot.size(), (size_t) kNumSources);
}

TEST (ModulationMatrixConcurrency, TheAudioSideNeverWaitsForTheEditorsLocks)
{
    StressMatrix rig;
    rig.matrix.addConnection (rig.sources[0], rig.targets[0], 0.5f);

    // A reader holds the snapshot lock; an editor queuing meanwhile holds the queue lock while it
    // waits for the snapshot. If the audio side waited for either lock, this test would never
    // finish, since the reader lets go only after the audio loop is done.
    std::atomic<bool> readerHolds { false }, editorStarted { false }, audioDone { false };
    std::thread reader ([&]
                        {
                            rig.matrix.withSnapshot ([&] (const auto&)
                                                     {
                                                         readerHolds.store (true);
                                                         while (! audioDone.load()) {}
                                                     });
                        });
    while (! readerHolds.load()) {}

    std::thread editor ([&]
                        {
                            // Set before the call, which may block until the reader lets go; set
                            // after it, the main thread could wait for this flag for ever and not
                            // reach audioDone.
                            editorStarted.store (true);
                            rig.matrix.addConnection (rig.sources[1], rig.targets[1], 0.25f);
                        });
    while (! editorStarted.load()) {}

    int batches = 0;
    for (int block = 0; block < 100000; ++block)
        batches += rig.matrix.applyPendingChanges() ? 1 : 0;
    // Has to come before the joins, as the reader spins on this flag and the editor may be waiting
    // for the reader.
    audioDone.store (true);
    reader.join();
    editor.join();

    // Two edits were queued in all, so at most two calls can return true. Fewer is fine: both may
    // share a batch or still be queued, and the next apply picks up the rest.
    EXPECT_LE (batches, 2);
    rig.matrix.applyPendingChanges();
    EXPECT_EQ (rig.matrix.getLiveConnections(), rig.matrix.getConnectionsSnapshot());
    EXPECT_EQ (rig.matrix.getLiveConnections().size(), 2u);
}
