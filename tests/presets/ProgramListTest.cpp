/*
 * Checks how the program list is ordered and when it is rebuilt. The first two tests need no
 * manager: one turns a hand-made XML index into a list and compares its order, the other tests the
 * comparison function directly over every pair and triple of tricky entries. The last two go
 * through a manager: one edits its preset data by hand, the other rescans real files while a
 * second thread keeps marking the list dirty and querying it.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/PresetListEntry.h"

#include <algorithm>
#include <random>
#include <thread>

using namespace zyo;

using namespace zyo::test;

namespace
{
// A null argument leaves the attribute out altogether, which lets a test tell a missing name from
// an empty one.
void addItem (juce::XmlElement& index, const char* name, const char* bank, const char* path)
{
    auto* item = index.createNewChildElement ("ITEM");

    if (name != nullptr)
        item->setAttribute ("Name", name);

    if (bank != nullptr)
        item->setAttribute ("Bank", bank);

    if (path != nullptr)
        item->setAttribute ("Path", path);
}

// Joins bank and name so that one string array comparison checks content and order together; an
// entry without a bank shows as "/name".
juce::StringArray describe (const std::vector<PresetListEntry>& list)
{
    juce::StringArray result;

    for (const auto& entry : list)
        result.add (entry.bank + "/" + entry.name);

    return result;
}
} // namespace

TEST (ProgramList, FactoryFirstThenBanksAndNamesWithoutCase)
{
    juce::XmlElement index ("PRESETS_DATA");
    addItem (index, "zeta", "Bass", "/p/1");
    addItem (index, "Alpha", "ambient", "/p/2");
    addItem (index, "beta", "Factory", "/p/3");
    addItem (index, "Alpha", "Factory", "/p/4");
    // Only the exact spelling "Factory" goes first: this lower-case bank sorts among the ordinary
    // ones, after Bass.
    addItem (index, "Gamma", "factory", "/p/5");
    addItem (index, "Alpha", "Bass", "/p/6");
    // This item and the next two, lacking a path, a name or any text in the name, are dropped, so
    // ten items give seven entries.
    addItem (index, "NoPath", "Bass", nullptr);
    addItem (index, nullptr, "Bass", "/p/7");
    addItem (index, "", "Bass", "/p/8");
    // A missing bank is kept as an empty one, which places the entry after Factory and before
    // ambient.
    addItem (index, "Loose", nullptr, "/p/9");

    const auto list = buildProgramList (index);
    EXPECT_EQ (describe (list), juce::StringArray ({ "Factory/Alpha", "Factory/beta", "/Loose", "ambient/Alpha", "Bass/Alpha",
                                                     "Bass/zeta", "factory/Gamma" }));
}

TEST (ProgramList, OrderIsStrictAndTotal)
{
    // Banks and names that differ only in case: the spelled-out tie-breaks keep
    // the order a strict weak ordering, so every input order sorts the same way.
    std::vector<PresetListEntry> entries {
        { "pad", "/a", "Bass" }, { "Pad", "/b", "bass" }, { "pad", "/c", "bass" }, { "PAD", "/d", "Bass" },
        { "x", "/e", "Factory" }, { "X", "/f", "Factory" }, { "pad", "/g", "Bass" }, { "a", "/h", "BASS" },
    };

    for (const auto& a : entries)
    {
        EXPECT_FALSE (comesBeforeInProgramList (a, a));

        for (const auto& b : entries)
        {
            if (&a != &b)
            {
                // Exactly one direction must hold for two different entries. "/a" and "/g" share
                // the name "pad" and the bank "Bass", so only the path can separate them.
                EXPECT_NE (comesBeforeInProgramList (a, b), comesBeforeInProgramList (b, a)) << a.path << " " << b.path;
            }

            for (const auto& c : entries)
                if (comesBeforeInProgramList (a, b) && comesBeforeInProgramList (b, c))
                {
                    EXPECT_TRUE (comesBeforeInProgramList (a, c));
                }
        }
    }

    auto reference = entries;
    std::sort (reference.begin(), reference.end(), comesBeforeInProgramList);
    EXPECT_EQ (reference.front().path, "/f");   // Factory, "X" before "x" with case
    EXPECT_EQ (reference[2].bank, "BASS");       // exact bank text decides between BASS, Bass, bass

    std::mt19937 random (1234);

    for (int round = 0; round < 20; ++round)
    {
        auto shuffled = entries;
        std::shuffle (shuffled.begin(), shuffled.end(), random);
        std::sort (shuffled.begin(), shuffled.end(), comesBeforeInProgramList);

        // Paths are unique in the table, so comparing them alone identifies each entry.
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ (shuffled[i].path, reference[i].path);
    }
}

using ProgramListManagerTest = PresetFolderTest;

TEST_F (ProgramListManagerTest, RebuiltLazilyWhenMarked)
{
    PresetRig rig;
    auto& manager = *rig.manager;
    EXPECT_EQ (manager.getNumPrograms(), 0);

    addItem (manager.presetsData, "One", "User", "/p/1");
    EXPECT_EQ (manager.getNumPrograms(), 0);   // not marked: the old list stays

    manager.markProgramListDirty();
    EXPECT_EQ (manager.getNumPrograms(), 1);
    EXPECT_EQ (manager.getProgramName (0), "One");
    // With one program the valid index is 0; an index past the end or below zero gives an empty
    // name.
    EXPECT_EQ (manager.getProgramName (1), "");
    EXPECT_EQ (manager.getProgramName (-1), "");
}

TEST_F (ProgramListManagerTest, HostQueriesAndRescansDoNotOverlap)
{
    for (int i = 0; i < 20; ++i)
        writeFile (presetsRoot().getChildFile ("User/P" + juce::String (i) + ".noodle"),
                   "<PRESET presetName=\"P" + juce::String (i) + "\"><PARAMETERS/></PRESET>");

    PresetRig rig;
    auto& manager = *rig.manager;
    std::atomic<bool> stop { false };
    std::atomic<int> badCounts { 0 };

    std::thread host ([&]
    {
        while (! stop)
        {
            manager.markProgramListDirty();
            const auto count = manager.getNumPrograms();

            // Empty and complete are the only counts accepted; a number in between would come from
            // a half-filled index.
            if (count != 0 && count != 20)
                ++badCounts;

            // With a count of 0 this asks for index -1, which must be harmless too.
            manager.getProgramName (count - 1);
        }
    });

    for (int i = 0; i < 30; ++i)
        manager.rescanLibrary();

    // The thread loops until it sees the flag, and it uses locals of this test by reference, so it
    // has to be joined before they go away.
    stop = true;
    host.join();

    EXPECT_EQ (badCounts.load(), 0);
    EXPECT_EQ (manager.getNumPrograms(), 20);
    EXPECT_EQ (manager.headers.getNumChildElements(), 8);
}
