#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace zyo
{
// What one look into the themes folder found: for each theme name, its parents as listed,
// its parsed document and the file that declared it.
struct DiscoveredThemes
{
    std::map<juce::String, juce::StringArray> parents;
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> documents;
    std::map<juce::String, juce::String> files;
};

// Reads and parses every "*.xml" file directly in folder, in sorted order, so that of two files
// declaring one name the later one wins on every system. Files that are not regular, too large,
// unparsable, too deeply nested, not rooted in "Theme" or without a name are skipped.
// Touches nothing shared: any thread may call it.
DiscoveredThemes discoverThemes (const juce::File& folder);

} // namespace zyo
