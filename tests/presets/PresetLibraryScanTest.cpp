/*
 * Writes a small preset library to disk, lets a PresetRig scan it and checks what the manager then
 * holds: table headers, preset items, banks, colours, program order and the index file. Tests that
 * need files write them before creating the rig, because expectations are read straight after
 * construction without an explicit scan call. Two tests then change a file or a setting and rescan
 * to see the lists follow. Items and folder contents are compared as sorted string lists, so scan
 * order doesn't matter there.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "services/ZYOSingleton.h"

#include <unistd.h>

using namespace zyo;

using namespace zyo::test;

namespace
{
// Neither argument is escaped, so both must already be valid inside an XML start tag;
// extraAttributes is a run of name="value" pairs.
juce::String preset (const juce::String& name, const juce::String& extraAttributes = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRESET presetName=\"" + name + "\" " + extraAttributes
         + "><PARAMETERS/></PRESET>";
}

// Bank holds the display name where a bank has one, so expected entries read "Ambient
// Worlds/Glass" although the folder is Ambient.
juce::StringArray itemNames (const juce::XmlElement& index)
{
    juce::StringArray names;

    for (auto* item : index.getChildIterator())
        names.add (item->getStringAttribute ("Bank") + "/" + item->getStringAttribute ("Name"));

    // The sort is case-sensitive, so expected lists must be written in that order too:
    // "User/../../Evil" comes before "User/Good".
    names.sort (false);
    return names;
}

// Every file below a folder, as relative paths, to see what a scan wrote.
juce::StringArray listing (const juce::File& folder)
{
    juce::StringArray result;

    // Links are listed but not entered; one test links User/Loop back to the root, which would
    // otherwise be walked again and again.
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        result.add (file.getRelativePathFrom (folder));

    result.sort (false);
    return result;
}

// Ambient and ambient are meant as two separate folders, so the bank counts need a case-sensitive
// file system. The second holds only metadata and still counts as a bank.
void buildLibrary()
{
    const auto& root = presetsRoot();
    writeFile (root.getChildFile ("Factory/Bells.noodle"), preset ("Bells", "Author=\"Ann\" Genre=\"Keys\""));
    writeFile (root.getChildFile ("Factory/Keys/Rhodes.noodle"), preset ("Rhodes"));
    writeFile (root.getChildFile ("User/Mine.noodle"), preset ("Mine", "Protected=\"0\""));
    writeFile (root.getChildFile ("Ambient/Glass.noodle"), preset ("Glass"));
    writeFile (root.getChildFile ("Ambient/.bankinfo.bowl"),
               "<BankInfo><DisplayName>Ambient Worlds</DisplayName><Order>2</Order></BankInfo>");
    writeFile (root.getChildFile ("Lab/Test.noodle"), preset ("Test"));
    writeFile (root.getChildFile ("Lab/.bankinfo.bowl"), "<BankInfo><Tags><Tag>Beta</Tag></Tags></BankInfo>");
    // Lies directly in the root, outside any bank folder, and is absent from the expected items.
    writeFile (root.getChildFile ("Loose.noodle"), preset ("Loose"));

    writeFile (root.getChildFile (".metadata.miso"),
               R"(<Metadata><Authors><Author name="Ann" color="#2040FF"/><Author name="Bob" color="#111111"/></Authors>
                  <Genres><Genre name="Keys" color="#00FF00"/></Genres></Metadata>)");
    writeFile (root.getChildFile ("ambient/.metadata.miso"), R"(<Metadata><Authors><Author name="Ann" color="#AAAAAA"/></Authors></Metadata>)");
    // This bank is hidden, yet its author colour still counts. Its Keys genre has no color
    // attribute, so the root's #00FF00 has to survive.
    writeFile (root.getChildFile ("Lab/.metadata.miso"), R"(<Metadata><Authors><Author name="Ann" color="#FF0000"/></Authors>
                  <Genres><Genre name="Keys"/></Genres></Metadata>)");
}
} // namespace

using PresetLibraryScanTest = PresetFolderTest;

TEST_F (PresetLibraryScanTest, FindsBanksPresetsAndColours)
{
    buildLibrary();
    PresetRig rig;
    auto& manager = *rig.manager;

    ASSERT_EQ (manager.headers.getNumChildElements(), 8);
    const auto* second = manager.headers.getChildElement (1);
    EXPECT_EQ (second->getAttributeName (0), "columnId");
    EXPECT_EQ (second->getStringAttribute ("columnId"), "2");
    EXPECT_EQ (second->getStringAttribute ("name"), "Name");
    EXPECT_EQ (second->getStringAttribute ("width"), "180");
    EXPECT_EQ (second->getStringAttribute ("editable"), "0");

    // Lab/Test is left out because its bank carries the Beta tag.
    EXPECT_EQ (itemNames (manager.presetsData),
               juce::StringArray ({ "Ambient Worlds/Glass", "Factory/Bells", "Factory/Rhodes", "User/Mine" }));

    EXPECT_EQ (manager.banks.size(), 5u);   // Ambient, ambient, Factory, Lab (hidden) and User
    // Banks are keyed by the full path of their folder, not by display name.
    EXPECT_EQ (manager.banks.at (presetsRoot().getChildFile ("Ambient").getFullPathName()).order, 2);
    EXPECT_EQ (manager.getVisibleBanks().size(), 4u);

    // Root first, then the bank folders by name: Lab sorts last and wins.
    EXPECT_EQ (manager.authorColours.at ("Ann"), "#FF0000");
    EXPECT_EQ (manager.authorColours.at ("Bob"), "#111111");
    EXPECT_EQ (manager.genreColours.at ("Keys"), "#00FF00");
    EXPECT_EQ (manager.getMetadataColours().authors, manager.authorColours);

    // Programs run bank by bank, not alphabetically: Bells and Rhodes from Factory, then Glass
    // from Ambient, then Mine from User.
    EXPECT_EQ (manager.getNumPrograms(), 4);
    EXPECT_EQ (manager.getProgramName (0), "Bells");
    EXPECT_EQ (manager.getProgramName (1), "Rhodes");
    EXPECT_EQ (manager.getProgramName (2), "Glass");
    EXPECT_EQ (manager.getProgramName (3), "Mine");
}

TEST_F (PresetLibraryScanTest, WritesTheIndex)
{
    buildLibrary();
    PresetRig rig;

    const auto index = PresetPaths::indexFile();
    ASSERT_TRUE (index.existsAsFile());
    EXPECT_EQ (index.getFileName(), "noodles.bowl");

    const auto text = index.loadFileAsString();
    // Pins the exact layout of the text: CRLF line ends, a blank line after the declaration,
    // two-space indentation and Name as the first attribute.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PRESETS_DATA>\r\n  <ITEM Name="));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (itemNames (*xml), itemNames (rig.manager->presetsData));
}

TEST_F (PresetLibraryScanTest, EmptyAndMissingLibraries)
{
    // No presets root at all: the two banks are made before the scan, so the first scan already
    // finds them, as every later one does.
    for (int start = 0; start < 2; ++start)
    {
        // The second round meets the folders and the index that the first one left on disk, and
        // must give the same results.
        PresetRig rig;
        EXPECT_EQ (rig.manager->presetsData.getNumChildElements(), 0);
        EXPECT_EQ (rig.manager->headers.getNumChildElements(), 8);
        EXPECT_EQ (rig.manager->banks.size(), 2u) << start;
        EXPECT_TRUE (PresetManager::factoryFolder().isDirectory());
        EXPECT_TRUE (PresetManager::userFolder().isDirectory());
        // An empty library still gets an index, with a self-closing root element.
        EXPECT_EQ (PresetPaths::indexFile().loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PRESETS_DATA/>\r\n");
    }
}

TEST_F (PresetLibraryScanTest, RescanReplacesInsteadOfDoubling)
{
    buildLibrary();
    PresetRig rig;
    auto& manager = *rig.manager;

    // Both lists grow here: 4 + 4 = 8 items and 8 + 8 = 16 headers.
    manager.rescanPresets();   // without clearing first: appended a second time
    EXPECT_EQ (manager.presetsData.getNumChildElements(), 8);
    EXPECT_EQ (manager.headers.getNumChildElements(), 16);

    writeFile (presetsRoot().getChildFile ("User/New.noodle"), preset ("New"));
    // This call starts from empty lists, so the counts are the 4 old presets plus New, and 8
    // headers again.
    manager.rescanLibrary();
    EXPECT_EQ (manager.presetsData.getNumChildElements(), 5);
    EXPECT_EQ (manager.headers.getNumChildElements(), 8);
    EXPECT_EQ (manager.getNumPrograms(), 5);
}

TEST_F (PresetLibraryScanTest, HiddenBanksFollowTheSettings)
{
    buildLibrary();
    PresetRig rig;
    auto& manager = *rig.manager;
    EXPECT_FALSE (itemNames (manager.presetsData).contains ("Lab/Test"));

    // The singleton outlives this test, so the flag must be put back at the end or later tests
    // would see Lab. The checks in between are EXPECTs, which don't leave the function early and
    // so can't skip the reset.
    ZYOSingleton::getInstance()->config.showBetaBanks = true;
    manager.rescanLibrary();
    EXPECT_TRUE (itemNames (manager.presetsData).contains ("Lab/Test"));
    EXPECT_EQ (manager.getVisibleBanks().size(), 5u);
    ZYOSingleton::getInstance()->config.showBetaBanks = false;
}

TEST_F (PresetLibraryScanTest, HostileFilesAreSkippedAndNothingIsWrittenOutside)
{
    const auto& root = presetsRoot();
    writeFile (root.getChildFile ("User/Good.noodle"), preset ("Good"));
    writeFile (root.getChildFile ("User/Empty.noodle"), "");
    writeFile (root.getChildFile ("User/Corrupt.noodle"), "<PRESET presetName=\"x\"><PARAMETERS>");
    writeFile (root.getChildFile ("User/Binary.noodle"), juce::String::fromUTF8 ("\x01\x02\xff\xfe\x00", 5));
    // Well formed, so only size sets it apart: the name alone is 5 * 1024 * 1024 = 5,242,880
    // characters.
    writeFile (root.getChildFile ("User/Huge.noodle"),
               "<PRESET presetName=\"" + juce::String::repeatedString ("h", 5 * 1024 * 1024) + "\"><PARAMETERS/></PRESET>");
    writeFile (root.getChildFile ("User/Entity.noodle"),
               R"(<!DOCTYPE p [<!ENTITY e SYSTEM "/etc/passwd">]><PRESET presetName="&e;"><PARAMETERS/></PRESET>)");
    // The entity refers to itself three times, so expanding it would never end.
    writeFile (root.getChildFile ("User/Bomb.noodle"),
               R"(<!DOCTYPE p [<!ENTITY a "&a;&a;&a;">]><PRESET presetName="&a;"><PARAMETERS/></PRESET>)");
    // This one is a readable preset and stays in the list, with its presetName shown unchanged as
    // "User/../../Evil". The folder listings check that no file appears because of that name.
    writeFile (root.getChildFile ("User/Evil\"Name.noodle"), preset ("../../Evil"));
    // Neither the bank info nor the metadata can be parsed, but the bank must keep its preset and
    // fall back to the folder name Broken.
    writeFile (root.getChildFile ("Broken/.bankinfo.bowl"), "<BankInfo><DisplayName>");
    writeFile (root.getChildFile ("Broken/.metadata.miso"), "<<<");
    writeFile (root.getChildFile ("Broken/Fine.noodle"), preset ("Fine"));

    const auto outsideFolder = root.getParentDirectory().getChildFile ("Outside");
    writeFile (outsideFolder.getChildFile ("Secret.noodle"), preset ("Secret"));
    // Secret is reachable through a linked folder and a linked file, and must be listed through
    // neither.
    ASSERT_EQ (::symlink (outsideFolder.getFullPathName().toRawUTF8(), root.getChildFile ("Linked").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (outsideFolder.getChildFile ("Secret.noodle").getFullPathName().toRawUTF8(),
                          root.getChildFile ("User/Secret.noodle").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (root.getFullPathName().toRawUTF8(), root.getChildFile ("User/Loop").getFullPathName().toRawUTF8()), 0);

    ZYOSingleton::getInstance();   // its own files are not the scan's
    const auto parent = root.getParentDirectory();
    auto before = listing (parent);
    // The rig may add just these two entries: User already exists, while Factory and the index
    // don't. The list is sorted again so that it lines up with the second listing.
    before.addArray ({ "Presets/Factory", "Presets/noodles.bowl" });
    before.sort (false);

    PresetRig rig;
    EXPECT_EQ (itemNames (rig.manager->presetsData).joinIntoString ("|"), "Broken/Fine|User/../../Evil|User/Good");

    const auto after = listing (parent);
    EXPECT_EQ (after.joinIntoString ("|"), before.joinIntoString ("|"));
    EXPECT_EQ (outsideFolder.getNumberOfChildFiles (juce::File::findFiles), 1);
}
