/*
 * Drives a PresetManager against a headless processor and real files in the presets folder, and
 * checks what saving, loading, deleting and replacing the state do to parameters, routing, index
 * and disk. Each test builds a PresetRig, sets parameters and live routing, calls the manager,
 * then compares the processor with the file or with the manager's baselines. Files that the index
 * must know at start are written before the rig is built, because the manager fills its index on
 * construction. Tree comparisons need a flush first, since parameter values reach the state tree
 * later than the parameters themselves.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/PresetFileIO.h"

using namespace zyo;

using namespace zyo::test;

namespace
{
// Holds the rotation that the readVoiceQuaternion callback hands to the manager, so a save can
// pick up voice data without a synthesiser.
struct FakeVoice
{
    VoiceQuaternion rotation;
};

// Reads through the size-limited reader and gives an invalid tree when no XML comes back. Passed
// on to loadPreset, such a tree is refused without touching the processor, as
// OtherRootsAreRejected checks.
juce::ValueTree readTree (const juce::File& file)
{
    auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// Loads a file as a user's choice would. currentPresetPath is assigned first because the manager
// reads the current file's path from that field when the state tree is replaced. A null result
// does not mean failure: a successful load in the first test returns null, and so does a refused
// tree.
juce::XmlElement* loadFile (PresetManager& manager, const juce::File& file)
{
    manager.currentPresetPath = file.getFullPathName();
    return manager.loadPreset (readTree (file), file.getFullPathName(), file);
}
} // namespace

using PresetSaveLoadTest = PresetFolderTest;

// Full round trip: save known values, disturb all of them, load, and expect the saved ones again.
// It also follows the modified mark through the cycle: clear after the save, set by the
// disturbance, clear after the load, set by one more edit.
TEST_F (PresetSaveLoadTest, SavedPresetLoadsBackWithValuesAndRouting)
{
    PresetRig rig;
    auto& manager = *rig.manager;
    auto& p = rig.processor;

    FakeVoice voices[2] { { { 0.5f, -0.25f, 0.125f, 0.75f } }, { { -0.1f, 0.2f, -0.3f, 0.4f } } };
    // Saving asks for each voice's rotation by index. Returning nullopt from index 2 on tells it
    // that there is no such voice, which also keeps the lookup inside the two-element array.
    manager.readVoiceQuaternion = [&voices] (int v) -> std::optional<VoiceQuaternion>
    {
        if (v < 2)
            return voices[v].rotation;
        return std::nullopt;
    };

    // The saved and changed columns differ in every row, so a parameter that the load skips would
    // still hold its changed value. The rows cover skewed, linear, stepped, choice and bool
    // parameters.
    struct Setting { const char* id; float saved; float changed; };
    const Setting settings[] { { "LADDER_FREQ", 5123.5f, 300.0f }, { "LADDER_RES", 0.7f, 0.1f }, { "OUT_DRIVE", -3.25f, 6.0f },
                               { "OSC_TYPE_", 2.0f, 0.0f },        { "FILTER_TYPE", 3.0f, 1.0f }, { "LADDER_ENABLED", 0.0f, 1.0f },
                               { "XPANDER_MODE", 7.0f, 2.0f } };

    for (const auto& s : settings)
        p.setPlainValue (s.id, s.saved);

    rig.routing.live = makeRouting ({ { "MLFO1@0#0", "LADDER_FREQ@0", 0.25 }, { "MPE@0#6", "LADDER_RES@0", -0.5 } });

    const auto file = PresetManager::userFolder().getChildFile ("Warm.noodle");
    auto* item = manager.savePresetToFile ("Warm", file.getFullPathName(), true);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getStringAttribute ("Name"), "Warm");
    EXPECT_FALSE (manager.presetModified);
    EXPECT_NEAR (p.plainValue ("ZYOSC_QUAT_I_0"), -0.25f, 1.0e-4f);
    EXPECT_NEAR (p.plainValue ("ZYOSC_QUAT_K_1"), 0.4f, 1.0e-4f);

    for (const auto& s : settings)
        p.setPlainValue (s.id, s.changed);

    p.setPlainValue ("ZYOSC_QUAT_I_0", 9.0f);
    rig.routing.live = makeRouting ({ { "MLFO2@0#0", "OUT_DRIVE@0", 0.1 } });
    rig.flush();
    // The flag is raised by hand so that checkModified compares now, instead of depending on how
    // the changes above were noticed.
    manager.modifiedCheckPending = true;
    EXPECT_TRUE (manager.checkModified());

    EXPECT_EQ (loadFile (manager, file), nullptr);

    // The tolerance grows with the value, because each one passes through a normalised float and
    // text. For 5123.5 it is about 0.051, while for the saved 0.0 only the fixed 0.00001 remains.
    for (const auto& s : settings)
        EXPECT_NEAR (p.plainValue (s.id), s.saved, std::abs (s.saved) * 1.0e-5f + 1.0e-5f) << s.id;

    EXPECT_NEAR (p.plainValue ("ZYOSC_QUAT_I_0"), -0.25f, 1.0e-4f);
    EXPECT_TRUE (PresetManager::connectionsEqual (rig.routing.live, makeRouting ({ { "MLFO1@0#0", "LADDER_FREQ@0", 0.25 },
                                                                                   { "MPE@0#6", "LADDER_RES@0", -0.5 } })));
    EXPECT_EQ (manager.presetNameValue.toString(), "Warm");
    EXPECT_EQ (p.parameters.state["Bank"].toString(), "User");
    EXPECT_EQ (p.parameters.state["Path"].toString(), file.getFullPathName());
    EXPECT_FALSE (manager.presetModified);

    // The parameter state's own flush of float values does not count as a change.
    rig.flush();
    manager.modifiedCheckPending = true;
    EXPECT_FALSE (manager.checkModified());

    // No flag is set by hand this time: the flushed edit from 0.7 to 0.2 must be enough to make
    // the preset count as modified.
    p.setPlainValue ("LADDER_RES", 0.2f);
    rig.flush();
    EXPECT_TRUE (manager.checkModified());
}

// Pins the exact text of a saved file: header, CRLF line ends, attribute order and wrapping. A
// change in how the XML is written would show here even when the file still loads.
TEST_F (PresetSaveLoadTest, FileLayout)
{
    PresetRig rig;
    auto& manager = *rig.manager;
    // The long author fills the first header line, so the attribute list has to wrap before
    // Protected. The eight spaces expected on the next line equal the width of the tag with its
    // bracket and following space.
    manager.authorName = "Someone With A Long Name";
    rig.processor.parameters.state.setProperty ("Protected", false, nullptr);

    const auto file = PresetManager::userFolder().getChildFile ("Layout.noodle");
    ASSERT_NE (manager.savePresetToFile ("Layout", file.getFullPathName(), false), nullptr);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PRESET presetName=\"Layout\" Version=\"1.2.6.4\""));
    EXPECT_TRUE (text.contains ("\r\n        Protected=\"0\" Description=\"\" Genre=\"\">\r\n  <PARAMETERS"));
    // The value is the default from the layout, which shows that untouched parameters are written
    // too and that a whole number keeps its decimal place.
    EXPECT_TRUE (text.contains ("\r\n    <PARAM id=\"OUT_DRIVE\" value=\"-12.0\"/>\r\n")) << text;
    EXPECT_TRUE (text.endsWith ("</PRESET>\r\n"));
    // Once every CRLF is taken out, a line feed still found would have been a lone one.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    const juce::StringArray order { "presetName", "Version", "Author", "Protected", "Description", "Genre" };
    // Must hold before the loop, which indexes attributes by the expected list. It also catches a
    // state property that leaks into the header after the six known ones, which the loop alone
    // would miss.
    ASSERT_EQ (xml->getNumAttributes(), order.size());

    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);

    EXPECT_EQ (xml->getStringAttribute ("Author"), "Someone With A Long Name");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "PARAMETERS");
    // In the PRESET layout the name belongs to the root, so the inner parameter node must no
    // longer carry it.
    EXPECT_FALSE (xml->getChildElement (0)->hasAttribute ("presetName"));
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "MODULATION_SYSTEM");
}

// A state without a Version is saved in the older form, where PARAMETERS is itself the root and
// holds the name, and the routing is its last child instead of a sibling.
TEST_F (PresetSaveLoadTest, LegacyLayoutForOldStates)
{
    PresetRig rig;
    // The rig's processor always starts with a Version, so it has to be removed to reach the older
    // layout.
    rig.processor.parameters.state.removeProperty ("Version", nullptr);
    rig.processor.parameters.state.setProperty ("Bank", "User", nullptr);
    rig.routing.live = makeRouting ({ { "A@0#0", "LADDER_RES@0", 0.5 } });

    const auto file = PresetManager::userFolder().getChildFile ("Old.noodle");
    ASSERT_NE (rig.manager->savePresetToFile ("Old", file.getFullPathName(), false), nullptr);

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    // Bank describes where a preset lies and is set again on load, so it must not be stored in the
    // file even when the state has it.
    EXPECT_FALSE (xml->hasAttribute ("Bank"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Old");
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getTagName(), "MODULATION_SYSTEM");
}

// Decides when a save replaces the author. An explicit Protected value decides alone in these
// cases: false replaces, true keeps. Without the property the name decides, and a trailing space
// marks a factory preset whose author stays, so \"Old Factory \" keeps Original while \"Plain\"
// becomes Me.
TEST_F (PresetSaveLoadTest, AuthorRule)
{
    struct Case { juce::var isProtected; const char* name; bool authorReplaced; };
    const Case cases[] { { false, "Mine", true }, { true, "Factory One", false }, { juce::var(), "Plain", true },
                         { juce::var(), "Old Factory ", false } };

    for (const auto& c : cases)
    {
        PresetRig rig;
        auto& state = rig.processor.parameters.state;
        state.setProperty ("Author", "Original", nullptr);

        // A void value stands for an absent property, which is a different case from a stored
        // false, so the property is removed rather than set.
        if (c.isProtected.isVoid())
            state.removeProperty ("Protected", nullptr);
        else
            state.setProperty ("Protected", c.isProtected, nullptr);

        rig.manager->authorName = "Me";
        rig.manager->savePresetToFile (c.name, PresetManager::userFolder().getChildFile ("A.noodle").getFullPathName(), false);
        EXPECT_EQ (state["Author"].toString(), c.authorReplaced ? "Me" : "Original") << c.name;
    }
}

// Saving to a path already in the index must update that element, not add a second one or move it,
// so that positions held elsewhere stay valid. Saving to a new path appends at the end.
TEST_F (PresetSaveLoadTest, SavingAgainKeepsTheIndexEntryInPlace)
{
    // Both files must exist before the rig is built, because the count of two below comes from the
    // scan the manager makes on construction.
    writeFile (PresetManager::userFolder().getChildFile ("A.noodle"), "<PRESET presetName=\"A\"><PARAMETERS/></PRESET>");
    writeFile (PresetManager::userFolder().getChildFile ("B.noodle"), "<PRESET presetName=\"B\"><PARAMETERS/></PRESET>");
    PresetRig rig;
    auto& manager = *rig.manager;
    ASSERT_EQ (manager.presetsData.getNumChildElements(), 2);

    auto* first = manager.presetsData.getChildElement (0);
    // The path is taken from whichever entry came first, so the test does not depend on the order
    // in which the scan found the files.
    const auto path = first->getStringAttribute ("Path");
    // Comparing pointers shows that the element itself is reused. The name changes while the path,
    // which identifies the entry, stays the same.
    EXPECT_EQ (manager.savePresetToFile ("Renamed", path, false), first);
    EXPECT_EQ (manager.presetsData.getNumChildElements(), 2);
    EXPECT_EQ (manager.presetsData.getChildElement (0)->getStringAttribute ("Name"), "Renamed");

    auto* added = manager.savePresetToFile ("C", PresetManager::userFolder().getChildFile ("C.noodle").getFullPathName(), false);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (manager.presetsData.getNumChildElements(), 3);
    EXPECT_EQ (manager.presetsData.getChildElement (2), added);
}

// Each refused path must give null, log its reason and leave the manager's state, index and disk
// as they were.
TEST_F (PresetSaveLoadTest, RefusedOrFailedWritesChangeNothing)
{
    PresetRig rig;
    auto& manager = *rig.manager;
    const auto outside = presetsRoot().getParentDirectory().getChildFile ("Outside.noodle");

    struct Case { juce::String path; const char* logged; };
    // The Escape path starts with the user folder's own text, so comparing prefixes would accept
    // it; it has to be resolved first, and two steps up lead to the parent of the presets root.
    // Loose lies in the root but in no bank. x.txt passes the folder rule and fails on its
    // extension, and the last path names a folder that is absent.
    const Case cases[] {
        { outside.getFullPathName(), "does not lie in a bank folder" },
        { PresetManager::userFolder().getFullPathName() + "/../../Escape.noodle", "does not lie in a bank folder" },
        { presetsRoot().getChildFile ("Loose.noodle").getFullPathName(), "does not lie in a bank folder" },
        { PresetManager::userFolder().getChildFile ("x.txt").getFullPathName(), "does not end in .noodle" },
        { "relative/x.noodle", "is not a full path" },
        { PresetManager::userFolder().getChildFile ("Missing/x.noodle").getFullPathName(), "does not exist" },
    };

    // Both fields get values that a successful save would overwrite, so a refusal that came too
    // late would be visible.
    manager.currentPresetPath = "previous";
    manager.presetModified = true;

    for (const auto& c : cases)
    {
        EXPECT_EQ (manager.savePresetToFile ("Name", c.path, false), nullptr) << c.path;
        EXPECT_FALSE (manager.loadedPresetState.isValid());
        EXPECT_TRUE (manager.presetModified);
        EXPECT_EQ (manager.currentPresetPath, "previous");
        EXPECT_TRUE (readLog().contains (c.logged)) << c.logged;
    }

    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (presetsRoot().getParentDirectory().getChildFile ("Escape.noodle").exists());
    EXPECT_EQ (manager.presetsData.getNumChildElements(), 0);
}

// A locked parameter keeps its value and also its incoming modulation. The preset supplies
// everything aimed at unlocked targets, and the live routing supplies what is aimed at locked
// ones.
TEST_F (PresetSaveLoadTest, LockedParametersAndTargetsSurviveALoad)
{
    PresetRig rig;
    auto& manager = *rig.manager;
    auto& p = rig.processor;

    p.setPlainValue ("LADDER_RES", 0.9f);
    p.setPlainValue ("LADDER_FREQ", 2000.0f);
    rig.routing.live = makeRouting ({ { "MLFO1@0#0", "LADDER_FREQ@0", 0.5 }, { "MLFO2@0#1", "LADDER_RES@0", 0.1 } });
    const auto file = PresetManager::userFolder().getChildFile ("Locks.noodle");
    ASSERT_NE (manager.savePresetToFile ("Locks", file.getFullPathName(), false), nullptr);

    p.setPlainValue ("LADDER_RES", 0.3f);
    p.setPlainValue ("LADDER_FREQ", 500.0f);
    p.setLocked ("LADDER_RES", true);
    // One live connection aims at the parameter locked above and must survive the load. The other
    // aims at the unlocked OUT_DRIVE and must go, since the preset has no such connection.
    rig.routing.live = makeRouting ({ { "MPE@0#2", "LADDER_RES@0", 0.7 }, { "MPE@0#3", "OUT_DRIVE@0", 0.2 } });

    loadFile (manager, file);

    EXPECT_NEAR (p.plainValue ("LADDER_RES"), 0.3f, 1.0e-6f);
    EXPECT_NEAR (p.plainValue ("LADDER_FREQ"), 2000.0f, 0.01f);
    EXPECT_TRUE (dynamic_cast<LockableRangeAudioParameter*> (p.parameters.getParameter ("LADDER_RES"))->isLocked());

    const auto list = rig.routing.live.getChildWithName ("MODULATION_CONNECTIONS");
    // Two of four candidates remain: the preset's connection to LADDER_FREQ and the live one to
    // LADDER_RES. The preset's come first and the retained ones are appended, which the next two
    // lines rely on.
    ASSERT_EQ (list.getNumChildren(), 2);
    EXPECT_EQ (list.getChild (0)["sourceId"].toString(), "MLFO1@0#0");
    EXPECT_EQ (list.getChild (1)["sourceId"].toString(), "MPE@0#2");

    // The locked value is part of the baseline; the retained routing differs from the preset's.
    EXPECT_TRUE (PresetManager (p.parameters, {}, {}, {}).parametersEqual (p.parameters.state, manager.loadedPresetState));
    EXPECT_TRUE (manager.presetModified);
}

// Loads files of several ages and expects the current version, a cleaned name and no modified
// mark, since the upgrade is part of the baseline and not a user's edit.
TEST_F (PresetSaveLoadTest, OlderPresetsLoadUpgraded)
{
    struct Case
    {
        const char* fileName;
        juce::String text;
        const char* expectedName;
        float expectedDrive;
        bool expectedProtected;
    };

    // The first name loses its trailing space and turns protected. In the second, the explicit
    // Protected value of 0 is kept. In the third, OUT_LEVEL becomes the drive, so -3.0 is expected
    // there. The last has no version and counts as oldest, so its drive of 1.5 gives way to the
    // default -12.0.
    const Case cases[] {
        { "V1000.noodle", R"(<PARAMETERS presetName="Old " Version="1.0.0.0"><PARAM id="LADDER_RES" value="0.4"/></PARAMETERS>)",
          "Old", -12.0f, true },
        { "V1112.noodle", R"(<PARAMETERS presetName="Mid" Version="1.1.1.2" Protected="0"><PARAM id="OUT_DRIVE" value="-20.0"/></PARAMETERS>)",
          "Mid", -20.0f, false },
        { "V1250.noodle",
          R"(<PRESET presetName="Late" Version="1.2.5.0" Author="A" Protected="1" Description="" Genre=""><PARAMETERS><PARAM id="OUT_LEVEL" value="-3.0"/></PARAMETERS></PRESET>)",
          "Late", -3.0f, true },
        { "NoVersion.noodle", R"(<PARAMETERS presetName="Ancient"><PARAM id="OUT_DRIVE" value="1.5"/></PARAMETERS>)", "Ancient", -12.0f, false },
    };

    for (const auto& c : cases)
    {
        PresetRig rig;
        const auto file = writeFile (PresetManager::userFolder().getChildFile (c.fileName), c.text);
        loadFile (*rig.manager, file);

        const auto& state = rig.processor.parameters.state;
        EXPECT_EQ (state["Version"].toString(), "1.2.6.4") << c.fileName;
        EXPECT_EQ (state["presetName"].toString(), c.expectedName) << c.fileName;
        EXPECT_EQ ((bool) state["Protected"], c.expectedProtected) << c.fileName;
        EXPECT_NEAR (rig.processor.plainValue ("OUT_DRIVE"), c.expectedDrive, 1.0e-4f) << c.fileName;
        EXPECT_FALSE (state.getChildWithName ("MODULATION_SYSTEM").isValid());
        EXPECT_FALSE (rig.manager->presetModified) << c.fileName;
    }
}

// Routing without a version holds amounts in the target's own units. Loading scales them and
// writes the file back in the PRESET layout, so that the conversion happens once per file.
TEST_F (PresetSaveLoadTest, OldRoutingIsMigratedAndWrittenBackOnce)
{
    const auto file = writeFile (PresetManager::userFolder().getChildFile ("Routed.noodle"), R"(<?xml version="1.0"?>
<PARAMETERS presetName="Routed" Version="1.2.0.0">
  <PARAM id="LFO1_RATE" value="4.0"/>
  <MODULATION_SYSTEM>
    <MODULATION_CONNECTIONS numConnections="1">
      <CONNECTION sourceId="MPE@0#1" targetId="LFO1_RATE@0" amount="3.0" offset="0.0"/>
    </MODULATION_CONNECTIONS>
  </MODULATION_SYSTEM>
</PARAMETERS>)");

    PresetRig rig;
    loadFile (*rig.manager, file);

    const auto amountOf = [] (const juce::ValueTree& routing)
    { return (double) routing.getChildWithName ("MODULATION_CONNECTIONS").getChild (0)["amount"]; };

    // LFO1_RATE runs from 0 to 10, so an amount of 3.0 becomes 3.0 / 10 = 0.3. The parameter's own
    // value is not scaled and stays 4.0.
    EXPECT_NEAR (amountOf (rig.routing.live), 0.3, 1.0e-6);
    EXPECT_NEAR (rig.processor.plainValue ("LFO1_RATE"), 4.0f, 1.0e-5f);

    // Read from disk again, to show that the new layout and versions were stored and not just
    // applied in memory.
    const auto rewritten = readTree (file);
    ASSERT_TRUE (rewritten.hasType ("PRESET"));
    EXPECT_EQ (rewritten["presetName"].toString(), "Routed");
    const auto routing = rewritten.getChildWithName ("MODULATION_SYSTEM");
    EXPECT_EQ (routing["version"].toString(), "1.1");
    EXPECT_EQ (routing.getChildWithName ("MODULATION_CONNECTIONS")["version"].toString(), "1.1");
    EXPECT_NEAR (amountOf (routing), 0.3, 1.0e-6);

    // A second load finds version 1.1 and converts nothing.
    rig.routing.live = juce::ValueTree ("MODULATION_SYSTEM");
    loadFile (*rig.manager, file);
    EXPECT_NEAR (amountOf (rig.routing.live), 0.3, 1.0e-6);
    EXPECT_FALSE (rig.manager->presetModified);
}

// The connection has no version and the same amount of 3.0 that is scaled when read from a user's
// file. Loaded from memory with an empty File, it must arrive unscaled.
TEST_F (PresetSaveLoadTest, EmbeddedPresetIsNeverMigrated)
{
    PresetRig rig;
    const auto preset = juce::ValueTree::fromXml (R"(<PRESET presetName="DevadNeutral" Version="1.2.6.4"><PARAMETERS/>
      <MODULATION_SYSTEM><MODULATION_CONNECTIONS><CONNECTION sourceId="A@0#0" targetId="LFO1_RATE@0" amount="3.0"/></MODULATION_CONNECTIONS></MODULATION_SYSTEM></PRESET>)");
    // Only the path text matters, as no file is created there. Lying under the factory folder is
    // what makes Bank come out as Factory.
    const auto path = PresetManager::factoryFolder().getChildFile ("DevadNeutral.noodle").getFullPathName();
    rig.manager->currentPresetPath = path;

    rig.manager->loadPreset (preset, path, juce::File());

    const auto& state = rig.processor.parameters.state;
    EXPECT_EQ (state["Bank"].toString(), "Factory");
    EXPECT_EQ (state["Path"].toString(), path);
    // The preset has no author, yet the property must exist and be empty, so that the author of
    // the preset before it cannot linger.
    EXPECT_TRUE (state.hasProperty ("Author"));
    EXPECT_EQ (state["Author"].toString(), "");
    EXPECT_DOUBLE_EQ ((double) rig.routing.live.getChildWithName ("MODULATION_CONNECTIONS").getChild (0)["amount"], 3.0);
    EXPECT_FALSE (rig.manager->presetModified);
}

// Refuses an invalid tree, a foreign root, and a PRESET root without a PARAMETERS child, before
// anything is changed.
TEST_F (PresetSaveLoadTest, OtherRootsAreRejected)
{
    PresetRig rig;
    // Differs from the default of 0.05, so a load that reset the parameters before refusing would
    // be noticed.
    rig.processor.setPlainValue ("LADDER_RES", 0.6f);
    const juce::ValueTree cases[] { juce::ValueTree(), juce::ValueTree ("THEME"), juce::ValueTree ("PRESET") };

    for (const auto& tree : cases)
    {
        EXPECT_EQ (rig.manager->loadPreset (tree, {}, juce::File()), nullptr);
        EXPECT_NEAR (rig.processor.plainValue ("LADDER_RES"), 0.6f, 1.0e-6f);
        // The counter shows that the routing callback was not called at all, which comparing an
        // empty routing with another empty one could not.
        EXPECT_EQ (rig.routing.loads, 0);
        EXPECT_FALSE (rig.manager->loadedPresetState.isValid());
    }
}

// Replacing the state, as a host does when it restores a session, makes the manager read the file
// at currentPresetPath and use it as baseline. The path must therefore be set before replaceState.
TEST_F (PresetSaveLoadTest, RedirectReadsTheCurrentFileIntoTheBaselines)
{
    const auto legacy = writeFile (PresetManager::userFolder().getChildFile ("Legacy.noodle"), R"(<PARAMETERS presetName="Legacy" Version="1.2.6.4">
  <PARAM id="LADDER_RES" value="0.25"/>
  <MODULATION_SYSTEM><MODULATION_CONNECTIONS version="1.1"><CONNECTION sourceId="A@0#0" targetId="LADDER_RES@0" amount="0.5"/></MODULATION_CONNECTIONS></MODULATION_SYSTEM>
</PARAMETERS>)");

    PresetRig rig;
    auto& manager = *rig.manager;
    manager.currentPresetPath = legacy.getFullPathName();
    rig.processor.parameters.replaceState (rig.processor.parameters.copyState());

    EXPECT_EQ (manager.loadedPresetState["presetName"].toString(), "Legacy");
    EXPECT_EQ (manager.loadedPresetState["Bank"].toString(), "User");
    EXPECT_FALSE (manager.loadedPresetState.getChildWithName ("MODULATION_SYSTEM").isValid());
    // The routing is split off into its own baseline. Equality holds although the file gives no
    // offset or connection count, both of which makeRouting writes.
    EXPECT_TRUE (PresetManager::connectionsEqual (manager.loadedModulationState,
                                                  makeRouting ({ { "A@0#0", "LADDER_RES@0", 0.5 } })));
    EXPECT_TRUE (manager.modifiedCheckPending);

    // A path from a host state that leads outside the library is not read, and the earlier
    // preset's values do not stand in for it.
    manager.currentPresetPath = presetsRoot().getParentDirectory().getChildFile ("x.noodle").getFullPathName();
    rig.processor.parameters.replaceState (rig.processor.parameters.copyState());
    EXPECT_FALSE (manager.loadedPresetState.isValid());
    EXPECT_EQ (manager.loadedModulationState.getNumChildren(), 0);
}

// A true result means that the index entry is gone, not that a file was removed: for a path
// outside the library the entry goes and the file stays.
TEST_F (PresetSaveLoadTest, DeleteRemovesOnlyUnprotectedPresetsInsideTheLibrary)
{
    const auto mine = writeFile (PresetManager::userFolder().getChildFile ("Mine.noodle"), "<PRESET presetName=\"Mine\" Protected=\"0\"><PARAMETERS/></PRESET>");
    const auto locked = writeFile (PresetManager::factoryFolder().getChildFile ("Shipped.noodle"), "<PRESET presetName=\"Shipped\"><PARAMETERS/></PRESET>");
    PresetRig rig;
    auto& manager = *rig.manager;
    // Written outside the presets root and entered in the index by hand, because a scan of the
    // library would not find it.
    const auto outside = writeFile (presetsRoot().getParentDirectory().getChildFile ("Keep.noodle"), "x");
    manager.presetsData.createNewChildElement ("ITEM")->setAttribute ("Path", outside.getFullPathName());

    EXPECT_FALSE (manager.deletePreset (locked.getFullPathName()));
    EXPECT_TRUE (locked.existsAsFile());

    EXPECT_TRUE (manager.deletePreset (mine.getFullPathName()));
    EXPECT_FALSE (mine.exists());

    EXPECT_TRUE (manager.deletePreset (outside.getFullPathName()));
    EXPECT_TRUE (outside.existsAsFile());
    // Two scanned entries and one added by hand make three; the two accepted deletions leave only
    // the refused factory preset.
    EXPECT_EQ (manager.presetsData.getNumChildElements(), 1);
    EXPECT_TRUE (manager.programListDirty);
}
