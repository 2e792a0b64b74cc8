#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

#include "presets/BankInfo.h"
#include "presets/MetadataColourMaps.h"

namespace zyo
{
// The scanned preset library: the bank records, the index of every preset file of the
// shown banks ("PRESETS_DATA"), the browser's column list ("HEADERS") and the author and
// genre colours of the metadata side files. The index and the banks are guarded by the
// library lock, which the host program list shares.
class PresetLibrary
{
public:
    PresetLibrary() = default;

    // Appends to the index and the headers (callers empty them first for a fresh scan),
    // rebuilds the banks and the colours and writes the index file.
    void rescanPresets();
    // Empties the index and the headers, then scans.
    void rescanLibrary();

    std::vector<BankInfo> getVisibleBanks() const;
    MetadataColourMaps getMetadataColours() const { return { authorColours, genreColours }; }

    // The index entry whose "Path" is path, or null.
    juce::XmlElement* findIndexEntry (const juce::String& path) const;
    // Reads the preset file at path into its entry (appended when new); null when unreadable.
    juce::XmlElement* updateIndexEntry (const juce::String& path);
    // Removes the entry of an unprotected preset; false when there is none or it is protected.
    bool removeIndexEntry (const juce::String& path);

    juce::CriticalSection& getLock() const noexcept { return lock; }

    std::map<juce::String, BankInfo> banks;
    std::map<juce::String, juce::String> authorColours;
    std::map<juce::String, juce::String> genreColours;
    juce::XmlElement presetsData { "PRESETS_DATA" };
    juce::XmlElement headers { "HEADERS" };

private:
    mutable juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetLibrary)
};
} // namespace zyo
