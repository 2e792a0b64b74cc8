#include <gtest/gtest.h>

#include "presets/PresetLibrary.h"
#include "presets/PresetPaths.h"
#include "services/FilterBankLoader.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "themes/ThemeDiscovery.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace zyo;
using zyo::test::writeFile;

namespace
{
// A name that is not UTF-8: the framework's directory listing ran past the end of a buffer on it.
const std::string foreign = "\xe0" + std::string (80, 'x');

std::string pathIn (const juce::File& folder, const std::string& name) { return folder.getFullPathName().toStdString() + "/" + name; }

void makeForeignFile (const juce::File& folder, const std::string& name)
{
    folder.createDirectory();
    ASSERT_EQ (::close (::open (pathIn (folder, name).c_str(), O_CREAT | O_WRONLY, 0644)), 0);
}

void makeForeignFolder (const juce::File& folder, const std::string& name)
{
    folder.createDirectory();
    ASSERT_EQ (::mkdir (pathIn (folder, name).c_str(), 0755), 0);
}

// Removed with the standard library: the framework's listing is what cannot take them.
void removeFolder (const juce::File& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), ignored);
}

struct DataFolder
{
    const char* label;
    juce::File folder;
    // Puts a valid file and foreign names in the folder, reads it, and tells whether the valid file was read.
    std::function<bool()> read;
};
} // namespace

// Each data folder read at start, holding a file or a folder whose name is not UTF-8 beside a
// valid file: the foreign names are passed over, the valid file is read.
TEST (ForeignFileNames, EveryDataFolderPassesOverNamesThatAreNotUtf8)
{
    const auto home = juce::File (zyo::test::temporaryHomePath());
    const auto banks = home.getChildFile ("banks");
    const auto themes = home.getChildFile ("themes");
    const auto presets = PresetPaths::presetsRootFolder();

    const DataFolder folders[] = {
        { "filter banks", banks,
          [banks]
          {
              writeFile (banks.getChildFile ("valid.json"), "{\"bankName\": \"B\", \"modes\": [{\"name\": \"Kept\", \"coeffs\": [0, 0, 1, 0, 0]}]}");
              makeForeignFile (banks, foreign + ".json");
              makeForeignFile (banks, "a" + foreign + ".json");
              juce::Array<XpanderFilterMode> table;
              FilterBankLoader::load (banks, table, [] (const juce::String&) {});
              return table.size() == 1 && table[0].name == "Kept";
          } },
        { "themes", themes,
          [themes]
          {
              writeFile (themes.getChildFile ("valid.xml"), "<Theme name=\"Kept\"/>");
              makeForeignFile (themes, foreign + ".xml");
              return discoverThemes (themes).documents.count ("Kept") == 1;
          } },
        { "presets", presets,
          [presets]
          {
              const auto valid = writeFile (presets.getChildFile ("Bank/Kept.noodle"),
                                            "<PRESET presetName=\"Kept\"><PARAMETERS/></PRESET>");
              makeForeignFolder (presets, foreign);
              makeForeignFile (presets.getChildFile ("Bank"), foreign + ".noodle");
              makeForeignFolder (presets.getChildFile ("Bank"), foreign);
              makeForeignFile (presets.getChildFile ("Bank"), foreign + "/inner.noodle");
              PresetLibrary library;
              library.rescanPresets();
              return library.findIndexEntry (valid.getFullPathName()) != nullptr;
          } },
    };

    for (const auto& folder : folders)
    {
        SCOPED_TRACE (folder.label);
        removeFolder (folder.folder);
        EXPECT_TRUE (folder.read());
        removeFolder (folder.folder);
    }
}
