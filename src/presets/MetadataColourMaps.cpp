/*
 * Reads author and genre colours from an XML side file into two name-to-colour maps, which callers
 * can combine with mergeFrom. A file that is absent, unreadable or has another root tag gives
 * empty maps, and merging those changes nothing.
 */
#include "presets/MetadataColourMaps.h"

#include "presets/PresetFileIO.h"

namespace zyo
{
void MetadataColourMaps::mergeFrom (const MetadataColourMaps& other)
{
    for (const auto& [name, colour] : other.authors)
        authors[name] = colour;

    for (const auto& [name, colour] : other.genres)
        genres[name] = colour;
}

namespace
{
// Tags of this file match without regard to case (the framework's tag test);
// attribute names match exactly.
bool tagIs (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

void readColourList (const juce::XmlElement& root, const char* listTag, const char* entryTag,
                     std::map<juce::String, juce::String>& into)
{
    const juce::XmlElement* list = nullptr;

    for (auto* child : root.getChildIterator())
    {
        if (tagIs (*child, listTag))
        {
            // Only the first list with this tag is read; entries in a second one are ignored.
            list = child;
            break;
        }
    }

    if (list == nullptr)
        return;

    for (auto* entry : list->getChildIterator())
    {
        if (! tagIs (*entry, entryTag))
            continue;

        const auto name = entry->getStringAttribute ("name");
        const auto colour = entry->getStringAttribute ("color");

        // An entry lacking a name or colour is skipped, so it cannot blank an earlier colour. When
        // a name repeats, the last complete entry wins.
        if (name.isNotEmpty() && colour.isNotEmpty())
            into[name] = colour;
    }
}
} // namespace

MetadataColourMaps readMetadataFile (const juce::File& file)
{
    MetadataColourMaps maps;

    if (file == juce::File() || ! file.existsAsFile())
        return maps;

    const auto root = PresetFileIO::readXmlFile (file, PresetFileIO::maxSideFileBytes);

    if (root == nullptr || ! tagIs (*root, "Metadata"))
        return maps;

    readColourList (*root, "Authors", "Author", maps.authors);
    readColourList (*root, "Genres", "Genre", maps.genres);
    return maps;
}
} // namespace zyo
