#include "themes/ThemeDiscovery.h"

#include "services/DocumentParser.h"
#include "services/FolderListing.h"
#include "services/TextFileReader.h"

namespace zyo
{
namespace
{
// Theme files are outside input: a cap keeps a stray huge file from exhausting memory.
constexpr juce::int64 kMaxThemeFileBytes = 1024 * 1024;

// The document of a theme file, or null when it is not a regular file within the cap, declares a
// document type (no DTD or entity is ever expanded), nests too deeply or does not parse.
std::unique_ptr<juce::XmlElement> readThemeDocument (const juce::File& file)
{
    juce::String text;
    if (! TextFileReader::read (file, kMaxThemeFileBytes, text))
        return {};

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return {};

    return DocumentParser::parseXml (text);
}
} // namespace

DiscoveredThemes discoverThemes (const juce::File& folder)
{
    DiscoveredThemes found;

    if (! folder.isDirectory())
        return found;

    auto files = FolderListing::findChildFiles (folder, juce::File::findFiles, false, "*");
    files.sort();

    for (const auto& file : files)
    {
        if (! file.hasFileExtension (".xml"))
            continue;

        auto document = readThemeDocument (file);
        if (document == nullptr || ! document->getTagName().equalsIgnoreCase ("Theme"))
            continue;

        const auto name = document->getStringAttribute ("name");
        if (name.isEmpty())
            continue;

        juce::StringArray parents;
        parents.addTokens (document->getStringAttribute ("inheritsFrom"), ",", {});
        parents.trim();
        parents.removeEmptyStrings();

        found.parents[name] = parents;
        found.documents[name] = std::move (document);
        found.files[name] = file.getFullPathName();
    }

    return found;
}

} // namespace zyo
