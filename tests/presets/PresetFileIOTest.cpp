/*
 * Checks the file helpers of PresetFileIO: reading text up to a size limit, parsing XML and
 * writing XML to disk. Reading and parsing signal refusal with an empty optional or a null
 * pointer, while writing returns a juce::Result that carries a message.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/PresetFileIO.h"

using namespace zyo;

using namespace zyo::test;

using PresetFileIOTest = PresetFolderTest;

TEST_F (PresetFileIOTest, ReadsUpToTheCap)
{
    const auto file = writeFile (presetsRoot().getChildFile ("f.txt"), juce::String::repeatedString ("a", 100));
    // The limit is inclusive: 100 characters pass with a cap of 100 and are refused with 99.
    EXPECT_TRUE (PresetFileIO::readTextCapped (file, 100).has_value());
    EXPECT_FALSE (PresetFileIO::readTextCapped (file, 99).has_value());
    EXPECT_FALSE (PresetFileIO::readTextCapped (presetsRoot(), 1000).has_value());
    EXPECT_FALSE (PresetFileIO::readTextCapped (presetsRoot().getChildFile ("missing"), 1000).has_value());
}

TEST_F (PresetFileIOTest, RefusesDocumentTypeDeclarations)
{
    // Without the refusal the parser would expand the entity to "Hello".
    EXPECT_EQ (PresetFileIO::parseXmlText (R"(<!DOCTYPE r [<!ENTITY a "Hello">]><r v="&a;"/>)"), nullptr);
    // The keyword is recognised in lower case too. This entity refers to itself twice, so
    // expanding it would never come to an end.
    EXPECT_EQ (PresetFileIO::parseXmlText (R"(<!doctype r [<!ENTITY a "&a;&a;">]><r>&a;</r>)"), nullptr);

    // The XML declaration and the built-in &amp; entity must still work, so neither "<?" nor an
    // ampersand is enough for a refusal.
    const auto plain = PresetFileIO::parseXmlText (R"(<?xml version="1.0"?><r v="&amp;"/>)");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getStringAttribute ("v"), "&");
}

TEST_F (PresetFileIOTest, WritesThroughATemporaryFileAndReportsFailures)
{
    juce::XmlElement element ("PRESET");
    element.setAttribute ("presetName", "A");

    const auto target = presetsRoot().getChildFile ("User/A.noodle");
    presetsRoot().getChildFile ("User").createDirectory();
    writeFile (target, "old");

    ASSERT_TRUE (PresetFileIO::writeXmlFile (element, target).wasOk());
    // JUCE writes XML with \r\n line ends and a blank line after the declaration, so the bytes are
    // the same on every platform.
    EXPECT_EQ (target.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PRESET presetName=\"A\"/>\r\n");
    // One file in the folder means that the old text was replaced and no temporary file was left
    // beside it.
    EXPECT_EQ (presetsRoot().getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 1);

    // The writer does not create missing folders; whoever calls it has to do so first.
    const auto missingFolder = PresetFileIO::writeXmlFile (element, presetsRoot().getChildFile ("Nope/A.noodle"));
    EXPECT_TRUE (missingFolder.failed());
    EXPECT_TRUE (missingFolder.getErrorMessage().contains ("does not exist"));

    presetsRoot().getChildFile ("User/Dir.noodle").createDirectory();
    EXPECT_TRUE (PresetFileIO::writeXmlFile (element, presetsRoot().getChildFile ("User/Dir.noodle")).failed());
    // The two failed writes must not have touched the preset saved earlier.
    EXPECT_EQ (target.loadFileAsString().contains ("presetName=\"A\""), true);
}
