#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace zyo
{
// Reading and writing the library's XML files. Files are read as text with a
// size cap and parsed from that text, so nothing inside a file can make the
// parser open other files; files are written next to their target first and
// then moved into place, so a crash mid-write leaves the old file intact.
class PresetFileIO
{
public:
    static constexpr juce::int64 maxPresetFileBytes = 4 * 1024 * 1024;
    static constexpr juce::int64 maxSideFileBytes = 256 * 1024;

    // The whole file as text, or nothing when it is missing, not a regular file,
    // unreadable or larger than the cap.
    static std::optional<juce::String> readTextCapped (const juce::File& file, juce::int64 maxBytes);

    // The parsed document element of a text. Documents with a DOCTYPE are
    // refused: none of the library's formats uses one, and entity expansion is
    // the parser's weak spot.
    static std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    static std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes);

    // Writes the element in the framework's default text form (UTF-8 declaration,
    // CR LF, two-space indent, attributes wrapped after 60 characters) through a
    // temporary file in the same folder. The result says why a write failed.
    static juce::Result writeXmlFile (const juce::XmlElement& element, const juce::File& target);

private:
    PresetFileIO() = delete;
};
} // namespace zyo
