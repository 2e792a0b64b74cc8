/*
 * Checks how a preset file on disk is reduced to the flat XML item that describes it.
 * PresetManager::readPresetItem returns that item with ten attributes in a fixed order, or null
 * when the file's name, size or content rules it out. Some values come from the preset's root
 * attributes, the type names from its PARAM entries, and bank, date and path from the file itself.
 * presetWith() supplies the surrounding XML, so each case states only the attributes and
 * parameters it cares about.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/PresetItemReader.h"

using namespace zyo;

using namespace zyo::test;

namespace
{
// The arguments are inserted without escaping, so they must already be valid XML.
juce::String presetWith (const juce::String& rootAttributes, const juce::String& params)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRESET " + rootAttributes + "><PARAMETERS>" + params
         + "</PARAMETERS></PRESET>";
}
} // namespace

using PresetItemReaderTest = PresetFolderTest;

TEST_F (PresetItemReaderTest, SummarisesAPreset)
{
    const auto file = writeFile (presetsRoot().getChildFile ("Ambient/Sub/Glass.noodle"),
                                 presetWith (R"(presetName="Glass" Author="Ann" Protected="0" Description="Cold" Genre="Pad")",
                                             R"(<PARAM id="OSC_TYPE_" value="1.0"/><PARAM id="FILTER_TYPE" value="2.0"/>)"));

    const auto item = PresetManager::readPresetItem (file);
    ASSERT_NE (item, nullptr);

    const juce::StringArray order { "Name", "Author", "Bank", "OscType", "FilterType", "Protected", "Date", "Description", "Genre", "Path" };
    // ASSERT on the count keeps the loop below from asking for attributes that are not there.
    ASSERT_EQ (item->getNumAttributes(), order.size());

    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (item->getAttributeName (i), order[i]);

    EXPECT_EQ (item->getStringAttribute ("Name"), "Glass");
    EXPECT_EQ (item->getStringAttribute ("Author"), "Ann");
    // The bank is the folder directly around the file, so Ambient/Sub gives "Sub" and not
    // "Ambient".
    EXPECT_EQ (item->getStringAttribute ("Bank"), "Sub");
    EXPECT_EQ (item->getStringAttribute ("OscType"), "VPS Oscillator");
    EXPECT_EQ (item->getStringAttribute ("FilterType"), "West Coast");
    EXPECT_EQ (item->getStringAttribute ("Protected"), "0");
    // The date is the file's creation time, formatted by the same function the reader offers, so
    // the check does not depend on the day it runs.
    EXPECT_EQ (item->getStringAttribute ("Date"), PresetItemReader::formatDate (file.getCreationTime()));
    EXPECT_EQ (item->getStringAttribute ("Description"), "Cold");
    EXPECT_EQ (item->getStringAttribute ("Genre"), "Pad");
    EXPECT_EQ (item->getStringAttribute ("Path"), file.getFullPathName());
}

TEST_F (PresetItemReaderTest, MissingAttributesTakeDefaults)
{
    // A bare PARAMETERS root is accepted as well, so the reader does not insist on PRESET.
    const auto file = writeFile (presetsRoot().getChildFile ("Factory/Bare.noodle"), "<PARAMETERS/>");
    const auto item = PresetManager::readPresetItem (file);
    ASSERT_NE (item, nullptr);

    // The name falls back to a fixed word and not to the file name, which would be "Bare".
    EXPECT_EQ (item->getStringAttribute ("Name"), "default");
    EXPECT_EQ (item->getStringAttribute ("Author"), "Factory");
    // The two types differ when their parameter is absent: the oscillator becomes "Unknown", while
    // the filter falls back to the name for 0, "Ladder".
    EXPECT_EQ (item->getStringAttribute ("OscType"), "Unknown");
    EXPECT_EQ (item->getStringAttribute ("FilterType"), "Ladder");
    EXPECT_EQ (item->getStringAttribute ("Protected"), "1");
    EXPECT_EQ (item->getStringAttribute ("Description"), "");
}

TEST_F (PresetItemReaderTest, TypeNames)
{
    struct Case { const char* oscValue; const char* filterValue; juce::String osc; const char* filter; };
    // The value is cut down to a whole index, so "3.9" gives 3, and text that is no number counts
    // as 0. Negative values give an empty name for both. Past the end they differ: 7 gives an
    // empty oscillator name, 4 gives the filter name "Unknown".
    const Case cases[] {
        { "0.0", "0.0", juce::String::fromUTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93"), "Ladder" },
        { "2", "1", "Noise", "Xpander" }, { "3.9", "3", "Dummy", "Polyvoks" }, { "7.0", "4.0", "", "Unknown" },
        { "-1", "-2", "", "" }, { "x", "abc", juce::String::fromUTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93"), "Ladder" },
    };

    for (const auto& c : cases)
    {
        // Each round rewrites the same path, so the reader has to take the content from disk every
        // time.
        const auto file = writeFile (presetsRoot().getChildFile ("User/T.noodle"),
                                     presetWith ("presetName=\"T\"", "<PARAM id=\"OSC_TYPE_\" value=\"" + juce::String (c.oscValue)
                                                                         + "\"/><PARAM id=\"FILTER_TYPE\" value=\"" + c.filterValue + "\"/>"));
        const auto item = PresetManager::readPresetItem (file);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->getStringAttribute ("OscType"), c.osc) << c.oscValue;
        EXPECT_EQ (item->getStringAttribute ("FilterType"), c.filter) << c.filterValue;
    }

    // Months in juce::Time count from 0, so 2 is March, and the day is printed without a leading
    // zero.
    EXPECT_EQ (PresetItemReader::formatDate (juce::Time (2026, 2, 7, 12, 0)), "7 Mar 2026");
}

TEST_F (PresetItemReaderTest, RejectsOtherExtensionsAndBrokenFiles)
{
    const auto good = presetWith ("presetName=\"X\"", "");
    struct Case { const char* name; juce::String text; bool accepted; };
    // The extension check is case-sensitive, so "c.Noodle" is refused, while "b.noodlex" is let
    // through. The rest have a fitting name and fail on content: no XML, no text, a name 5 MiB
    // long, or a document type declaration.
    const Case cases[] {
        { "a.noodle", good, true },           { "b.noodlex", good, true },      { "c.Noodle", good, false },
        { "d.xml", good, false },             { "e.noodle", "not xml", false }, { "f.noodle", "", false },
        { "g.noodle", "<PRESET presetName=\"" + juce::String::repeatedString ("y", 5 * 1024 * 1024) + "\"/>", false },
        { "h.noodle", R"(<!DOCTYPE p [<!ENTITY a "&a;">]><PRESET presetName="&a;"/>)", false },
    };

    for (const auto& c : cases)
    {
        const auto file = writeFile (presetsRoot().getChildFile ("User").getChildFile (c.name), c.text);
        // Only null or not null is compared, so a refusal looks the same whatever its cause.
        EXPECT_EQ (PresetManager::readPresetItem (file) != nullptr, c.accepted) << c.name;
    }

    EXPECT_EQ (PresetManager::readPresetItem (presetsRoot().getChildFile ("User/missing.noodle")), nullptr);
}
