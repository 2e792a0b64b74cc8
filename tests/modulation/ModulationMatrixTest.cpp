/*
 * Checks the rules of ModulationMatrix on one thread, from slot numbering and target values to
 * loading and statistics. An edit goes into a queue and shows in the snapshot at once, while the
 * live routing and the target inputs change only when applyPendingChanges runs, so tests of the
 * live side apply before they read it. Target values then come from the source blocks, scaled by
 * the connection amounts. Tests that use MatrixRig build a fresh one, so no routing carries over
 * between them.
 */
#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include "modulation/ModulationMatrix.h"
#include "processor/SharedDataObject.h"
#include "services/ThreadSafeLogger.h"

#include <cmath>
#include <limits>

using namespace zyo;

namespace
{
// A matrix with two source slots (0, 1) and targets over a few ranges.
struct MatrixRig
{
    // Sources and targets share one numbering, so the order of these calls fixes the slots at 0 to
    // 4. Blocks are 64 samples long.
    MatrixRig()
    {
        source0 = matrix.addSourceSlot ("SRC@0#0", nullptr, 0, 512.0, 64);
        source1 = matrix.addSourceSlot ("SRC@0#1", nullptr, 1, 512.0, 64);
        linearTarget = matrix.addTargetSlot ("FREQ@0", juce::NormalisableRange<float> (20.0f, 20000.0f), true, nullptr);
        unitTarget = matrix.addTargetSlot ("LEVEL@0", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr);
        juce::NormalisableRange<float> skewed (20.0f, 20000.0f);
        // Puts 1000 Hz at the middle of the normalised range, which makes this target the
        // non-linear one.
        skewed.setSkewForCentre (1000.0f);
        skewedTarget = matrix.addTargetSlot ("CUTOFF@0", skewed, true, nullptr);
        matrix.prepare (64, 48000.0);
    }

    // Fills a full block with one value, so the sample index at which a test reads does not
    // matter.
    void fillSource (int slot, float value)
    {
        std::vector<float> block (64, value);
        matrix.setSourceBlock (slot, block.data(), 64, 0);
    }

    ModulationMatrix matrix;
    int source0 = -1, source1 = -1, linearTarget = -1, unitTarget = -1, skewedTarget = -1;
};
} // namespace

TEST (ModulationMatrix, SlotsAreNumberedInRegistrationOrderAndNamed)
{
    MatrixRig rig;
    EXPECT_EQ (rig.source0, 0);
    EXPECT_EQ (rig.source1, 1);
    EXPECT_EQ (rig.linearTarget, 2);
    EXPECT_EQ (rig.matrix.getSlotName (3), "LEVEL@0");
    EXPECT_EQ (rig.matrix.getSlotName (99), "");
    EXPECT_EQ (rig.matrix.getSlotIndex ("CUTOFF@0"), 4);
    EXPECT_EQ (rig.matrix.getSlotIndex ("NOPE@0"), -1);
    // A known name gives its slot again and uses no new one.
    EXPECT_EQ (rig.matrix.addTargetSlot ("LEVEL@0", juce::NormalisableRange<float> (0.0f, 2.0f), true, nullptr), 3);
    EXPECT_EQ (rig.matrix.getNumSlots(), 5);
    // A source slot is a valid slot but has no target object behind it.
    EXPECT_EQ (rig.matrix.getTargetObject (rig.source0), nullptr);
    ASSERT_NE (rig.matrix.getTargetObject (rig.skewedTarget), nullptr);
    EXPECT_FALSE (rig.matrix.getTargetObject (rig.skewedTarget)->linear);
    EXPECT_TRUE (rig.matrix.getTargetObject (rig.linearTarget)->linear);
    // For a linear range the scale is its length, 20000 - 20 = 19980.
    EXPECT_FLOAT_EQ (rig.matrix.getTargetObject (rig.linearTarget)->linearScale, 19980.0f);
}

TEST (ModulationMatrix, TargetValuesFollowTheWorkedExamples)
{
    struct Case
    {
        const char* what;
        float amount;
        float sourceValue;
        float base;
        float expected;
    };
    // A linear target gives base + sum x 19980, clamped to 20..20000: 1000 + 0.5 x 19980 = 10990,
    // while a sum of 1.0 would give 20980 and -1.0 would give -18980, so both clamp. A zero sum
    // skips the clamp, and 50000 comes back as it went in.
    const Case cases[] = {
        { "linear 20..20000, base 1000, sum 0.5", 0.5f, 1.0f, 1000.0f, 10990.0f },
        { "sum clamps at the range end", 1.0f, 1.0f, 1000.0f, 20000.0f },
        { "negative sum clamps at the start", -1.0f, 1.0f, 1000.0f, 20.0f },
        { "zero sum leaves the base, even outside the range", 0.5f, 0.0f, 50000.0f, 50000.0f },
    };

    for (const auto& c : cases)
    {
        MatrixRig rig;
        rig.matrix.addConnection (rig.source0, rig.linearTarget, c.amount);
        rig.matrix.applyPendingChanges();
        rig.fillSource (rig.source0, c.sourceValue);
        const auto* target = rig.matrix.getTargetObject (rig.linearTarget);
        EXPECT_NEAR (target->getModulatedValue (c.base, 10), c.expected, 0.01f) << c.what;
    }
}

TEST (ModulationMatrix, SkewedTargetsMoveInTheNormalisedDomain)
{
    MatrixRig rig;
    rig.matrix.addConnection (rig.source0, rig.skewedTarget, 0.25f);
    rig.matrix.applyPendingChanges();
    rig.fillSource (rig.source0, 1.0f);

    const auto* target = rig.matrix.getTargetObject (rig.skewedTarget);
    // The base maps to 0.5, the 0.25 is added there, and 0.75 maps back to about 5737 Hz. Adding a
    // quarter of the range in Hz would give 1000 + 4995 = 5995 instead, far outside the tolerance.
    const auto& range = target->range;
    // The centre (1000 Hz) is at 0.5; a quarter up lands at 0.75 of the knob.
    EXPECT_NEAR (target->getModulatedValue (1000.0f, 0), range.convertFrom0to1 (0.75f), 0.5f);
    // The top of the range is already at 1.0, so 1.25 clamps back to it.
    EXPECT_NEAR (target->getModulatedValue (20000.0f, 0), 20000.0f, 0.01f);
}

TEST (ModulationMatrix, NoInputsLeavesBaseUnclampedAndDuplicatesCollapse)
{
    MatrixRig rig;
    // Taken before the edits and read again after the apply: applying changes the inputs inside
    // this object and must not move it.
    const auto* target = rig.matrix.getTargetObject (rig.unitTarget);
    // 7.5 lies outside 0..1 and still comes back, because a target with no inputs returns the base
    // as it is.
    EXPECT_EQ (target->getModulatedValue (7.5f, 0), 7.5f);

    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.2f);
    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.4f);
    rig.matrix.applyPendingChanges();

    // One pair, one connection: the second add replaces the first amount, giving 0.4 and not the
    // sum 0.6.
    ASSERT_EQ (rig.matrix.getLiveConnections().size(), 1u);
    EXPECT_FLOAT_EQ (rig.matrix.getLiveConnections()[0].amount, 0.4f);
    ASSERT_EQ (target->inputs.size(), 1u);
    EXPECT_FLOAT_EQ (target->inputs[0].amount, 0.4f);
    EXPECT_EQ (rig.matrix.getConnectionsSnapshot(), rig.matrix.getLiveConnections());
}

TEST (ModulationMatrix, OffsetsAndMutesFollowTheirRules)
{
    MatrixRig rig;
    rig.fillSource (rig.source0, 1.0f);
    rig.fillSource (rig.source1, 1.0f);

    // The last added connection sets the target offset.
    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.1f, 0.3f);
    rig.matrix.applyPendingChanges();
    EXPECT_FLOAT_EQ (rig.matrix.getTargetObject (rig.unitTarget)->offset, 0.3f);
    rig.matrix.addConnection (rig.source1, rig.unitTarget, 0.2f, 0.0f);
    rig.matrix.applyPendingChanges();
    // The target holds a single offset, now 0, but the first connection keeps its own 0.3, which
    // is why the sum below still contains it.
    EXPECT_FLOAT_EQ (rig.matrix.getTargetObject (rig.unitTarget)->offset, 0.0f);

    // Per-connection sum: each connection adds its own offset.
    EXPECT_NEAR (rig.matrix.getModulationAt (rig.unitTarget, 5), 0.3f + 0.1f + 0.2f, 1e-6f);

    // A muted source adds nothing to the value but its offset still counts per connection.
    rig.matrix.setSourceMuted (rig.source0, true);
    // No apply comes between the mute and this read, so muting does not pass through the queue.
    // What remains is source1 alone, 0.2 x 1.0, as the target offset is now 0.
    EXPECT_NEAR (rig.matrix.getTargetObject (rig.unitTarget)->getModulatedValue (0.0f, 5), 0.2f, 1e-6f);
    EXPECT_NEAR (rig.matrix.getModulationAt (rig.unitTarget, 5), 0.3f + 0.2f, 1e-6f);

    // Removing a connection keeps the target's offset.
    rig.matrix.addConnection (rig.source1, rig.linearTarget, 0.0f, 0.25f);
    rig.matrix.applyPendingChanges();
    rig.matrix.removeConnection (rig.source1, rig.linearTarget);
    rig.matrix.applyPendingChanges();
    // The offset belongs to the target and not to the connection, so it outlives the removal that
    // empties the inputs.
    EXPECT_FLOAT_EQ (rig.matrix.getTargetObject (rig.linearTarget)->offset, 0.25f);
    EXPECT_TRUE (rig.matrix.getTargetObject (rig.linearTarget)->inputs.empty());
}

TEST (ModulationMatrix, InvalidAndNonFiniteConnectionsAreNotQueued)
{
    MatrixRig rig;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // Slots run from 0 to 4 here, so -1 and 99 lie outside at either end.
    rig.matrix.addConnection (-1, rig.unitTarget, 0.5f);
    rig.matrix.addConnection (rig.source0, rig.source1, 0.5f);     // not a target
    rig.matrix.addConnection (rig.source0, 99, 0.5f);
    rig.matrix.addConnection (99, rig.unitTarget, 0.5f);
    rig.matrix.addConnection (rig.source0, rig.unitTarget, nan);
    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.5f, inf);
    // Edits show in the snapshot as soon as they are queued, so an empty one means that each of
    // these calls was refused on the spot.
    EXPECT_TRUE (rig.matrix.getConnectionsSnapshot().empty());
    EXPECT_FALSE (rig.matrix.applyPendingChanges());
}

TEST (ModulationMatrix, EditsReachTheSnapshotAtOnceAndTheLiveRoutingOnlyOnTheAudioSide)
{
    MatrixRig rig;
    int connectionsChanged = 0, routingChanged = 0;
    // The two callbacks fire at different ends: this one when an edit is queued, the other when a
    // batch is applied.
    rig.matrix.setOnConnectionsChanged ([&] { ++connectionsChanged; });
    rig.matrix.setOnRoutingChanged ([&] { ++routingChanged; });

    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.5f);
    rig.matrix.addConnection (rig.source1, rig.unitTarget, 0.25f);
    // Cancels a connection that is itself still queued, so edits have to take effect in the order
    // they were made.
    rig.matrix.removeConnection (rig.source0, rig.unitTarget);

    // Readers on the message thread see the result of all three edits.
    const auto snapshot = rig.matrix.getConnectionsSnapshot();
    ASSERT_EQ (snapshot.size(), 1u);
    EXPECT_EQ (snapshot[0].sourceIndex, rig.source1);
    // The live routing is untouched until the audio side applies the batch.
    EXPECT_TRUE (rig.matrix.getLiveConnections().empty());

    // The queuing thread is told once per queued edit.
    EXPECT_EQ (connectionsChanged, 3);

    // Three queued edits go in as one batch, hence one routing callback against three edit
    // callbacks.
    EXPECT_TRUE (rig.matrix.applyPendingChanges());
    EXPECT_EQ (routingChanged, 1);
    EXPECT_EQ (rig.matrix.getLiveConnections(), snapshot);
    ASSERT_EQ (rig.matrix.getTargetObject (rig.unitTarget)->inputs.size(), 1u);

    // Nothing pending: no batch, no callback.
    EXPECT_FALSE (rig.matrix.applyPendingChanges());
    EXPECT_EQ (routingChanged, 1);
}

TEST (ModulationMatrix, RemovingASourceAndClearingReachEveryTarget)
{
    MatrixRig rig;
    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.5f);
    rig.matrix.addConnection (rig.source0, rig.linearTarget, 0.5f, 0.1f);
    rig.matrix.addConnection (rig.source1, rig.linearTarget, 0.5f);
    // Both connections of source0 are still queued here; the removal has to reach them too,
    // leaving one of three.
    rig.matrix.removeSourceConnections (rig.source0);
    rig.matrix.applyPendingChanges();

    ASSERT_EQ (rig.matrix.getLiveConnections().size(), 1u);
    EXPECT_TRUE (rig.matrix.getTargetObject (rig.unitTarget)->inputs.empty());
    EXPECT_EQ (rig.matrix.getTargetObject (rig.linearTarget)->inputs.size(), 1u);
    EXPECT_EQ (rig.matrix.getConnectionsSnapshot(), rig.matrix.getLiveConnections());

    rig.matrix.clearAllConnections();
    rig.matrix.applyPendingChanges();
    EXPECT_TRUE (rig.matrix.getLiveConnections().empty());
    EXPECT_TRUE (rig.matrix.getConnectionsSnapshot().empty());
    EXPECT_FLOAT_EQ (rig.matrix.getTargetObject (rig.linearTarget)->offset, 0.0f);
    EXPECT_TRUE (rig.matrix.getTargetObject (rig.linearTarget)->inputs.empty());
}

TEST (ModulationMatrix, LoadingReplacesTheRoutingAndDropsBadValues)
{
    MatrixRig rig;
    // Queued before the load, on the same pair as the first loaded connection: 0.75 and not 0.5
    // has to come out below.
    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.5f);

    juce::ValueTree connections ("MODULATION_CONNECTIONS");
    // Leaves a void amount or offset out of the node altogether, so that loading meets a missing
    // property.
    auto add = [&] (const juce::String& source, const juce::String& target, const juce::var& amount, const juce::var& offset)
    {
        juce::ValueTree c ("CONNECTION");
        c.setProperty ("sourceId", source, nullptr);
        c.setProperty ("targetId", target, nullptr);
        if (! amount.isVoid())
            c.setProperty ("amount", amount, nullptr);
        if (! offset.isVoid())
            c.setProperty ("offset", offset, nullptr);
        connections.appendChild (c, nullptr);
    };
    add ("SRC@5#0", "LEVEL@5", 0.75, 0.0);                                           // rewritten to voice 0
    // 1.0e31 still fits in a float, which reaches about 3.4e38, so a test for finite values alone
    // would pass it; it has to be dropped for its size.
    add ("SRC@0#1", "FREQ@0", 1.0e31, 0.0);                                          // too large
    add ("SRC@0#1", "FREQ@0", std::numeric_limits<double>::quiet_NaN(), 0.0);        // not a number
    add ("SRC@0#1", "FREQ@0", 0.5, std::numeric_limits<double>::infinity());         // infinite offset
    add ("SRC@0#1", "CUTOFF@0", 1.0e300, 0.0);                                       // infinite once narrowed
    add ("SRC@0#1", "MISSING@0", 0.5, 0.0);                                          // no such slot
    add ("SRC@0#1", "CUTOFF@0", juce::var(), juce::var());                           // zero amount, kept
    connections.appendChild (juce::ValueTree ("SOMETHING_ELSE"), nullptr);

    // Counts the connections accepted: two of eight children, the first and the one without
    // values.
    EXPECT_EQ (rig.matrix.loadConnectionsTree (connections), 2);
    rig.matrix.applyPendingChanges();

    const auto& live = rig.matrix.getLiveConnections();
    ASSERT_EQ (live.size(), 2u);
    EXPECT_EQ (live[0].targetIndex, rig.unitTarget);
    EXPECT_FLOAT_EQ (live[0].amount, 0.75f);
    EXPECT_EQ (live[1].targetIndex, rig.skewedTarget);
    EXPECT_FLOAT_EQ (live[1].amount, 0.0f);
    EXPECT_EQ (rig.matrix.getConnectionsSnapshot(), live);
    for (const auto& c : live)
        EXPECT_TRUE (std::isfinite (c.amount) && std::isfinite (c.offset));
}

TEST (ModulationMatrix, VoiceIndexAndIdRewriting)
{
    ModulationMatrix matrix;
    EXPECT_EQ (matrix.findVoiceIndex(), 0);
    matrix.addTargetSlot ("LFO1_RATE@3", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr);
    matrix.addSourceSlot ("MLFO1@3#0", nullptr, 0, 512.0, 16);
    // The voice is read from the number after @ in the slot names.
    EXPECT_EQ (matrix.findVoiceIndex(), 3);

    // Only the digits right after @ are replaced. What follows them stays, like #1 here and y
    // below, where both digits of 12 go.
    EXPECT_EQ (ModulationMatrix::retargetSlotName ("MLFO1@0#1", 5), "MLFO1@5#1");
    EXPECT_EQ (ModulationMatrix::retargetSlotName ("LFO1_RATE@0", 5), "LFO1_RATE@5");
    EXPECT_EQ (ModulationMatrix::retargetSlotName ("X@12y", 5), "X@5y");
    EXPECT_EQ (ModulationMatrix::retargetSlotName ("NOVOICE", 5), "NOVOICE");
    EXPECT_EQ (ModulationMatrix::retargetSlotName ("A@1", -2), "A@-2");
}

TEST (ModulationMatrix, SourceWritersFillBlocksAndTrackCurrentValues)
{
    MatrixRig rig;
    const float data[] = { 0.1f, 0.2f, 0.3f };
    // Three samples from index 10 fill 10, 11 and 12, and the current value becomes the last one
    // written.
    rig.matrix.setSourceBlock (rig.source0, data, 3, 10);
    EXPECT_FLOAT_EQ (rig.matrix.slotBuffers[(size_t) rig.source0][11], 0.2f);
    EXPECT_FLOAT_EQ (rig.matrix.getCurrentValue (rig.source0), 0.3f);
    // A length of zero writes nothing, so there is no new last sample and 0.3 stays.
    rig.matrix.setSourceBlock (rig.source0, data, 0, 0);
    EXPECT_FLOAT_EQ (rig.matrix.getCurrentValue (rig.source0), 0.3f);

    rig.matrix.setSourceValue (rig.source1, 0.9f, 7, 48000.0);
    EXPECT_FLOAT_EQ (rig.matrix.slotBuffers[(size_t) rig.source1][7], 0.9f);
    EXPECT_FLOAT_EQ (rig.matrix.getCurrentValue (rig.source1), 0.9f);

    // Writers ignore slots that have no buffer.
    rig.matrix.setSourceValue (42, 1.0f, 0, 48000.0);
    rig.matrix.setSourceBlock (-1, data, 3, 0);
    // Only the two sources own buffers, and a write to an unknown slot must not add one.
    EXPECT_EQ (rig.matrix.slotBuffers.size(), 2u);
}

TEST (ModulationMatrix, GrowsPastTheReservedCapacity)
{
    ModulationMatrix matrix;
    SharedDataObject shared (4);
    ThreadSafeLogger logger;  // the lines go to a logger that drains them
    shared.logger = &logger;
    matrix.sharedData = &shared;

    std::vector<int> sources;
    for (int i = 0; i < 60; ++i)
        sources.push_back (matrix.addSourceSlot ("S@0#" + juce::String (i), nullptr, i, 512.0, 8));
    const auto target = matrix.addTargetSlot ("T@0", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr);

    for (int i = 0; i < 51; ++i)
        matrix.addConnection (sources[(size_t) i], target, 0.1f);
    EXPECT_EQ (matrix.getConnectionsSnapshot().size(), 51u);
    matrix.applyPendingChanges();
    EXPECT_EQ (matrix.getLiveConnections().size(), 51u);
    // 51 in use with room for 100 or more: growth has to leave spare room, not just fit the new
    // entry.
    EXPECT_GE (matrix.getLiveConnections().capacity(), 100u);
    EXPECT_EQ (matrix.getLiveConnections(), matrix.getConnectionsSnapshot());
}

TEST (ModulationMatrix, StatisticsDescribeThePublishedRouting)
{
    MatrixRig rig;
    rig.matrix.addConnection (rig.source0, rig.unitTarget, 0.5f);
    rig.matrix.addConnection (rig.source0, rig.linearTarget, 0.5f);
    rig.matrix.addConnection (rig.source1, rig.linearTarget, 0.5f);
    // Read without an apply, so the counts come from the queued edits as the snapshot shows them.
    // source0 and linearTarget each appear in two connections but count once.
    const auto stats = rig.matrix.getStatistics();
    EXPECT_EQ (stats.numConnections, 3);
    EXPECT_EQ (stats.numActiveSources, 2);
    EXPECT_EQ (stats.numActiveTargets, 2);
    EXPECT_EQ (stats.numTargetSlots, 3);
    EXPECT_EQ (stats.numSourceSlots, 0);  // the rig's slots carry no modulator
}
