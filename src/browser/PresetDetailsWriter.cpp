/*
 * Updates a preset's name, description and genre in two places: the XML file on disk and the
 * parameter state in memory. The two methods are independent; neither calls the other.
 */
#include "browser/PresetDetailsWriter.h"

#include "presets/PresetFileIO.h"
#include "presets/PresetPaths.h"

namespace zyo
{
juce::Result PresetDetailsWriter::write (const juce::String& path, const PresetDetails& details)
{
    // A relative path becomes an empty File, which is then put to the usability check instead of
    // being resolved against a working directory.
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    if (! PresetPaths::isUsablePresetFile (file))
        return juce::Result::fail ("the preset file is missing or lies outside the presets folder");

    auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);

    if (xml == nullptr)
        return juce::Result::fail ("the preset file does not read as XML");

    xml->setAttribute ("presetName", details.name);
    xml->setAttribute ("Description", details.description);
    xml->setAttribute ("Genre", details.genre);

    return PresetFileIO::writeXmlFile (*xml, file);
}

void PresetDetailsWriter::applyToLoadedPreset (PresetManager& manager, const PresetDetails& details)
{
    const std::pair<juce::Identifier, juce::String> properties[] { { "presetName", details.name },
                                                                   { "Description", details.description },
                                                                   { "Genre", details.genre } };

    for (const auto& [property, value] : properties)
    {
        // The null undo manager keeps the edit out of any undo history.
        manager.apvts.state.setProperty (property, value, nullptr);

        // An invalid tree cannot hold properties, so an unset baseline is skipped.
        if (manager.loadedPresetState.isValid())
            manager.loadedPresetState.setProperty (property, value, nullptr);
    }
}
} // namespace zyo
