/*
 * Checks that the embedded default preset is written into the Factory folder when nothing stands
 * at its name, and that it never replaces or follows what does. Each case calls install() and
 * looks at three things: the returned outcome, the bytes at the target and the listing of the
 * folder. Obstacles are real files, directories and symbolic links on disk, so the POSIX symlink
 * call is needed. Looped cases reset the presets folder before each round, so that one obstacle
 * cannot affect the next.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/DefaultPresetFile.h"

#include "ZYOBinaryData.h"

#include <string>
#include <unistd.h>

using namespace zyo;
using namespace zyo::test;

namespace
{
DefaultPresetFile::Outcome install()
{
    return DefaultPresetFile::installIfMissing (ZYOBinaryData::DevadNeutral_noodle, (size_t) ZYOBinaryData::DevadNeutral_noodleSize);
}

// As strings: comparing two empty juce::MemoryBlocks hands memcmp a null pointer.
std::string embeddedBytes()
{
    return { ZYOBinaryData::DevadNeutral_noodle, (size_t) ZYOBinaryData::DevadNeutral_noodleSize };
}

// A missing file, a directory or a dangling link all come back as an empty string, so callers can
// compare before and after without asking what stands there.
std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.isEmpty() ? std::string() : std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// Nothing but the target is left in the Factory folder (no temporary file).
juce::StringArray factoryListing()
{
    juce::StringArray names;
    // Neither recursing nor following links means that a link is listed under its own name and not
    // by what it points to.
    for (const auto& entry : PresetPaths::factoryFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                                          juce::File::FollowSymlinks::no))
        names.add (entry.getFileName());
    // The order in which a file system lists entries is not fixed, so the names are sorted before
    // they are compared.
    names.sort (false);
    return names;
}
} // namespace

using DefaultPresetFileTest = PresetFolderTest;

TEST_F (DefaultPresetFileTest, WritesTheEmbeddedPresetOnceAsAProtectedFactoryPreset)
{
    const auto target = DefaultPresetFile::location();
    EXPECT_EQ (target, PresetPaths::factoryFolder().getChildFile ("DevadNeutral.noodle"));

    EXPECT_EQ (install(), DefaultPresetFile::Outcome::written);
    EXPECT_EQ (fileBytes (target), embeddedBytes());
    EXPECT_EQ (factoryListing(), juce::StringArray ({ "DevadNeutral.noodle" }));

    const auto item = PresetManager::readPresetItem (target);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getStringAttribute ("Name"), "DevadNeutral");
    EXPECT_EQ (item->getStringAttribute ("Protected"), "1");

    // The second call meets the file written by the first and has to leave it as it is.
    EXPECT_EQ (install(), DefaultPresetFile::Outcome::alreadyThere);
    EXPECT_EQ (fileBytes (target), embeddedBytes());
}

TEST_F (DefaultPresetFileTest, NeverReplacesWhatStandsAtTheName)
{
    const auto target = DefaultPresetFile::location();
    // createTempFile only picks an unused path and creates nothing, so a link to it dangles.
    const auto elsewhere = juce::File::createTempFile (".txt");

    // A failing ASSERT inside one of these lambdas leaves only the lambda; the loop would still go
    // on to its checks.
    const std::function<void()> occupants[] {
        [&] { writeFile (target, "<PRESET presetName=\"Edited by hand\"/>"); },
        [&] { target.createDirectory(); },
        [&] { PresetPaths::factoryFolder().createDirectory();
              ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()), 0); },
    };

    for (const auto& occupy : occupants)
    {
        resetPresetsFolder();
        elsewhere.deleteFile();
        occupy();
        // For the directory and the link this is empty, so for them the proof lies in the outcome,
        // the listing and the check on elsewhere.
        const auto before = fileBytes (target);

        EXPECT_EQ (install(), DefaultPresetFile::Outcome::alreadyThere);
        EXPECT_EQ (fileBytes (target), before);
        EXPECT_FALSE (elsewhere.exists());   // a dangling link is not followed
        EXPECT_EQ (factoryListing(), juce::StringArray ({ "DevadNeutral.noodle" }));
    }
}

TEST_F (DefaultPresetFileTest, AFailedWriteIsLoggedAndChangesNothing)
{
    const auto outside = juce::File::createTempFile ("");
    // The path from createTempFile does not exist yet, so it can be made into a directory here.
    ASSERT_TRUE (outside.createDirectory());

    const std::function<void()> obstacles[] {
        // A file where the Factory folder belongs.
        [] { writeFile (PresetPaths::factoryFolder(), "not a folder"); },
        // A Factory folder that leads out of the library.
        [&] { presetsRoot().createDirectory();
              ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), PresetPaths::factoryFolder().getFullPathName().toRawUTF8()), 0); },
    };

    for (const auto& obstruct : obstacles)
    {
        resetPresetsFolder();
        obstruct();
        // The log keeps growing across rounds. Remembering its length lets the check below look
        // only at what this call added, so a message from the first obstacle cannot satisfy the
        // second.
        const auto logBefore = readLog().length();

        EXPECT_EQ (install(), DefaultPresetFile::Outcome::failed);
        EXPECT_TRUE (readLog().substring (logBefore).contains ("The default preset file was not written"));
        // Counts files and directories alike, so even a leftover temporary file behind the link
        // would be noticed.
        EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }

    // The library goes first because its Factory entry still links to the outside folder.
    presetsRoot().deleteRecursively();
    outside.deleteRecursively();
}
