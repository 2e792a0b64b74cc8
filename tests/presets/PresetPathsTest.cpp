/*
 * Checks how preset names and stored paths become files below the presets root. A name is reduced
 * to a single file name component and placed in a bank, and an empty juce::File is the answer when
 * nothing usable remains. resolvePresetPath works the other way, from a stored path, which may be
 * a Windows path from another machine, to a file that exists in this library. The tests that
 * resolve paths therefore write their files first.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"

#include <unistd.h>

using namespace zyo;

using namespace zyo::test;

using PresetPathsTest = PresetFolderTest;

TEST_F (PresetPathsTest, NamesBecomeOneFileNameComponent)
{
    struct Case { const char* name; const char* expected; };
    // Separators and control characters are removed while dots stay: "../../etc/passwd" loses
    // three slashes and becomes "....etcpasswd". What is left as "." or ".." turns into an empty
    // string. The last row needs that check after the removal, since it becomes ".." only once the
    // control character is gone.
    const Case cases[] {
        { "Warm Pad", "Warm Pad" }, { "../../etc/passwd", "....etcpasswd" }, { "a/b", "ab" }, { "a\\b", "ab" },
        { "", "" },                 { ".", "" },                             { "..", "" },    { "/", "" },
        { "Bass: \"1\"?", "Bass: \"1\"?" }, { "Lead #1", "Lead #1" },           { "a\tb\n", "ab" },
        { "..\x7f", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetPaths::toSingleFileNameComponent (c.name), juce::String (c.expected)) << c.name;

    EXPECT_EQ (PresetManager::presetFileInBank ("..", "x"), juce::File());
    EXPECT_EQ (PresetManager::presetFileInBank ("User", ".."), juce::File());
    // "../User" becomes the single folder name "..User", so the file is still exactly two levels
    // below the root.
    EXPECT_EQ (PresetManager::presetFileInBank ("../User", "x").getParentDirectory().getParentDirectory(), presetsRoot());
}

// Names keep what users type: punctuation, non-ASCII text and length; only separators and control
// characters cannot be part of a file name.
TEST_F (PresetPathsTest, NamesRoundTripThroughTheirFiles)
{
    const juce::String long200 = juce::String::repeatedString ("x", 200);
    // Some literals are split because a hex escape takes in every hex digit that follows, and the
    // e of "\x9f" "e" or the b of "\x9c" "bung" would become part of the number.
    const juce::String names[] = { "Lead #1", "a@b,c;d^e&f", juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e \xc3\x9c" "bung"), juce::CharPointer_UTF8 ("\xe9\x9f\xb3\xe8\x89\xb2 \xce\xb1"),
                                   "50% [wet] {dry} ~ 'x' $HOME `id`", long200 };
    for (const auto& bank : { juce::String ("User"), juce::String (juce::CharPointer_UTF8 ("Bank #2 \xc3\xbc")) })
    {
        for (const auto& name : names)
        {
            SCOPED_TRACE (bank + " / " + name);
            const auto file = PresetManager::presetFileInBank (bank, name);
            ASSERT_EQ (file.getFileName(), name + ".noodle");
            ASSERT_EQ (file.getParentDirectory().getFileName(), bank);
            EXPECT_EQ (file.getParentDirectory().getParentDirectory(), presetsRoot());
            // The file has to exist before the lookups below, as a path to a missing preset
            // resolves to an empty File.
            writeFile (file, "<PRESET/>");

            // The leading folders don't exist here; the bank and file name at the end are enough
            // to find the preset.
            EXPECT_EQ (PresetManager::resolvePresetPath ("C:\\Users\\Public\\Documents\\quorlex\\ZYO\\Presets\\" + bank + "\\"
                                                         + name + ".noodle"),
                       file);
            EXPECT_EQ (PresetManager::resolvePresetPath (file.getFullPathName()), file);
            // presetFileForName takes no bank, and a name without a trailing space leads to User,
            // so only that bank can match.
            if (bank == "User")
            {
                EXPECT_EQ (PresetManager::presetFileForName (name), file);
            }
        }
    }
}

TEST_F (PresetPathsTest, PresetFileForName)
{
    EXPECT_EQ (PresetManager::presetFileForName (""), juce::File());
    // A trailing space selects the factory bank and is then dropped from the file name; the same
    // name without it belongs to User.
    EXPECT_EQ (PresetManager::presetFileForName ("Bells "), PresetManager::factoryFolder().getChildFile ("Bells.noodle"));
    EXPECT_EQ (PresetManager::presetFileForName ("Bells"), PresetManager::userFolder().getChildFile ("Bells.noodle"));
    EXPECT_EQ (PresetManager::presetFileForName ("../../x"), PresetManager::userFolder().getChildFile ("....x.noodle"));
    EXPECT_EQ (PresetManager::presetFileForName (".. "), juce::File());
}

TEST_F (PresetPathsTest, ResolvesOnlyPresetFilesInsideTheLibrary)
{
    const auto inside = writeFile (presetsRoot().getChildFile ("Factory/Bells.noodle"), "<PRESET/>");
    const auto nested = writeFile (presetsRoot().getChildFile ("Factory/Keys/Rhodes.noodle"), "<PRESET/>");
    const auto wrongExtension = writeFile (presetsRoot().getChildFile ("Factory/Bells.xml"), "<PRESET/>");
    const auto outside = writeFile (presetsRoot().getParentDirectory().getChildFile ("Elsewhere/Out.noodle"), "<PRESET/>");
    // A folder with the preset extension must not pass for a preset file.
    presetsRoot().getChildFile ("User/Folder.noodle").createDirectory();
    // The link itself lies inside the library but its target doesn't, so it must resolve to
    // nothing.
    const auto link = presetsRoot().getChildFile ("User/Link.noodle");
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    struct Case { juce::String path; juce::File expected; };
    // A full path inside the library may go deeper than one bank folder, as the nested row shows.
    // A foreign path is matched by its last two parts, so "D:/Other/Factory/Bells.noodle" finds
    // Factory/Bells.noodle. A bare file name has no bank to look in and gives an empty File.
    const Case cases[] {
        { inside.getFullPathName(), inside },
        { nested.getFullPathName(), nested },
        { "C:\\Users\\Public\\Documents\\quorlex\\ZYO\\Presets\\Factory\\Bells.noodle", inside },
        { "D:/Other/Factory/Bells.noodle", inside },
        { "C:\\Presets\\Factory\\Missing.noodle", {} },
        { "C:\\Presets\\..\\Bells.noodle", {} },
        { wrongExtension.getFullPathName(), {} },
        { outside.getFullPathName(), {} },
        { link.getFullPathName(), {} },
        { presetsRoot().getChildFile ("User/Folder.noodle").getFullPathName(), {} },
        { presetsRoot().getFullPathName() + "/Factory/../../Elsewhere/Out.noodle", {} },
        { "Bells.noodle", {} },
        { "", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetManager::resolvePresetPath (c.path), c.expected) << c.path;
}
