#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zyo
{
// Brings a parameter tree written by an older version up to the current one.
class PresetUpgrade
{
public:
    static const juce::String currentVersion;   // "1.2.6.4"

    // -1, 0 or 1: a older than, equal to or newer than b, field by field as integers.
    static int compareVersions (const juce::String& a, const juce::String& b);

    // Sets the value of the first child whose "id" is the ID, or appends a new PARAM.
    static void addDefaultParam (juce::ValueTree& tree, const juce::var& parameterId, const juce::var& value);

    // The parameters that arrived with version 1.2.0.0.
    static void upgradeOldPreset (juce::ValueTree& tree);

    // Stamps a version, strips modulation children, runs every step the tree's
    // version predates and sets the current version. True when anything changed.
    static bool applyPresetParameters (juce::ValueTree& tree);

private:
    PresetUpgrade() = delete;
};
} // namespace zyo
