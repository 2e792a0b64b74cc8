/*
 * Checks how a bank folder's .bankinfo.bowl side file becomes a BankInfo record, and how the tags
 * in that record decide the bank's class and visibility. Most cases write a side file into a
 * folder under presetsRoot() and read the folder back. Input that cannot be used yields a default
 * record named after the folder, not an error. The class checks fill in records by hand, so they
 * see tags exactly as written, without the clean-up that reading applies.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/BankInfo.h"

using namespace zyo;

using namespace zyo::test;

namespace
{
// Both steps can be repeated on the same folder: createDirectory succeeds when it is already there
// and the side file gets the new text. The loops below rely on this to reuse one folder name.
BankInfo bankWithSideFile (const juce::String& folderName, const juce::String& sideFileText)
{
    const auto folder = presetsRoot().getChildFile (folderName);
    folder.createDirectory();
    writeFile (folder.getChildFile (".bankinfo.bowl"), sideFileText);
    return readBankInfo (folder);
}
} // namespace

using BankInfoTest = PresetFolderTest;

TEST_F (BankInfoTest, ReadsEveryField)
{
    const auto info = bankWithSideFile ("Ambient", R"(<?xml version="1.0"?>
<BankInfo>
  <Order> 12 </Order>
  <DisplayName> Ambient Worlds </DisplayName>
  <Description>Slow <b>pads</b></Description>
  <Authors><Author>Ann</Author><Author> </Author><Author>Bob</Author><Author>Ann</Author></Authors>
  <Authors><Author>Ignored</Author></Authors>
  <Tags><Tag> Demo </Tag><Tag>   </Tag><Tag>demos</Tag></Tags>
  <Color>#ignored</Color>
  <Metadata>
    <MinPluginVersion>1.2</MinPluginVersion><MaxPluginVersion>2.0</MaxPluginVersion>
    <CreatedDate>2024-01-01</CreatedDate><ModifiedDate>2024-02-02</ModifiedDate>
    <Color> #FF8800 </Color><Icon>leaf</Icon>
  </Metadata>
</BankInfo>)");

    EXPECT_EQ (info.name, "Ambient");
    EXPECT_EQ (info.path, presetsRoot().getChildFile ("Ambient").getFullPathName());
    EXPECT_EQ (info.displayName, "Ambient Worlds");
    // Text inside nested markup is joined to the text around it, so the b element vanishes but its
    // word stays.
    EXPECT_EQ (info.description, "Slow pads");
    EXPECT_EQ (info.order, 12);
    // The blank author is dropped and the repeated Ann is kept. Names in the second Authors
    // element are not read, as the first such element is the one that counts.
    EXPECT_EQ (info.authors, juce::StringArray ({ "Ann", "Bob", "Ann" }));
    // Tags are trimmed and lower-cased, and blank ones are dropped: " Demo " becomes "demo".
    EXPECT_EQ (info.tags, juce::StringArray ({ "demo", "demos" }));
    EXPECT_EQ (info.minPluginVersion, "1.2");
    EXPECT_EQ (info.maxPluginVersion, "2.0");
    EXPECT_EQ (info.createdDate, "2024-01-01");
    EXPECT_EQ (info.modifiedDate, "2024-02-02");
    // The colour is taken from inside Metadata; the Color element directly under the root has no
    // effect.
    EXPECT_EQ (info.color, "#FF8800");
    EXPECT_EQ (info.icon, "leaf");
    // Holds because the tag was lower-cased on reading; the class check itself compares exactly.
    EXPECT_TRUE (isDemoBankInfo (info));
}

TEST_F (BankInfoTest, OrderTexts)
{
    struct Case { const char* element; int expected; };
    // A missing or empty Order gives 999. Text without a leading number gives 0, "7x" gives its
    // leading 7, and a number too large for an int stops at the nearest limit instead of wrapping
    // round.
    const Case cases[] { { "<Order>-3</Order>", -3 }, { "<Order></Order>", 999 }, { "", 999 }, { "<Order>abc</Order>", 0 },
                         { "<Order>7x</Order>", 7 }, { "<Order>99999999999</Order>", std::numeric_limits<int>::max() },
                         { "<Order>-99999999999</Order>", std::numeric_limits<int>::min() } };

    for (const auto& c : cases)
        EXPECT_EQ (bankWithSideFile ("B", juce::String ("<BankInfo>") + c.element + "</BankInfo>").order, c.expected) << c.element;
}

TEST_F (BankInfoTest, UnusableSideFilesGiveTheDefaultRecord)
{
    // The document is well formed and its 307200 characters sit in a single name, so it is the
    // size that gets it refused.
    const juce::String huge = "<BankInfo><DisplayName>" + juce::String::repeatedString ("x", 300 * 1024) + "</DisplayName></BankInfo>";
    // The root name must match in case, an unclosed root discards the name already seen, and a
    // document type declaration rules the file out whether its entity refers to itself or to
    // another file.
    const juce::String cases[] {
        "", "not xml at all", "<bankinfo><DisplayName>X</DisplayName></bankinfo>", "<Other><DisplayName>X</DisplayName></Other>",
        "<BankInfo><DisplayName>X</DisplayName>", huge,
        R"(<!DOCTYPE b [<!ENTITY a "&a;&a;">]><BankInfo><DisplayName>&a;</DisplayName></BankInfo>)",
        R"(<!DOCTYPE b [<!ENTITY x SYSTEM "/etc/passwd">]><BankInfo><DisplayName>&x;</DisplayName></BankInfo>)",
        juce::String::fromUTF8 ("\xff\xfe\x00\x01garbage", 8),
    };

    for (const auto& text : cases)
    {
        const auto info = bankWithSideFile ("Plain", text);
        // The message is cut to 60 characters so that a failure on the huge text stays readable.
        EXPECT_EQ (info.displayName, "Plain") << text.substring (0, 60);
        EXPECT_EQ (info.order, 999);
        EXPECT_TRUE (info.tags.isEmpty());
    }

    const auto folder = presetsRoot().getChildFile ("Odd");
    // A directory standing at the side file's name counts as having no usable side file.
    folder.getChildFile (".bankinfo.bowl").createDirectory();
    EXPECT_EQ (readBankInfo (folder).displayName, "Odd");
}

TEST_F (BankInfoTest, BankClassesAndVisibility)
{
    struct Case
    {
        juce::StringArray tags;
        bool demo, dev, beta;
    };

    // Matching is exact and case-sensitive: "Demo", "demos" and "development" belong to no class.
    // The classes are independent, so one bank can be both dev and beta.
    const Case cases[] {
        { { "demo" }, true, false, false },   { { "tutorial" }, true, false, false }, { { "dev" }, false, true, false },
        { { "beta" }, false, false, true },   { { "experimental" }, false, false, true },
        { { "Demo" }, false, false, false },  { { "demos", "development" }, false, false, false },
        { { "dev", "beta" }, false, true, true },
    };

    for (const auto& c : cases)
    {
        BankInfo info;
        info.tags = c.tags;
        EXPECT_EQ (PresetManager::isDemoBank (info), c.demo) << c.tags.joinIntoString (",");
        EXPECT_EQ (PresetManager::isDevBank (info), c.dev);
        EXPECT_EQ (PresetManager::isBetaBank (info), c.beta);
    }

    BankInfo both;
    both.tags = { "dev", "beta" };
    // A bank in two classes needs both switched on. Each of the first two settings leaves one of
    // them off, which is enough to hide it.
    EXPECT_TRUE (isBankHidden (both, { false, true, false }));
    EXPECT_TRUE (isBankHidden (both, { false, false, true }));
    EXPECT_FALSE (isBankHidden (both, { false, true, true }));

    // A folder called demo without a side file is an ordinary bank.
    presetsRoot().getChildFile ("demo").createDirectory();
    // The class comes from the tags alone; the folder's name plays no part.
    EXPECT_FALSE (PresetManager::isDemoBank (readBankInfo (presetsRoot().getChildFile ("demo"))));
}
