#include <gtest/gtest.h>

#include "browser/FilterPanel.h"
#include "browser/PresetManagerUI.h"
#include "editor/EditorTestRig.h"
#include "presets/PresetPaths.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
juce::StringArray bankChips (PresetsExplorer& explorer)
{
    explorer.setSize (1000, 600);
    explorer.showFilterMenu();
    juce::StringArray names;

    if (explorer.filterPanel != nullptr)
        for (const auto& section : explorer.filterPanel->sections)
            if (section.title == "Bank")
                for (const auto& chip : section.chips)
                    names.add (chip->name);

    return names;
}

juce::StringArray rowNames (PresetsExplorer& explorer)
{
    juce::StringArray names;
    for (const auto& entry : explorer.entries)
        names.add (entry.name);
    return names;
}
} // namespace

// A new user's first start on a machine without a library: the factory preset the program starts
// with is listed, the bank filter offers both banks, stepping through the list loads presets, and
// the host sees a program.
TEST (FirstStart, TheLibraryListsTheDefaultPresetAndBothBanks)
{
    PresetPaths::presetsRootFolder().deleteRecursively();
    juce::StringArray firstChips;

    {
        ContentRig rig;
        auto& bar = rig.content.menu.presetManagerUi;
        auto& explorer = bar.presetsExplorer;
        pumpUntil ([&] { return ! explorer.refreshPending; }, 2000);

        firstChips = bankChips (explorer);
        EXPECT_EQ (firstChips, juce::StringArray ({ "Factory", "User" }));

        EXPECT_EQ (rowNames (explorer), juce::StringArray ({ "DevadNeutral" }));
        EXPECT_EQ (explorer.selectedRow, 0);
        EXPECT_EQ (rig.processor.getNumPrograms(), 1);
        EXPECT_EQ (rig.processor.getProgramName (0), "DevadNeutral");

        const auto file = PresetManager::factoryFolder().getChildFile ("DevadNeutral.noodle");
        ASSERT_TRUE (file.existsAsFile());
        const auto item = PresetManager::readPresetItem (file);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->getStringAttribute ("Protected"), "1");
        EXPECT_EQ (item->getStringAttribute ("Name"), "DevadNeutral");

        // A user preset beside it: Next goes to it, Previous back to the factory preset's file.
        rig.setParameter ("LADDER_FREQ", 5000.0f);
        bar.saveDialogFinished ("Zebra");
        pumpUntil ([&] { return ! explorer.refreshPending; }, 2000);
        ASSERT_EQ (rowNames (explorer), juce::StringArray ({ "DevadNeutral", "Zebra" }));

        auto* cutoff = rig.processor.parameters.getParameter ("LADDER_FREQ");
        rig.setParameter ("LADDER_FREQ", 300.0f);
        bar.stepPreset (-1);
        EXPECT_EQ (rig.processor.presetManager->currentPresetPath, file.getFullPathName());
        EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValue()), 40.0f, 0.01f);

        bar.stepPreset (1);
        EXPECT_EQ (rig.processor.presetManager->presetNameValue.toString(), "Zebra");
        EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValue()), 5000.0f, 1.0f);
    }

    // The second start finds what the first one left, and shows the same banks.
    ContentRig second;
    EXPECT_EQ (bankChips (second.content.menu.presetManagerUi.presetsExplorer), firstChips);
}
