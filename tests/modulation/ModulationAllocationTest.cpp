/*
 * Counts heap activity while modulation contexts process audio blocks, and requires zero in two
 * situations: steady playback and the block that takes in queued matrix edits. Both tests first
 * build a context, prepare it and run a block, so one-time setup falls outside the counted window.
 * The window then encloses just the calls under test, and the checks follow after it closes.
 * Simple ramp sources and a play head with a stored position supply input without allocating
 * themselves.
 */
#include <gtest/gtest.h>

#include "modulation/ModulationContext.h"
#include "modulation/ModulationSource.h"
#include "modulation/TempoSyncManager.h"
#include "support/AllocationCounter.h"

#include <cmath>

using namespace zyo;

namespace
{
// The ramp rises by 0.01 per computation and drops to 0 once the next step would pass 1. Output j
// is the ramp times j + 1, so the outputs differ from each other. Trigger and release do nothing;
// the interface is there so that the context can list the source as triggerable.
class RampModulator : public ModulationSource,
                      public ITriggerable
{
public:
    RampModulator (const juce::String& name, int outputs) : ModulationSource (name, outputs) {}
    void computeOutputs (float* outputs, int) override
    {
        phase = phase + 0.01f > 1.0f ? 0.0f : phase + 0.01f;
        for (int j = 0; j < numOutputs; ++j)
            outputs[j] = phase * (float) (j + 1);
    }
    void publishToDisplay (const float* values) override { lastPublished = values[0]; }
    void trigger (float) override {}
    void release (float) override {}
    float phase = 0.0f;
    float lastPublished = 0.0f;
};

class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};
} // namespace

// Everything that may allocate comes first: slots, registration, preparation, connections, one
// block to apply them and one tempo update.
TEST (ModulationAllocation, SteadyStateBlocksNeitherAllocateNorFree)
{
    VoiceModulationContext context ("voice_0", 0);
    auto* matrix = context.getMatrix();
    std::vector<int> targets;
    for (int t = 0; t < 8; ++t)
        targets.push_back (matrix->addTargetSlot ("T" + juce::String (t) + "@0", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr));
    for (const auto* name : { "MLFO1@0", "MLFO2@0", "DSLOPE1@0" })
        context.registerModulator (std::make_unique<RampModulator> (name, 2));
    context.prepareToPlay (256, 48000.0);
    context.refreshTriggerables();

    // The two remainders spread eight connections over all six source outputs: target 3 takes the
    // second output of modulator 0, target 4 the first output of modulator 1.
    for (int t = 0; t < 8; ++t)
        matrix->addConnection (context.getModulators()[(size_t) (t % 3)]->matrixRows[(size_t) (t % 2)], targets[(size_t) t], 0.3f);
    context.processModulators (256, 48000.0);  // the edit block: may allocate

    TempoSyncManager tempo;
    FakePlayHead head;
    head.info.setBpm (128.0);
    head.info.setIsPlaying (true);
    head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    head.info.setPpqPosition (0.0);
    tempo.updateFromHost (48000.0, 256, head.getPosition());
    // The address of this variable identifies the caller to the sync check. The call below uses
    // the same key as the loop, so whatever a first call sets up is done before counting.
    const int syncKey = 0;
    tempo.isSyncPoint (0, 6, 512.0, &syncKey);

    // Collecting the results keeps the reads in use, and the final checks on it show that
    // modulation really flowed during the counted blocks.
    float sink = 0.0f;
    std::size_t allocations = 0;
    {
        const zyo::test::ScopedAllocationCount window;
        for (int block = 0; block < 200; ++block)
        {
            head.info.setPpqPosition (block * 0.01);
            tempo.updateFromHost (48000.0, 256, head.getPosition());
            sink += tempo.isSyncPoint (0, 6, 512.0, &syncKey) ? 1.0f : 0.0f;

            context.processModulators (256, 48000.0);
            for (int i = 0; i < 256; ++i)
                for (auto t : targets)
                    sink += context.getModulatedValue (t, 0.5f, i) + context.getModulationAt (t, i);
            sink += context.getBlockModulatedValue (targets[0], 0.2f);
        }
        // The count is read while the window is still open and before the test macros, which may
        // allocate on their own.
        allocations = window.getCount();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (std::isfinite (sink));
    EXPECT_GT (sink, 0.0f);
}

// Edits are made outside the window and only the block that applies them is counted. Three
// modulators with four outputs give 12 sources, so each round queues 240 connections for 20
// targets before its removals.
TEST (ModulationAllocation, ApplyingQueuedEditsOnTheAudioSideDoesNotAllocate)
{
    VoiceModulationContext context ("voice_0", 0);
    auto* matrix = context.getMatrix();
    std::vector<int> targets;
    for (int t = 0; t < 20; ++t)
        targets.push_back (matrix->addTargetSlot ("T" + juce::String (t) + "@0", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr));
    for (const auto* name : { "MPE@0", "MLFO1@0", "PIM2@0" })
        context.registerModulator (std::make_unique<RampModulator> (name, 4));
    context.prepareToPlay (128, 48000.0);
    context.processModulators (128, 48000.0);

    std::vector<int> sources;
    for (const auto& modulator : context.getModulators())
        for (auto row : modulator->matrixRows)
            sources.push_back (row);

    // Round 0 ends with the removals, round 1 adds a load of a one-entry list, and round 2 a clear
    // of everything. The rounds share one matrix, so later ones start from the state left before.
    for (int round = 0; round < 3; ++round)
    {
        // Every source on every target, then a mixture of removals, a source clear and a load.
        for (auto s : sources)
            for (auto t : targets)
                matrix->addConnection (s, t, 0.01f * (float) (s + t));
        matrix->removeConnection (sources[0], targets[3]);
        matrix->removeSourceConnections (sources[2]);
        std::vector<ModulationMatrix::Connection> list { { sources[1], targets[1], 0.5f, 0.0f } };
        if (round == 1)
            matrix->loadConnections (list, 0);
        if (round == 2)
            matrix->clearAllConnections();

        std::size_t allocations = 0;
        {
            const zyo::test::ScopedAllocationCount window;
            context.processModulators (128, 48000.0);
            allocations = window.getCount();
        }
        EXPECT_EQ (allocations, 0u) << round;
        // Matching lists show that the block did take in the queued edits, so a count of zero
        // cannot come from skipped work.
        EXPECT_EQ (matrix->getLiveConnections(), matrix->getConnectionsSnapshot()) << round;
    }
}
