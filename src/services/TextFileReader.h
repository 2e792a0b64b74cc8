#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Reads a whole file as text, refusing anything larger than a cap, so that a
// stray huge file cannot exhaust memory. Parsers work on the returned text.
// Only regular files are read: a named pipe, a device or a link to one is
// refused before it is opened, and opening never waits for a writer.
class TextFileReader
{
public:
    TextFileReader() = delete;

    // False when the path is not a readable regular file (named pipes and
    // devices are refused without blocking) or is larger than maxBytes.
    static bool read (const juce::File& file, juce::int64 maxBytes, juce::String& text);
};
} // namespace zyo
