/*
 * Checks the functions that work on modulation routing held as value trees: upgrading old amounts,
 * reducing per-voice routing to one list, collecting and comparing amounts, and merging live
 * connections of locked targets. Test trees come from makeRouting, where each row gives source,
 * target and amount, and an optional last argument gives the version. The connections sit in a
 * MODULATION_CONNECTIONS child, whose order matters to the merge test but not to the comparison.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/PresetModulation.h"

using namespace zyo;

using namespace zyo::test;

namespace
{
// The value is in the parameter's own units, not normalised, and the id has no voice suffix.
juce::ValueTree paramsWith (const char* id, double value)
{
    juce::ValueTree params ("PARAMETERS");
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", id, nullptr);
    param.setProperty ("value", value, nullptr);
    params.appendChild (param, nullptr);
    return params;
}

// With no list or no connection the lookups give invalid trees and the result is 0.0, so a zero
// alone doesn't prove that a connection exists.
double firstAmount (const juce::ValueTree& routing)
{
    return (double) routing.getChildWithName ("MODULATION_CONNECTIONS").getChild (0)["amount"];
}
} // namespace

TEST (PresetModulation, MigratesOldAmountsToNormalisedDifferences)
{
    PresetTestProcessor processor;   // LFO1_RATE is linear over 0..10

    struct Case { const char* target; double base; double amount; double expected; bool hasBase; };
    // The expected amount is the normalised target after the modulation minus the normalised base,
    // with the sum limited to the range. Base 4 and amount 3 give 0.7 - 0.4 = 0.3; base 8 and
    // amount 5 reach 13, limited to 10, so 1.0 - 0.8 = 0.2; base 2 and amount -5 stop at 0, so 0 -
    // 0.2 = -0.2.
    const Case cases[] {
        { "LFO1_RATE@0", 4.0, 3.0, 0.3, true },
        { "LFO1_RATE@0", 8.0, 5.0, 0.2, true },
        { "LFO1_RATE@3", 2.0, -5.0, -0.2, true },
        { "LFO1_RATE", 4.0, 3.0, 0.3, true },       // no voice suffix: looked up whole
        { "LFO1_RATE@0", 0.0, 3.0, 0.3, false },    // no PARAM: the base is the range start
        { "@LFO1_RATE", 4.0, 3.0, 3.0, true },      // looked up whole, names nothing: unchanged
        { "NOT_A_PARAM@0", 4.0, 7.5, 7.5, true },
        { "LFO1_RATE@0", 4.0, 0.0, 0.0, true },
    };

    for (const auto& c : cases)
    {
        // The routing is built without a version here, which has to count as old.
        auto routing = makeRouting ({ { "MLFO1@0#0", c.target, c.amount } }, nullptr);
        const auto params = c.hasBase ? paramsWith ("LFO1_RATE", c.base) : juce::ValueTree ("PARAMETERS");

        // The result is true even for rows whose amount stays the same, because the version is
        // still stamped on the routing and on its list.
        EXPECT_TRUE (PresetModulation::migrateConnections (routing, params, processor.parameters));
        EXPECT_NEAR (firstAmount (routing), c.expected, 1.0e-6) << c.target << " base " << c.base << " amount " << c.amount;
        EXPECT_EQ (routing["version"].toString(), "1.1");
        EXPECT_EQ (routing.getChildWithName ("MODULATION_CONNECTIONS")["version"].toString(), "1.1");
        EXPECT_TRUE (routing.getChildWithName ("MODULATION_CONNECTIONS").hasProperty ("timestamp"));
    }
}

TEST (PresetModulation, MigrationLeavesCurrentRoutingAlone)
{
    PresetTestProcessor processor;
    auto current = makeRouting ({ { "MLFO1@0#0", "LFO1_RATE@0", 3.0 } }, "1.1");
    EXPECT_FALSE (PresetModulation::migrateConnections (current, paramsWith ("LFO1_RATE", 4.0), processor.parameters));
    EXPECT_DOUBLE_EQ (firstAmount (current), 3.0);

    // An invalid tree has nothing to migrate and must be accepted quietly.
    EXPECT_FALSE (PresetModulation::migrateConnections (juce::ValueTree(), {}, processor.parameters));

    // The caller's tree is the one changed.
    auto old = makeRouting ({ { "MLFO1@0#0", "LFO1_RATE@0", 3.0 } }, "1.0");
    // Copying a ValueTree copies a handle to the same data, so a change made through this const
    // copy shows up in old.
    const juce::ValueTree sameObject = old;
    PresetModulation::migrateConnections (sameObject, paramsWith ("LFO1_RATE", 4.0), processor.parameters);
    EXPECT_NEAR (firstAmount (old), 0.3, 1.0e-6);
    // The first run stamped the new version, which keeps the second from converting again;
    // otherwise 0.3 would shrink to 0.43 - 0.4 = 0.03.
    EXPECT_FALSE (PresetModulation::migrateConnections (old, paramsWith ("LFO1_RATE", 4.0), processor.parameters));
}

TEST (PresetModulation, NormalisesPerVoiceRoutingToVoiceZero)
{
    auto perVoice = juce::ValueTree ("MODULATION_SYSTEM");

    // Voice 0 is deliberately not the first child, so it must be found by voiceIndex and not by
    // position. The amounts are 0.2, 0.1 and 0.3 in this order.
    for (int voice : { 1, 0, 2 })
    {
        juce::ValueTree v ("VOICE");
        v.setProperty ("voiceIndex", voice, nullptr);
        auto list = makeRouting ({ { "MPE@0#1", "LFO1_RATE@0", 0.1 * (voice + 1) } }).getChildWithName ("MODULATION_CONNECTIONS");
        // The list already belongs to the tree makeRouting built, and a ValueTree node can have
        // only one parent, hence the copy.
        v.appendChild (list.createCopy(), nullptr);
        perVoice.appendChild (v, nullptr);
    }

    const auto normalised = PresetModulation::normaliseModulationState (perVoice);
    EXPECT_NEAR (firstAmount (normalised), 0.1, 1.0e-9);

    auto noVoiceZero = juce::ValueTree ("MODULATION_SYSTEM");
    juce::ValueTree v ("VOICE");
    v.setProperty ("voiceIndex", 3, nullptr);
    noVoiceZero.appendChild (v, nullptr);
    // An invalid list would also report 0 children, so this checks only that nothing from voice 3
    // is taken over.
    EXPECT_EQ (PresetModulation::normaliseModulationState (noVoiceZero).getChildWithName ("MODULATION_CONNECTIONS").getNumChildren(), 0);

    auto voiceZeroWithoutList = juce::ValueTree ("MODULATION_SYSTEM");
    juce::ValueTree zero ("VOICE");
    zero.setProperty ("voiceIndex", 0, nullptr);
    voiceZeroWithoutList.appendChild (zero, nullptr);
    // Voice 0 exists but has no list; the result must still contain a real, empty one.
    const auto emptyList = PresetModulation::normaliseModulationState (voiceZeroWithoutList).getChildWithName ("MODULATION_CONNECTIONS");
    EXPECT_TRUE (emptyList.isValid());
    EXPECT_EQ (emptyList["version"].toString(), "1.0");

    // The two sides may have different layouts: the per-voice tree counts as its voice 0 list
    // alone.
    EXPECT_TRUE (PresetModulation::connectionsEqual (perVoice, makeRouting ({ { "MPE@0#1", "LFO1_RATE@0", 0.1 } })));
}

TEST (PresetModulation, CollectsAmountsByConnection)
{
    // Of four rows one entry remains. The repeated connection keeps its last amount, 0.25, and not
    // the sum 0.75; the zero and the NaN are dropped.
    const auto routing = makeRouting ({ { "A@0#0", "X@0", 0.5 }, { "A@0#0", "X@0", 0.25 }, { "B@0#0", "X@0", 0.0 },
                                        { "C@0#0", "Y@0", std::numeric_limits<double>::quiet_NaN() } });
    const auto amounts = PresetModulation::collectConnectionAmounts (routing);

    ASSERT_EQ (amounts.size(), 1u);
    EXPECT_FLOAT_EQ (amounts.at ("A@0#0->X@0"), 0.25f);
}

TEST (PresetModulation, ConnectionsEqualIgnoresOrderOffsetsAndZeros)
{
    const auto base = makeRouting ({ { "A@0#0", "X@0", 0.5 }, { "B@0#0", "Y@0", -0.25 } });

    struct Case { juce::ValueTree other; bool equal; const char* what; };
    auto withOffset = makeRouting ({ { "B@0#0", "Y@0", -0.25 }, { "A@0#0", "X@0", 0.5 } });
    // The temporary returned by the lookup shares its data with withOffset, so the property lands
    // in the tree used below.
    withOffset.getChildWithName ("MODULATION_CONNECTIONS").getChild (0).setProperty ("offset", 0.7, nullptr);

    // The amount rows bracket the tolerance: a gap of 0.00000003 still counts as equal, one of
    // 0.0001 doesn't. Sources are compared with case.
    const Case cases[] {
        { withOffset, true, "reordered with an offset" },
        { makeRouting ({ { "A@0#0", "X@0", 0.5 }, { "B@0#0", "Y@0", -0.25 }, { "C@0#0", "Z@0", 0.0 } }), true, "zero added" },
        { makeRouting ({ { "A@0#0", "X@0", 0.5 }, { "B@0#0", "Y@0", -0.25 }, { "C@0#0", "Z@0", 0.01 } }), false, "one added" },
        { makeRouting ({ { "A@0#0", "X@0", 0.50000003 }, { "B@0#0", "Y@0", -0.25 } }), true, "float noise" },
        { makeRouting ({ { "A@0#0", "X@0", 0.5001 }, { "B@0#0", "Y@0", -0.25 } }), false, "amount changed" },
        { makeRouting ({ { "a@0#0", "X@0", 0.5 }, { "B@0#0", "Y@0", -0.25 } }), false, "key case differs" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetModulation::connectionsEqual (base, c.other), c.equal) << c.what;

    // No routing at all equals a routing without connections.
    EXPECT_TRUE (PresetModulation::connectionsEqual (juce::ValueTree(), juce::ValueTree ("MODULATION_SYSTEM")));
}

TEST (PresetModulation, MergeKeepsLiveConnectionsOfLockedTargets)
{
    const auto incoming = makeRouting ({ { "A@0#0", "LADDER_FREQ@0", 0.1 }, { "B@0#0", "LADDER_RES@0", 0.2 },
                                         { "C@0#0", "LADDER_FREQ@1", 0.3 } });
    const auto live = makeRouting ({ { "D@0#0", "LADDER_RES@0", 0.4 }, { "E@0#0", "LADDER_FREQ@0", 0.5 } });
    // The ids tested here have no voice suffix, so the merge must cut "@0" from a target before
    // asking.
    const auto isLocked = [] (const juce::String& id) { return id == "LADDER_RES"; };

    const auto merged = PresetModulation::mergeLockedConnections (incoming, live, isLocked);
    const auto list = merged.getChildWithName ("MODULATION_CONNECTIONS");

    // Incoming A and C stay because LADDER_FREQ is unlocked, and B gives way to live D on the
    // locked LADDER_RES. Live E is dropped, since its target is unlocked. Incoming connections
    // come first, then the live ones.
    ASSERT_EQ (list.getNumChildren(), 3);
    EXPECT_EQ (list.getChild (0)["sourceId"].toString(), "A@0#0");
    EXPECT_EQ (list.getChild (1)["sourceId"].toString(), "C@0#0");
    EXPECT_EQ (list.getChild (2)["sourceId"].toString(), "D@0#0");
    EXPECT_EQ ((int) list["numConnections"], 3);
    // The incoming tree itself is not changed.
    EXPECT_EQ (incoming.getChildWithName ("MODULATION_CONNECTIONS").getNumChildren(), 3);

    // The incoming tree has no list, so the merge must create one to hold D.
    const auto withoutList = PresetModulation::mergeLockedConnections (juce::ValueTree ("MODULATION_SYSTEM"), live, isLocked);
    ASSERT_EQ (withoutList.getNumChildren(), 1);
    EXPECT_EQ (withoutList.getChild (0).getNumChildren(), 1);
    EXPECT_EQ (withoutList.getChild (0).getChild (0)["sourceId"].toString(), "D@0#0");
}
