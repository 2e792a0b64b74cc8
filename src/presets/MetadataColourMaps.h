#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace zyo
{
// Author and genre colours from the ".metadata.miso" side files: name to colour
// text, kept as the file gives it.
struct MetadataColourMaps
{
    std::map<juce::String, juce::String> authors;
    std::map<juce::String, juce::String> genres;

    // Copies every pair in; a name already present takes the new colour.
    void mergeFrom (const MetadataColourMaps& other);
};

MetadataColourMaps readMetadataFile (const juce::File& file);
} // namespace zyo
