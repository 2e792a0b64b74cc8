/*
 * Checks that modulation edits made through juce::UndoManager can be taken back and repeated in
 * all eight voices, and that the UI manager keeps its selection and source list in step with the
 * system. An action carries the amounts it needs for both directions, so these are collected from
 * the system before it is performed. Performing then edits the system, and undo writes the stored
 * amounts back. Each user step opens its own transaction, since undo() reverts a whole transaction
 * and not a single action.
 */
#include <gtest/gtest.h>

#include "modulation/ModulationTestRig.h"
#include "modulation/editing/ModulationUndoActions.h"

using namespace zyo;

using zyo::test::ModulationRig;

namespace
{
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Returns the shared amount, or NaN as soon as one voice differs from voice 0. NaN equals no
// number, so a comparison in the calling test then fails whatever it expects.
float amountInEveryVoice (ModulationSystem& system, const juce::String& parameter, const juce::String& source)
{
    const auto first = system.getConnectionAmount (parameter, source, 0);
    for (int v = 1; v < 8; ++v)
        if (system.getConnectionAmount (parameter, source, v) != first)
            return std::numeric_limits<float>::quiet_NaN();
    return first;
}
} // namespace

TEST (ModulationUndo, AmountChangesUndoAndRedoInEveryVoice)
{
    ModulationRig rig;
    juce::UndoManager undo;

    undo.beginNewTransaction ("Modulation: LADDER_FREQ");
    // The undo manager takes ownership of the action, hence the bare new. The last two arguments
    // are the amounts before and after, and undo returns to the first without asking the system.
    undo.perform (new ModulationAmountAction (&rig.system, "LADDER_FREQ", "MLFO1@0#0", 0.0f, 0.7f));
    EXPECT_FLOAT_EQ (amountInEveryVoice (rig.system, "LADDER_FREQ", "MLFO1@0#0"), 0.7f);

    // Without a second transaction both changes would form one step, and the first undo would go
    // straight to 0 instead of 0.7.
    undo.beginNewTransaction ("Modulation: LADDER_FREQ");
    undo.perform (new ModulationAmountAction (&rig.system, "LADDER_FREQ", "MLFO1@0#0", 0.7f, -0.2f));
    EXPECT_EQ (undo.getUndoDescription(), "Modulation: LADDER_FREQ");

    ASSERT_TRUE (undo.undo());
    EXPECT_FLOAT_EQ (amountInEveryVoice (rig.system, "LADDER_FREQ", "MLFO1@0#0"), 0.7f);
    ASSERT_TRUE (undo.undo());
    EXPECT_FLOAT_EQ (amountInEveryVoice (rig.system, "LADDER_FREQ", "MLFO1@0#0"), 0.0f);
    // Going back to 0 must remove the connection, as setting zero directly does, and not leave an
    // entry with amount 0.
    for (int v = 0; v < 8; ++v)
        EXPECT_TRUE (rig.matrix (v).getConnectionsSnapshot().empty());

    ASSERT_TRUE (undo.redo());
    ASSERT_TRUE (undo.redo());
    EXPECT_FLOAT_EQ (amountInEveryVoice (rig.system, "LADDER_FREQ", "MLFO1@0#0"), -0.2f);

    // Lives on the stack because it is never handed to an undo manager. Without a system both
    // directions report failure.
    ModulationAmountAction orphan (nullptr, "LADDER_FREQ", "MLFO1@0#0", 0.0f, 1.0f);
    EXPECT_FALSE (orphan.perform());
    EXPECT_FALSE (orphan.undo());
    EXPECT_EQ (orphan.getSizeInUnits(), 40);
}

TEST (ModulationUndo, ClearingAllModulationOfAParameterUndoesAsOneStep)
{
    ModulationRig rig;
    auto& s = rig.system;
    s.setConnectionAmount ("VCA_AMOUNT", "MPE@0#0", 0.4f);
    s.setConnectionAmount ("VCA_AMOUNT", "MLFO2@0#1", -0.6f);
    s.setConnectionAmount ("LADDER_RES", "MLFO2@0#1", 0.3f);

    // What the knob's menu collects: every source above 0.0001 on the parameter in voice 0.
    std::vector<BulkClearEntry> entries;
    // Unconnected sources answer 0 and are skipped, so the entries are MPE at 0.4 and MLFO2 at
    // -0.6. The absolute value keeps the negative one.
    for (const auto& key : rig.shared.modulationUIManager->sourceIds)
    {
        const auto amount = s.getConnectionAmount ("VCA_AMOUNT", key, 0);
        if (std::abs (amount) > 0.0001f)
            entries.push_back ({ "VCA_AMOUNT", key, amount });
    }
    ASSERT_EQ (entries.size(), 2u);

    juce::UndoManager undo;
    undo.beginNewTransaction ("Clear All Modulation: VCA_AMOUNT");
    auto* action = new ModulationBulkClearAction (&s, "VCA_AMOUNT", std::move (entries));
    // Two entries give 48 + 48 = 96. The size is read first because the undo manager owns the
    // action from perform() on.
    EXPECT_EQ (action->getSizeInUnits(), 48 + 24 * 2);
    undo.perform (action);
    EXPECT_FALSE (s.isTargetModulated ("VCA_AMOUNT", 4));
    // MLFO2 also drives LADDER_RES, and that connection must survive: the clearing goes by target,
    // not by source.
    EXPECT_TRUE (s.isTargetModulated ("LADDER_RES", 4));
    EXPECT_EQ (undo.getUndoDescription(), "Clear All Modulation: VCA_AMOUNT");

    undo.undo();
    EXPECT_FLOAT_EQ (amountInEveryVoice (s, "VCA_AMOUNT", "MPE@0#0"), 0.4f);
    EXPECT_FLOAT_EQ (amountInEveryVoice (s, "VCA_AMOUNT", "MLFO2@0#1"), -0.6f);
    undo.redo();
    EXPECT_FALSE (s.isTargetModulated ("VCA_AMOUNT", 0));
}

TEST (ModulationUndo, ClearingASourceRestoresItsAmountsInOrder)
{
    ModulationRig rig;
    auto& s = rig.system;
    s.setConnectionAmount ("LFO1_RATE", "DSLOPE1@0#1", 0.2f);
    s.setConnectionAmount ("OUT_BALANCE", "DSLOPE1@0#1", -0.8f);

    std::vector<SourceClearEntry> entries;
    // Collected before the clearing, since afterwards the system no longer knows the amounts.
    for (const auto& c : s.getSourceConnections ("DSLOPE1@0#1"))
        entries.push_back ({ c.parameterID, c.amount });

    juce::UndoManager undo;
    undo.beginNewTransaction ("Clear All from DSLOPE1@0#1");
    undo.perform (new ModulationSourceClearAction (&s, "DSLOPE1@0#1", entries));
    EXPECT_TRUE (s.getSourceConnections ("DSLOPE1@0#1").empty());
    EXPECT_EQ (undo.getUndoDescription(), "Clear All from DSLOPE1@0#1");

    undo.undo();
    const auto restored = s.getSourceConnections ("DSLOPE1@0#1");
    ASSERT_EQ (restored.size(), 2u);
    // The list comes back in the order it was collected: LFO1_RATE, then OUT_BALANCE.
    EXPECT_EQ (restored[0].parameterID, "LFO1_RATE");
    EXPECT_FLOAT_EQ (restored[1].amount, -0.8f);
    EXPECT_FLOAT_EQ (amountInEveryVoice (s, "OUT_BALANCE", "DSLOPE1@0#1"), -0.8f);
}

TEST (ModulationUIManager, SelectionAndRefresh)
{
    ModulationRig rig;
    auto& ui = *rig.shared.modulationUIManager;
    ChangeCounter counter;
    ui.addChangeListener (&counter);

    ui.setSelectedSource ("MLFO1@0#1");
    ui.dispatchPendingMessages();
    EXPECT_EQ (ui.selectedSourceId, "MLFO1@0#1");
    EXPECT_EQ (counter.count, 1);

    ui.setSelectedSource ("NOPE@0#0");  // not listed: nothing changes, nothing sent
    ui.dispatchPendingMessages();
    EXPECT_EQ (ui.selectedSourceId, "MLFO1@0#1");
    EXPECT_EQ (counter.count, 1);

    ui.setSelectedSource ("MLFO1@0#1");  // again: deselects
    ui.dispatchPendingMessages();
    EXPECT_TRUE (ui.selectedSourceId.isEmpty());
    EXPECT_EQ (counter.count, 2);

    // The selected source disappears from the registry: the refresh clears the selection.
    ui.setSelectedSource ("PIM2@0#2");
    ui.dispatchPendingMessages();
    counter.count = 0;
    // The record stays in the registry and is merely marked unavailable; the refresh leaves it
    // out, so 19 sources become 18.
    rig.system.registry.at ("PIM2@0#2").available = false;
    ui.refreshSourceList();
    ui.dispatchPendingMessages();
    EXPECT_TRUE (ui.selectedSourceId.isEmpty());
    // The new list and the cleared selection reach listeners as one callback.
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (ui.sourceIds.size(), 18u);

    // The system's change messages reach the UI manager's listeners.
    rig.system.setConnectionAmount ("VCA_AMOUNT", "MPE@0#0", 0.5f);
    // The system's dispatch has to come first, as it is what makes the UI manager queue its own
    // message for the second.
    rig.system.dispatchPendingMessages();
    ui.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 2);
    ui.removeChangeListener (&counter);

    // With no system bound, a refresh must cope and leave the list empty.
    ModulationUIManager unbound;
    unbound.refreshSourceList();
    EXPECT_TRUE (unbound.sourceIds.empty());
}
