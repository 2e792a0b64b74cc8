/*
 * Checks how the connections of eight voices travel through a saved tree. Saving writes a single
 * list, named for voice 0, and loading copies that list into all voices with the voice number in
 * the ids rewritten. The tests build a rig, save or handcraft a tree, load it and compare the
 * connection snapshots of the voices. They also cover an older layout with one VOICE node per
 * voice, trees that must be refused, and the id rewriting by itself.
 */
#include <gtest/gtest.h>

#include "ModulationTestRig.h"

#include <limits>

using namespace zyo;

using zyo::test::ModulationRig;

namespace
{
// Builds one connection node in the form the loader reads. The source comes first here, whereas
// setConnectionAmount takes the target first.
juce::ValueTree connection (const juce::String& source, const juce::String& target, double amount, double offset = 0.0)
{
    juce::ValueTree c ("CONNECTION");
    c.setProperty ("sourceId", source, nullptr);
    c.setProperty ("targetId", target, nullptr);
    c.setProperty ("amount", amount, nullptr);
    c.setProperty ("offset", offset, nullptr);
    return c;
}

// Turns slot indices into names, so a comparison does not depend on slot numbers. The snapshot's
// order is kept, so comparing two results also compares the order of the connections.
std::vector<std::pair<juce::String, juce::String>> namedSnapshot (ModulationMatrix& matrix)
{
    std::vector<std::pair<juce::String, juce::String>> names;
    for (const auto& c : matrix.getConnectionsSnapshot())
        names.emplace_back (matrix.getSlotName (c.sourceIndex), matrix.getSlotName (c.targetIndex));
    return names;
}
} // namespace

TEST (ModulationState, WritesOnlyTheFirstVoiceAndRestoresEveryVoice)
{
    ModulationRig source;
    source.system.setConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 0.5f);
    source.system.setConnectionAmount ("VCA_AMOUNT", "MPE@0#0", -0.25f);
    source.system.setConnectionAmount ("PIM2_SPEED", "DSLOPE1@0#3", 1.0f);

    const auto state = source.system.saveModulationState();
    EXPECT_TRUE (state.hasType ("MODULATION_SYSTEM"));
    EXPECT_EQ (state.getProperty ("version").toString(), "1.1");
    EXPECT_EQ ((int) state.getProperty ("numVoices"), 8);
    EXPECT_GT ((juce::int64) state.getProperty ("timestamp"), 0);
    // One child only: the routing is stored once, although numVoices says 8.
    ASSERT_EQ (state.getNumChildren(), 1);
    const auto connections = state.getChildWithName ("MODULATION_CONNECTIONS");
    EXPECT_EQ ((int) connections.getProperty ("numConnections"), 3);
    ASSERT_EQ (connections.getNumChildren(), 3);
    EXPECT_EQ (connections.getChild (0).getProperty ("sourceId").toString(), "MLFO1@0#0");
    EXPECT_EQ (connections.getChild (0).getProperty ("targetId").toString(), "LADDER_FREQ@0");
    EXPECT_DOUBLE_EQ ((double) connections.getChild (1).getProperty ("amount"), -0.25);

    // Through XML and back, as the plug-in state and preset files carry it.
    const auto restored = juce::ValueTree::fromXml (*state.createXml());

    ModulationRig target;
    // The expected lists below have no OUT_DRIVE entry, so a load that merged instead of replacing
    // would fail here.
    target.system.setConnectionAmount ("OUT_DRIVE", "MLFO2@0#0", 0.7f);  // replaced by the load
    EXPECT_TRUE (target.system.loadModulationConnections (restored));
    for (int v = 0; v < 8; ++v)
    {
        const auto n = juce::String (v);
        // For v = 3 the first pair is MLFO1@3#0 and LADDER_FREQ@3: the voice number changes, the
        // output number after the # stays.
        const std::vector<std::pair<juce::String, juce::String>> expected {
            { "MLFO1@" + n + "#0", "LADDER_FREQ@" + n },
            { "MPE@" + n + "#0", "VCA_AMOUNT@" + n },
            { "DSLOPE1@" + n + "#3", "PIM2_SPEED@" + n },
        };
        EXPECT_EQ (namedSnapshot (target.matrix (v)), expected) << v;
        // The source id keeps naming voice 0; the last argument picks the voice that is asked.
        EXPECT_FLOAT_EQ (target.system.getConnectionAmount ("VCA_AMOUNT", "MPE@0#0", v), -0.25f);
    }
    // The live connections are compared only once the pending changes have been taken over, which
    // is the audio side's step.
    target.applyOnAudioSide();
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (target.matrix (v).getLiveConnections(), target.matrix (v).getConnectionsSnapshot());
}

TEST (ModulationState, AnyVoiceNumberInTheIdsLoadsIntoEveryVoice)
{
    ModulationRig rig;
    juce::ValueTree state ("MODULATION_SYSTEM");
    juce::ValueTree connections ("MODULATION_CONNECTIONS");
    // Six entries go in and two per voice must remain. They mix a plain connection with an unknown
    // target, a huge amount, a NaN amount, an infinite offset and a zero amount. The amount check
    // below identifies the first one as a survivor.
    connections.appendChild (connection ("MLFO2@5#0", "LFO1_DEPTH@5", 0.4), nullptr);
    connections.appendChild (connection ("MLFO2@5#1", "NOT_A_TARGET@5", 0.4), nullptr);
    connections.appendChild (connection ("MLFO2@5#1", "LFO1_DEPTH@5", 1.0e31), nullptr);
    connections.appendChild (connection ("MLFO2@5#1", "VCA_AMOUNT@5", std::numeric_limits<double>::quiet_NaN()), nullptr);
    connections.appendChild (connection ("MLFO2@5#1", "VCA_AMOUNT@5", 0.2, std::numeric_limits<double>::infinity()), nullptr);
    connections.appendChild (connection ("MLFO2@5#1", "ADSR_AMOUNT@5", 0.0), nullptr);
    state.appendChild (connections, nullptr);

    ASSERT_TRUE (rig.system.loadModulationConnections (state));
    for (int v = 0; v < 8; ++v)
    {
        ASSERT_EQ (rig.matrix (v).getConnectionsSnapshot().size(), 2u);
        EXPECT_FLOAT_EQ (rig.system.getConnectionAmount ("LFO1_DEPTH", "MLFO2@0#0", v), 0.4f);
    }
}

TEST (ModulationState, OlderPerVoiceLayoutAndRejectedTrees)
{
    ModulationRig rig;
    // Gives the refused loads something they could wrongly clear.
    rig.system.setConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 0.5f);

    // Other types, or no connections in either layout: nothing changes.
    EXPECT_FALSE (rig.system.loadModulationConnections (juce::ValueTree ("PRESET")));
    // A default-constructed ValueTree is invalid and has no type, so it must be refused as well.
    EXPECT_FALSE (rig.system.loadModulationConnections (juce::ValueTree()));
    juce::ValueTree otherVoices ("MODULATION_SYSTEM");
    // Only voices 1 and 2 are present. Without a voice 0 there is no routing to copy from, so the
    // load must return false.
    for (int index : { 1, 2 })
    {
        juce::ValueTree voice ("VOICE");
        voice.setProperty ("voiceIndex", index, nullptr);
        juce::ValueTree c ("MODULATION_CONNECTIONS");
        c.appendChild (connection ("MPE@0#0", "VCA_AMOUNT@0", 0.5), nullptr);
        voice.appendChild (c, nullptr);
        otherVoices.appendChild (voice, nullptr);
    }
    EXPECT_FALSE (rig.system.loadModulationConnections (otherVoices));
    EXPECT_EQ (rig.matrix (2).getConnectionsSnapshot().size(), 1u);

    // Voice 0's routing of the older layout stands for every voice.
    juce::ValueTree older ("MODULATION_SYSTEM");
    // The current layout also carries version 1.1, so the version cannot tell the two apart; the
    // child nodes must.
    older.setProperty ("version", "1.1", nullptr);
    juce::ValueTree voice0 ("VOICE");
    voice0.setProperty ("voiceIndex", 0, nullptr);
    juce::ValueTree c0 ("MODULATION_CONNECTIONS");
    c0.appendChild (connection ("MPE@0#1", "VCA_VEL_AMOUNT@0", 0.9), nullptr);
    voice0.appendChild (c0, nullptr);
    older.appendChild (voice0, nullptr);
    EXPECT_TRUE (rig.system.loadModulationConnections (older));
    for (int v = 0; v < 8; ++v)
    {
        // A count of one shows that the LADDER_FREQ connection was replaced, not joined by the new
        // one.
        ASSERT_EQ (rig.matrix (v).getConnectionsSnapshot().size(), 1u);
        EXPECT_FLOAT_EQ (rig.system.getConnectionAmount ("VCA_VEL_AMOUNT", "MPE@0#1", v), 0.9f);
    }

    // A voice 0 without connections clears every voice.
    juce::ValueTree emptyVoice ("MODULATION_SYSTEM");
    // Voice 0 is present but holds no connection list. That is a valid empty routing, unlike a
    // missing voice 0, which is refused above.
    juce::ValueTree bareVoice ("VOICE");
    bareVoice.setProperty ("voiceIndex", 0, nullptr);
    emptyVoice.appendChild (bareVoice, nullptr);
    EXPECT_TRUE (rig.system.loadModulationConnections (emptyVoice));
    for (int v = 0; v < 8; ++v)
        EXPECT_TRUE (rig.matrix (v).getConnectionsSnapshot().empty());
}

TEST (ModulationState, RetargetingIds)
{
    // The whole run of digits after the @ is replaced and the rest is kept, so 12 becomes 5 and
    // the y survives. An id without an @ comes back unchanged.
    EXPECT_EQ (ModulationSystem::retargetIdToVoice ("MLFO1@0#1", 5), "MLFO1@5#1");
    EXPECT_EQ (ModulationSystem::retargetIdToVoice ("LFO1_RATE@0", 5), "LFO1_RATE@5");
    EXPECT_EQ (ModulationSystem::retargetIdToVoice ("X@12y", 5), "X@5y");
    EXPECT_EQ (ModulationSystem::retargetIdToVoice ("PLAIN", 5), "PLAIN");
}
