#include "presets/PresetFileIO.h"

#include "services/DocumentParser.h"
#include "services/TextFileReader.h"

namespace zyo
{
std::optional<juce::String> PresetFileIO::readTextCapped (const juce::File& file, juce::int64 maxBytes)
{
    // Regular files only, opened without waiting: a named pipe in the library must not hang a scan.
    juce::String text;
    if (file == juce::File() || ! TextFileReader::read (file, maxBytes, text))
        return std::nullopt;

    return text;
}

std::unique_ptr<juce::XmlElement> PresetFileIO::parseXmlText (const juce::String& text)
{
    if (text.isEmpty() || text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return nullptr;

    return DocumentParser::parseXml (text);
}

std::unique_ptr<juce::XmlElement> PresetFileIO::readXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    if (auto text = readTextCapped (file, maxBytes))
        return parseXmlText (*text);

    return nullptr;
}

juce::Result PresetFileIO::writeXmlFile (const juce::XmlElement& element, const juce::File& target)
{
    if (target == juce::File())
        return juce::Result::fail ("no target file");

    if (target.isDirectory())
        return juce::Result::fail ("a folder stands at " + target.getFullPathName());

    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
        return juce::Result::fail ("the folder " + folder.getFullPathName() + " does not exist");

    // The temporary name does not end in the target's extension, so a write cut
    // short by a crash never shows up as a preset in the next scan.
    const auto temporaryName = "." + target.getFileName() + "."
                             + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp";
    juce::TemporaryFile temporary (target, target.getSiblingFile (temporaryName));

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return juce::Result::fail ("cannot create a temporary file in " + folder.getFullPathName() + ": "
                                       + out.getStatus().getErrorMessage());

        element.writeTo (out, juce::XmlElement::TextFormat());
        out.flush();

        if (out.getStatus().failed())
            return juce::Result::fail ("writing " + temporary.getFile().getFullPathName() + " failed: "
                                       + out.getStatus().getErrorMessage());
    }

    if (! temporary.getFile().replaceFileIn (target))
        return juce::Result::fail ("cannot replace " + target.getFullPathName());

    return juce::Result::ok();
}
} // namespace zyo
