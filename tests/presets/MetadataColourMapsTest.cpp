/*
 * Checks how author and genre colours are read from a .metadata.miso file and how two sets of them
 * are merged. Reading never reports an error: a file that cannot be used gives two empty maps, so
 * callers can merge the result without a check.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/MetadataColourMaps.h"

using namespace zyo;

using namespace zyo::test;

using MetadataColourMapsTest = PresetFolderTest;

TEST_F (MetadataColourMapsTest, ReadsAuthorsAndGenres)
{
    // Element names are matched without regard to case, as the lower-case metadata and genres
    // show. The data mixes in an entry with an empty name, one with an empty colour, a foreign
    // element, a repeated author and a second Authors list.
    const auto file = writeFile (presetsRoot().getChildFile (".metadata.miso"), R"(<metadata>
  <genres><Genre name="Bass" color="#2040FF"/><Genre name="Pads" color=""/><Genre name="" color="#000000"/></genres>
  <Authors><Author name="Ann" color="FF8800"/><Author name="pads" color="1"/><Other name="X" color="2"/>
    <Author name="Ann" color="80FF8800"/></Authors>
  <Authors><Author name="Late" color="3"/></Authors>
</metadata>)");

    const auto maps = readMetadataFile (file);
    // The later Ann replaces the earlier one, so "80FF8800" wins over "FF8800". The second Authors
    // list is not read, which is why Late is absent. Colours stay as written, so "1" is kept
    // unparsed.
    EXPECT_EQ (maps.authors, (std::map<juce::String, juce::String> { { "Ann", "80FF8800" }, { "pads", "1" } }));
    // An entry needs both a name and a colour, so Pads and the unnamed genre are left out.
    EXPECT_EQ (maps.genres, (std::map<juce::String, juce::String> { { "Bass", "#2040FF" } }));
}

TEST_F (MetadataColourMapsTest, UnusableFilesGiveNothing)
{
    const juce::String cases[] { "", "<Meta><Authors><Author name='A' color='1'/></Authors></Meta>", "garbage <<<",
                                 "<Metadata><Authors><Author name='A' color='" + juce::String::repeatedString ("1", 300 * 1024) + "'/></Authors></Metadata>",
                                 R"(<!DOCTYPE m [<!ENTITY x SYSTEM "/etc/hostname">]><Metadata><Authors><Author name="&x;" color="1"/></Authors></Metadata>)" };

    for (const auto& text : cases)
    {
        const auto maps = readMetadataFile (writeFile (presetsRoot().getChildFile (".metadata.miso"), text));
        EXPECT_TRUE (maps.authors.empty()) << text.substring (0, 50);
        EXPECT_TRUE (maps.genres.empty());
    }

    // A default juce::File has an empty path and must be as harmless as a missing file.
    EXPECT_TRUE (readMetadataFile (juce::File()).authors.empty());
    EXPECT_TRUE (readMetadataFile (presetsRoot().getChildFile ("missing.miso")).authors.empty());
}

TEST (MetadataColourMaps, MergeReplacesAndKeeps)
{
    MetadataColourMaps base;
    base.authors = { { "Factory", "#2040FF" }, { "Ann", "1" } };
    base.genres = { { "Bass", "2" } };

    MetadataColourMaps bank;
    bank.authors = { { "Factory", "#FF0000" } };
    bank.genres = { { "Keys", "3" } };

    // On a shared key the argument wins, so Factory turns "#FF0000". Ann, known only to the base,
    // stays, and Keys joins Bass to make two genres.
    base.mergeFrom (bank);
    EXPECT_EQ (base.authors.at ("Factory"), "#FF0000");
    EXPECT_EQ (base.authors.at ("Ann"), "1");
    EXPECT_EQ (base.genres.size(), 2u);
}
