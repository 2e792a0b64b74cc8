/*
 * Feeds each document reader two texts, one nested far too deeply and one valid, and expects the
 * first to be refused and the second to be used. A table holds a row per reader, with both texts
 * and a function that puts a text in place, runs the reader and reports whether its content
 * arrived. One loop then runs all rows the same way. The rows share one processor, the theme
 * registry and the files on disk, so each function sets up or overwrites what it is about to read.
 */
#include <gtest/gtest.h>

#include "presets/BankInfo.h"
#include "presets/MetadataColourMaps.h"
#include "presets/PresetItemReader.h"
#include "presets/PresetPaths.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ConfigFile.h"
#include "services/FilterBankLoader.h"
#include "services/UpdateCheck.h"
#include "services/ZYOPaths.h"
#include "support/MessageLoop.h"
#include "support/TestFiles.h"
#include "themes/ThemeSystem.h"
#include "themes/ThemeTestSupport.h"

#include "ZYOBinaryData.h"

#include <cmath>
#include <functional>
#include <optional>

using namespace zyo;
using zyo::test::writeFile;

namespace
{
// Far deeper than the framework's recursive parsers survive; a few hundred kilobytes.
constexpr int kLevels = 30000;

// The tags balance, so the result is well-formed whenever open and close match, and depth is the
// only thing wrong with it. At seven characters a level, 30000 levels make 210000 characters.
juce::String deepXml (const juce::String& open, const juce::String& close)
{
    return open + juce::String::repeatedString ("<a>", kLevels) + juce::String::repeatedString ("</a>", kLevels) + close;
}

// Opens 300000 arrays after the prefix and closes none, so the parser goes down one level for each
// character.
juce::String deepJson (const juce::String& prefix) { return prefix + juce::String::repeatedString ("[", 10 * kLevels); }

juce::String embeddedPreset() { return juce::String::fromUTF8 (ZYOBinaryData::DevadNeutral_noodle, ZYOBinaryData::DevadNeutral_noodleSize); }

// The framework's binary wrapping of a state text ("VC2!", the byte count, the text, a zero).
juce::MemoryBlock wrappedState (const juce::String& text)
{
    juce::MemoryOutputStream out;
    // Written low byte first, the number comes out as 56 43 32 21 in hex, which is "VC2!".
    out.writeInt (0x21324356);
    // The count covers the text alone, without the closing zero, so a text of n bytes gives a
    // block of n + 9.
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The parameter holds a normalised value from 0 to 1; converting it back lets the test compare in
// hertz.
float ladderFrequency (ZYOAudioProcessor& processor)
{
    auto* parameter = processor.parameters.getParameter ("LADDER_FREQ");
    return parameter->convertFrom0to1 (parameter->getValue());
}

void setLadderFrequency (ZYOAudioProcessor& processor, float hertz)
{
    auto* parameter = processor.parameters.getParameter ("LADDER_FREQ");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (hertz));
}

// Stands for a download that succeeded: the optional is filled even for a text the reader should
// refuse, so a refusal has to come from the parsing.
std::optional<juce::MemoryBlock> answer (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void writeUpdateCache (const juce::String& text)
{
    writeFile (juce::File (juce::String (version::getVersionFilePath())), text);
}

// One row of the table. The deep text often carries the value that read looks for ahead of the
// nesting, so a reader that kept what it had parsed before giving up would be caught.
struct Reader
{
    const char* label;
    juce::String deep;
    juce::String valid;
    // Puts the text where the reader looks, runs the reader, and tells whether it used the text.
    std::function<bool (const juce::String&)> read;
};
} // namespace

// Every document the program reads, fed a deeply nested one and a valid one: the deep one is
// treated as unreadable (skipped, defaults, or the state left as it was), the valid one is used.
TEST (DeepDocuments, EveryReaderRefusesADeepDocumentAndReadsAValidOne)
{
    installThemeSystem();
    ZYOAudioProcessor processor;
    const auto presets = PresetPaths::presetsRootFolder();

    juce::MemoryBlock validState;
    // The state is saved at a recognisable 1234 Hz, which the host state row looks for after
    // restoring it.
    setLadderFrequency (processor, 1234.0f);
    processor.getStateInformation (validState);
    // Undoes the wrapping: skips the 8 bytes of marker and count, and leaves out the final zero as
    // well, hence 9 bytes less in length.
    const auto validStateText = juce::String::fromUTF8 (static_cast<const char*> (validState.getData()) + 8,
                                                        (int) validState.getSize() - 9);

    const Reader readers[] = {
        { "theme file", deepXml ("<Theme name=\"Deep\">", "</Theme>"), "<Theme name=\"Deep\"/>",
          [] (const juce::String& text)
          {
              zyo::test::ThemeFolder::folder().createDirectory();
              zyo::test::ThemeFolder::write ("deep.xml", text);
              auto& registry = ThemeManager::getInstance();
              registry.loadThemes();
              // Holds for both texts: loading a theme file adds to the registry at most and does
              // not switch the current theme.
              EXPECT_EQ (registry.currentTheme.name, "Dracula");
              return registry.themes.count ("Deep") == 1;
          } },
        { "preset", deepXml ("<PARAMETERS presetName=\"Deep\">", "</PARAMETERS>"), embeddedPreset(),
          [presets] (const juce::String& text)
          { return PresetItemReader::readPresetItem (writeFile (presets.getChildFile ("User/Deep.noodle"), text)) != nullptr; } },
        { "bank side file", deepXml ("<BankInfo><DisplayName>Deep</DisplayName>", "</BankInfo>"),
          "<BankInfo><DisplayName>Deep</DisplayName></BankInfo>",
          [presets] (const juce::String& text)
          {
              writeFile (presets.getChildFile ("Bank/.bankinfo.bowl"), text);
              return readBankInfo (presets.getChildFile ("Bank")).displayName == "Deep";
          } },
        { "metadata side file", deepXml ("<Metadata><Authors><Author name=\"Ann\" color=\"FF8800\"/></Authors>", "</Metadata>"),
          "<Metadata><Authors><Author name=\"Ann\" color=\"FF8800\"/></Authors></Metadata>",
          [presets] (const juce::String& text)
          { return readMetadataFile (writeFile (presets.getChildFile (".metadata.miso"), text)).authors.count ("Ann") == 1; } },
        { "settings file", deepXml ("<Config><MPE_Mode value=\"1\"/>", "</Config>"), "<Config><MPE_Mode value=\"1\"/></Config>",
          [] (const juce::String& text)
          {
              writeFile (ZYOPaths::configFile(), text);
              // A new object is built for each text, so the setting comes from the file just
              // written; with the deep text it has to stay at its default, off.
              return ConfigFile().mpeMode.load();
          } },
        { "filter bank", deepJson ("{\"bankName\": \"Deep\", \"modes\": "),
          "{\"bankName\": \"Deep\", \"modes\": [{\"name\": \"Deep\", \"coeffs\": [0, 0, 1, 0, 0]}]}",
          [] (const juce::String& text)
          {
              // A folder of its own keeps other banks out of the table, so a size of 1 can only
              // mean this file's single mode was loaded.
              const auto folder = ZYOPaths::rootFolder().getChildFile ("DeepBanks");
              writeFile (folder.getChildFile ("deep.json"), text);
              juce::Array<XpanderFilterMode> table;
              FilterBankLoader::load (folder, table, [] (const juce::String&) {});
              return table.size() == 1;
          } },
        { "host state", deepXml ("<PARAMETERS>", "</PARAMETERS>"), validStateText,
          [&processor] (const juce::String& text)
          {
              // Moves the parameter away from 1234 Hz first, so finding that value again proves
              // the state was applied.
              setLadderFrequency (processor, 500.0f);
              const auto state = wrappedState (text);
              processor.setStateInformation (state.getData(), (int) state.getSize());
              const auto restored = [&processor] { return std::abs (ladderFrequency (processor) - 1234.0f) < 0.5f; };
              // The restored value may arrive through the message loop, so messages are pumped
              // until it shows. For the deep text the condition should not come true, and the row
              // waits out the full 1000 ms.
              return zyo::test::pumpMessagesUntil (restored, 1000);
          } },
        { "update answer", deepJson ("{\"latest_version\": \"9.0\", \"download_url\": \"https://a.invalid/z\", \"x\": "),
          "{\"latest_version\": \"9.0\", \"download_url\": \"https://a.invalid/z\"}",
          [] (const juce::String& text)
          {
              // Without the old cache file, a version 9.0 read back below can only come from this
              // answer.
              juce::File (juce::String (version::getVersionFilePath())).deleteFile();
              // The function passed in takes the place of the network request and returns the text
              // whatever address it is asked for.
              version::checkForUpdates ("stable", "windows", [text] (const juce::URL&, const juce::String&) { return answer (text); });
              return version::readCachedVersionInfo().latest_version == "9.0";
          } },
        { "update cache",
          deepJson ("{\"server_response\": {\"latest_version\": \"9.0\", \"download_url\": \"https://a.invalid/z\"}, \"x\": "),
          "{\"server_response\": {\"latest_version\": \"9.0\", \"download_url\": \"https://a.invalid/z\"}, "
          "\"last_check_timestamp\": \"" + juce::Time::getCurrentTime().toISO8601 (true) + "\"}",
          [] (const juce::String& text)
          {
              writeUpdateCache (text);
              const auto cached = version::readCachedVersionInfo().latest_version == "9.0";
              // The valid cache carries the current time as its last check, so no new check is
              // due; an unreadable cache must count as no check at all.
              EXPECT_EQ (version::isUpdateCheckDue(), ! cached);
              return cached;
          } },
    };

    for (const auto& reader : readers)
    {
        SCOPED_TRACE (reader.label);
        // The deep text goes first and the valid one replaces it. The second result also shows
        // that the refusal was not caused by a wrong location, and that the reader still works
        // after it.
        EXPECT_FALSE (reader.read (reader.deep));
        EXPECT_TRUE (reader.read (reader.valid));
    }

    // The theme registry is shared by the whole process, so the file is removed and the themes are
    // loaded again, or "Deep" would still be listed for later tests.
    zyo::test::ThemeFolder::folder().deleteRecursively();
    ThemeManager::getInstance().loadThemes();
}
