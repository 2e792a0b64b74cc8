/*
 * Checks the modulation system as the editor and the voices see it: the slot layout of the voice
 * matrices, the registry of sources with names and colours, and the edits that connect, clear and
 * mute. An edit names its source by the voice 0 key, such as "MLFO1@0#0", and the system repeats
 * it in all eight voices. It shows in the connection snapshot at once but reaches the live routing
 * only when the audio side applies pending changes. Change messages are asynchronous, so tests
 * deliver them with dispatchPendingMessages() before counting.
 */
#include <gtest/gtest.h>

#include "modulation/ModulationTestRig.h"
#include "processor/ZYOAudioProcessor.h"

using namespace zyo;

using zyo::test::ModulationRig;

namespace
{
constexpr int kLfo1 = 1; // the sources in order: MPE, LFO 1, LFO 2, PIM2, dual slope

// Counts deliveries, not sends: several sendChangeMessage() calls before a dispatch arrive as a
// single callback.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (ModulationSystemLayout, EveryVoiceMatrixHasTheSlotLayout)
{
    ModulationRig rig;
    ASSERT_EQ (rig.system.getNumVoiceContexts(), 8);
    for (int v = 0; v < 8; ++v)
    {
        auto& m = rig.matrix (v);
        const auto n = juce::String (v);
        // 111 targets come first, then 19 source outputs: 7 for MPE, 2 for each LFO, 4 for PIM2
        // and 4 for DSLOPE1. Slots are found by number in other tests, so a target added or moved
        // in the list shifts what follows.
        EXPECT_EQ (m.getNumSlots(), 130);
        EXPECT_EQ (m.getSlotIndex ("LADDER_FREQ@" + n), 0);
        EXPECT_EQ (m.getSlotIndex ("LFO1_RATE@" + n), 63);
        EXPECT_EQ (m.getSlotIndex ("MPE_MODWHEEL_SMOOTH@" + n), 110);
        EXPECT_EQ (m.getSlotIndex ("MPE@" + n + "#0"), 111);
        EXPECT_EQ (m.getSlotIndex ("MPE@" + n + "#6"), 117);
        EXPECT_EQ (m.getSlotIndex ("MLFO1@" + n + "#0"), 118);
        EXPECT_EQ (m.getSlotIndex ("MLFO2@" + n + "#1"), 121);
        EXPECT_EQ (m.getSlotIndex ("PIM2@" + n + "#0"), 122);
        EXPECT_EQ (m.getSlotIndex ("DSLOPE1@" + n + "#3"), 129);
        for (int slot = 0; slot < 111; ++slot)
        {
            // Slots 0 to 110 are targets and have a target object but no owning modulator. Slot
            // 111 is the first source output, so it has no target object.
            ASSERT_NE (m.getTargetObject (slot), nullptr);
            EXPECT_EQ (m.slotOwners[(size_t) slot], nullptr);
        }
        EXPECT_EQ (m.getTargetObject (111), nullptr);

        auto* context = rig.system.getVoiceContext (v);
        EXPECT_EQ (context->getName(), "voice_" + n);
        EXPECT_EQ (context->parent, rig.system.synthContext.get());
        EXPECT_EQ (rig.system.synthContext->children[(size_t) v], context);
    }
    EXPECT_EQ (rig.system.synthContext->getName(), "synth");
}

TEST (ModulationSystemLayout, AMissingParameterShiftsTheLaterSlots)
{
    // A parameter that the rig leaves out takes no slot and leaves no gap: the first MPE output
    // moves from 111 to 110. Slot numbers must therefore be looked up by name and not stored
    // across different parameter sets.
    ModulationRig rig ({ "LADDER_RES" });
    auto& m = rig.matrix (0);
    EXPECT_EQ (m.getSlotIndex ("LADDER_RES@0"), -1);
    EXPECT_EQ (m.getSlotIndex ("LADDER_DRIVE@0"), 1);
    EXPECT_EQ (m.getSlotIndex ("MPE@0#0"), 110);
}

TEST (ModulationSystemLayout, TargetsTakeTheirParametersRanges)
{
    ModulationRig rig;
    auto& m = rig.matrix (0);
    const auto* level = m.getTargetObject (m.getSlotIndex ("VCA_AMOUNT@0"));
    EXPECT_TRUE (level->linear);
    EXPECT_FLOAT_EQ (level->linearScale, 1.0f);
    const auto* cutoff = m.getTargetObject (m.getSlotIndex ("XPANDER_FREQ@0"));
    EXPECT_FALSE (cutoff->linear);
    EXPECT_FLOAT_EQ (cutoff->minValue, 20.0f);
    EXPECT_FLOAT_EQ (cutoff->maxValue, 20000.0f);
    // The skew puts 1000 at the middle of 20 to 20000, where a linear range would give 10010. This
    // is why the target cannot use the linear shortcut.
    EXPECT_NEAR (cutoff->range.convertFrom0to1 (0.5f), 1000.0f, 0.5f);
    EXPECT_EQ (registerModulationTargets().size(), 111u);
}

TEST (ModulationSystemRegistry, NineteenAvailableRecordsWithLabelsOrdersAndRings)
{
    const std::vector<juce::Colour> theme { juce::Colour (0xff000000), juce::Colour (0xff000001), juce::Colour (0xff000002),
                                            juce::Colour (0xff000003), juce::Colour (0xff000004), juce::Colour (0xff000005),
                                            juce::Colour (0xff000006), juce::Colour (0xff000007) };
    ModulationRig rig ({}, theme);
    auto& registry = rig.system.registry;
    ASSERT_EQ (registry.size(), 19u);
    for (const auto& entry : registry)
    {
        EXPECT_TRUE (entry.second.available);
        EXPECT_TRUE (entry.second.enabled);
        EXPECT_NE (entry.second.displayBuffer, nullptr);
    }
    EXPECT_EQ (registry.at ("MLFO1@0#1").modulator, &rig.modulator (0, kLfo1));
    // The label holds a character outside ASCII. juce::String does not read a plain char literal
    // as UTF-8, so the expected text has to go through CharPointer_UTF8.
    EXPECT_EQ (registry.at ("MLFO1@0#1").displayName, juce::String (juce::CharPointer_UTF8 ("MLFO1 + \xcf\x86")));
    EXPECT_EQ (registry.at ("MPE@0#6").displayName, "Mod Wheel");
    // The order decides the place in the editor's list, not the slot: the seventh MPE output has
    // order 1 and so is listed second.
    EXPECT_EQ (registry.at ("MPE@0#6").order, 1);
    EXPECT_EQ (registry.at ("MLFO1@0#0").order, 100);
    EXPECT_EQ (registry.at ("PIM2@0#3").displayName, juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2 \xcf\x89")));
    EXPECT_EQ (registry.at ("DSLOPE1@0#2").displayName, "DSlope Sum");
    EXPECT_EQ (registry.at ("DSLOPE1@0#0").displayBuffer, rig.shared.getModulationHistory (15, 0));
    EXPECT_EQ (registry.at ("MPE@0#0").displayBuffer, rig.shared.getModulationHistory (8, 0));

    // Colours: position p takes entry p modulo 8.
    EXPECT_EQ (registry.at ("MLFO2@0#1").colour, theme[2]);
    EXPECT_EQ (registry.at ("DSLOPE1@0#0").colour, theme[7]);

    // The editor's list: MPE in its display order, then the other kinds by output.
    const auto& ids = rig.shared.modulationUIManager->sourceIds;
    ASSERT_EQ (ids.size(), 19u);
    const std::vector<juce::String> firstEight { "MPE@0#0", "MPE@0#6", "MPE@0#4", "MPE@0#1",
                                                 "MPE@0#2", "MPE@0#3", "MPE@0#5", "MLFO1@0#0" };
    EXPECT_EQ (std::vector<juce::String> (ids.begin(), ids.begin() + 8), firstEight);
    EXPECT_EQ (ids.back(), "DSLOPE1@0#3");
}

TEST (ModulationSystemRegistry, ThemeChangesRecolourAndEmptyThemesAreMagenta)
{
    ModulationRig rig;
    const juce::Colour magenta (0xffff00ff);
    for (const auto& entry : rig.system.registry)
        EXPECT_EQ (entry.second.colour, magenta);

    juce::ChangeBroadcaster theme;
    std::vector<juce::Colour> colours { juce::Colours::red, juce::Colours::green, juce::Colours::blue };
    // The getter captures colours by reference and the broadcaster is a local, so both must be
    // detached before they go out of scope; the rig outlives them.
    rig.system.setThemeSource (&theme, [&colours] { return colours; });
    ChangeCounter counter;
    rig.system.addChangeListener (&counter);

    theme.sendChangeMessage();
    // Two deliveries in this order: the theme's message makes the system recolour and send its
    // own, which the second dispatch then brings to the counter.
    theme.dispatchPendingMessages();
    rig.system.dispatchPendingMessages();
    // With three colours the positions wrap sooner: MLFO1's first output is at 7 and PIM2's third
    // at 13, and both come to entry 1.
    EXPECT_EQ (rig.system.registry.at ("MLFO1@0#0").colour, colours[7 % 3]);
    EXPECT_EQ (rig.system.registry.at ("PIM2@0#2").colour, colours[13 % 3]);
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (rig.system.getSourceColourIndices ("UNKNOWN"), std::vector<juce::Colour> { magenta });
    rig.system.removeChangeListener (&counter);
    rig.system.setThemeSource (nullptr, {});
}

TEST (ModulationKinds, DescriptionsLabelsAndColours)
{
    std::vector<juce::Colour> theme;
    for (juce::uint32 i = 0; i < 8; ++i)
        theme.push_back (juce::Colour (0xff000000 | i));
    const auto infos = modulation_kinds::createModulationSourceInfos (theme);
    ASSERT_EQ (infos.size(), 5u);
    EXPECT_EQ (infos[0].name, "MPE");
    // The MPE kind stays magenta even with a full theme, while the other kinds checked here take
    // their first output's colour.
    EXPECT_EQ (infos[0].colour, juce::Colour (0xffff00ff));
    EXPECT_EQ (infos[2].outputColours, (std::vector<juce::Colour> { theme[1], theme[2] }));
    EXPECT_EQ (infos[2].colour, theme[1]);
    // Outputs 15 to 18 in the overall order, modulo 8: 7, 0, 1, 2. The offsets match the positions
    // used for the registry.
    EXPECT_EQ (infos[4].outputColours, (std::vector<juce::Colour> { theme[7], theme[0], theme[1], theme[2] }));
    EXPECT_EQ (infos[3].groupName, juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2")));
    EXPECT_EQ (infos[4].groupName, "Dual Slope");
    // Index 7 is past the seven MPE outputs, so a numbered name counting from 1 is returned in
    // place of a label. The dual slope does the same for its fifth output.
    EXPECT_EQ (infos[0].nameProvider (7), "MPE Output 8");
    EXPECT_EQ (infos[4].nameProvider (4), "Output 5");
    EXPECT_EQ (infos[1].nameProvider (0), "MLFO1");

    for (const auto& info : modulation_kinds::createModulationSourceInfos ({}))
        for (const auto& colour : info.outputColours)
            EXPECT_EQ (colour, juce::Colour (0xffff00ff));
}

TEST (ModulationSystemEdits, AmountsReachEveryVoiceAndClearAgain)
{
    ModulationRig rig;
    ModulationSystem& s = rig.system;
    s.setConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 0.5f);
    EXPECT_FLOAT_EQ (s.getConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 3), 0.5f);
    EXPECT_TRUE (s.isTargetModulated ("LADDER_FREQ", 7));

    // The same amount twice still leaves one connection per voice.
    s.setConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 0.5f);
    for (int v = 0; v < 8; ++v)
    {
        const auto snapshot = rig.matrix (v).getConnectionsSnapshot();
        // A second connection here would add its amount to the first, so setting an amount has to
        // replace the entry. Each voice's entry must also join its own slots and not those of
        // voice 0.
        ASSERT_EQ (snapshot.size(), 1u);
        EXPECT_EQ (rig.matrix (v).getSlotName (snapshot[0].sourceIndex), "MLFO1@" + juce::String (v) + "#0");
        EXPECT_EQ (rig.matrix (v).getSlotName (snapshot[0].targetIndex), "LADDER_FREQ@" + juce::String (v));
    }

    // An amount of zero removes the connection and does not keep an entry that does nothing.
    s.setConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 0.0f);
    EXPECT_FLOAT_EQ (s.getConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 3), 0.0f);
    EXPECT_FALSE (s.isTargetModulated ("LADDER_FREQ", 3));

    // Unknown keys, parameters and voices answer neutrally.
    s.setConnectionAmount ("NOT_A_PARAMETER", "MLFO1@0#0", 0.5f);
    s.setConnectionAmount ("LADDER_FREQ", "NOPE@0#0", 0.5f);
    EXPECT_TRUE (rig.matrix (0).getConnectionsSnapshot().empty());
    EXPECT_FLOAT_EQ (s.getConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 8), 0.0f);
    EXPECT_FLOAT_EQ (s.getConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", -1), 0.0f);
    EXPECT_FALSE (s.isTargetModulated ("LADDER_FREQ", -1));
    // The cast gives make_pair the pointer type; a bare nullptr would make a pair of another type.
    EXPECT_EQ (s.findSourceSlot ("NOPE@0#0"), std::make_pair ((ModulationMatrix*) nullptr, -1));
    // The slot comes from the voice 0 layout: 111 targets, 7 MPE outputs and 2 of MLFO1 put
    // MLFO2's second output at 121.
    EXPECT_EQ (s.findSourceSlot ("MLFO2@0#1").second, 121);
    EXPECT_EQ (ModulationSystem::makeVoiceSourceId ("MLFO1", 3, 1), "MLFO1@3#1");
    EXPECT_EQ (ModulationSystem::makeVoiceSourceId ("MLFO1", -2, 0), "MLFO1@-2#0");
}

TEST (ModulationSystemEdits, AConnectionMovesTheTargetAsTheWorkedExampleSays)
{
    ModulationRig rig;
    rig.system.setConnectionAmount ("LADDER_FREQ", "MLFO1@0#0", 0.5f);
    // Output 0 sits at its full value of 1, so the shift equals the amount times the range's
    // width. Only voice 3 gets values and is processed.
    rig.modulator (3, kLfo1).values = { 1.0f, 0.0f };

    auto* context = rig.system.getVoiceContext (3);
    context->prepareToPlay (256, 1000.0);  // 100 Hz control rate: computed from sample 10 on
    context->processModulators (256, 1000.0);

    // LADDER_FREQ spans 40..16000 in the rig (linear): base 1000 + 0.5 x 15960.
    const auto slot = context->getMatrix()->getSlotIndex ("LADDER_FREQ@3");
    // 1000 + 7980 = 8980 at sample 100. Sample 0 comes before the first computation and so still
    // yields the base.
    EXPECT_FLOAT_EQ (context->getModulatedValue (slot, 1000.0f, 100), 1000.0f + 0.5f * 15960.0f);
    EXPECT_FLOAT_EQ (context->getModulatedValue (slot, 1000.0f, 0), 1000.0f);
    // Other voices did not run: their buffers hold zero and the base stays.
    auto* other = rig.system.getVoiceContext (4);
    EXPECT_FLOAT_EQ (other->getModulatedValue (other->getMatrix()->getSlotIndex ("LADDER_FREQ@4"), 1000.0f, 100), 1000.0f);
}

TEST (ModulationSystemEdits, SourceConnectionsAndClearingASource)
{
    ModulationRig rig;
    ModulationSystem& s = rig.system;
    s.setConnectionAmount ("LFO1_RATE", "MPE@0#3", 0.25f);
    s.setConnectionAmount ("VCA_AMOUNT", "MPE@0#3", -0.5f);
    s.setConnectionAmount ("VCA_AMOUNT", "MLFO2@0#0", 0.1f);

    const auto list = s.getSourceConnections ("MPE@0#3");
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].parameterID, "LFO1_RATE");
    EXPECT_EQ (list[0].displayName, "LFO1 Rate");
    EXPECT_FLOAT_EQ (list[0].amount, 0.25f);
    EXPECT_EQ (list[1].displayName, "VCA Amount");
    EXPECT_EQ (ModulationSystem::getTargetDisplayName ("ADSR_ATTACK"), "ADSR_ATTACK");
    EXPECT_EQ (ModulationSystem::getTargetDisplayName ("PIM2_DIR_Y"),
               juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2 Direction Y")));

    ChangeCounter counter;
    s.addChangeListener (&counter);
    // Delivers what the three edits above left pending and then zeroes the count, so that the next
    // callback can only come from the clearing.
    s.dispatchPendingMessages();
    counter.count = 0;

    s.clearSourceConnections ("MPE@0#3");
    s.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    EXPECT_TRUE (s.getSourceConnections ("MPE@0#3").empty());
    // What remains in each voice is the MLFO2 connection to VCA_AMOUNT, which shares a target with
    // a cleared one but not its source.
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (rig.matrix (v).getConnectionsSnapshot().size(), 1u);

    // A known source without connections still sends; an unknown one does nothing.
    s.clearSourceConnections ("MPE@0#3");
    s.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 2);
    s.clearSourceConnections ("NOPE@0#0");
    s.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 2);
    // The broadcaster keeps a bare pointer and the rig outlives the counter, so the counter must
    // be removed before it is destroyed.
    s.removeChangeListener (&counter);
}

TEST (ModulationSystemEdits, MutingASourceSetsItsBitInEveryVoice)
{
    ModulationRig rig;
    rig.system.setSourceMuted ("MLFO2@0#1", true);
    for (int v = 0; v < 8; ++v)
        EXPECT_TRUE (rig.matrix (v).isSourceMuted (121));
    // The mute is also kept under the voice 0 key, apart from the matrix bits, so clearing has to
    // empty both.
    EXPECT_TRUE (rig.system.mutedSourceKeys.at ("MLFO2@0#1"));

    rig.system.clearAllSourceMutes();
    EXPECT_TRUE (rig.system.mutedSourceKeys.empty());
    for (int v = 0; v < 8; ++v)
        EXPECT_FALSE (rig.matrix (v).isSourceMuted (121));
}

TEST (ModulationSystemEdits, TheAudioSideCatchesUpWithTheEdits)
{
    ModulationRig rig;
    rig.system.setConnectionAmount ("VCA_AMOUNT", "MPE@0#0", 0.3f);
    rig.system.setConnectionAmount ("OUT_DRIVE", "DSLOPE1@0#2", 0.6f);
    rig.system.clearSourceConnections ("MPE@0#0");
    // Three edits are queued and the snapshot already shows them, yet the live list is untouched
    // until the audio side applies them.
    EXPECT_TRUE (rig.matrix (5).getLiveConnections().empty());
    rig.applyOnAudioSide();
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (rig.matrix (v).getLiveConnections(), rig.matrix (v).getConnectionsSnapshot());
    // The changes are applied in the order they were made: the MPE connection is added and then
    // cleared, which leaves just DSLOPE1 on OUT_DRIVE.
    EXPECT_EQ (rig.matrix (5).getLiveConnections().size(), 1u);
}

TEST (ModulationSystemRegistration, EveryQueuedChangeOfAnyVoiceMarksThePresetModified)
{
    ModulationRig rig;
    EXPECT_EQ (rig.shared.modulationUIManager->modulationSystem, &rig.system);
    EXPECT_EQ (rig.shared.modulationUIManager->sharedData, &rig.shared);
    EXPECT_EQ (rig.matrix (3).sharedData, &rig.shared);
    EXPECT_EQ (rig.system.getVoiceContext (3)->sharedData, &rig.shared);

    for (int v = 0; v < 8; ++v)
    {
        // Reset per voice, so a flag left by one matrix cannot hide another that does not report.
        // The matrices are empty here, so even a clear that removes nothing marks the preset.
        rig.modifiedCheckPending = false;
        rig.matrix (v).clearAllConnections();
        EXPECT_TRUE (rig.modifiedCheckPending.load()) << v;
    }
}

TEST (ModulationSystemLayout, TheProcessorsParametersGiveEveryTargetItsSlot)
{
    ZYOAudioProcessor processor;
    ModulationSystem system;
    // A voice registered by itself, with no sources added, which is why the matrix has 111 slots
    // and not the 130 of the rig.
    SharedDataObject shared (4);
    auto* context = system.registerVoice (4, processor.parameters, &shared);
    auto& m = *context->getMatrix();
    const auto list = registerModulationTargets();
    ASSERT_EQ (m.getNumSlots(), 111);
    for (int row = 0; row < (int) list.size(); ++row)
        EXPECT_EQ (m.getSlotIndex (list[(size_t) row].parameterID + "@4"), row) << list[(size_t) row].parameterID;

    // Each target keeps its parameter's own range.
    const auto* cutoff = m.getTargetObject (0);
    const auto& range = processor.parameters.getParameter ("LADDER_FREQ")->getNormalisableRange();
    EXPECT_FLOAT_EQ (cutoff->minValue, range.start);
    EXPECT_FLOAT_EQ (cutoff->maxValue, range.end);
    // A target counts as linear exactly when its parameter has no skew, that is, a skew factor of
    // 1.
    EXPECT_EQ (cutoff->linear, range.skew == 1.0f);
}
