#pragma once

#include <juce_core/juce_core.h>

#include "presets/PresetManager.h"

namespace zyo
{
// The three details of a preset that the browser edits.
struct PresetDetails
{
    juce::String name;
    juce::String genre;
    juce::String description;
};

// Writes edited details back into a preset file and the loaded preset.
class PresetDetailsWriter
{
public:
    // Sets the root attributes "presetName", "Genre" and "Description" of the
    // preset file at path and nothing else, keeping the file's layout (XML
    // header, CR LF, wrapped attributes). Only a regular preset file inside the
    // library is written; the result says why a write did not happen.
    static juce::Result write (const juce::String& path, const PresetDetails& details);

    // The loaded preset takes the details on the live parameter state and on its
    // baseline alike, so the edit does not count as a change of the sound.
    static void applyToLoadedPreset (PresetManager& manager, const PresetDetails& details);

private:
    PresetDetailsWriter() = delete;
};
} // namespace zyo
