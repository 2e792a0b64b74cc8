#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Reads JSON into the same juce::var as the framework's JSON::parse gives for every document that
// parser reads soundly (ints, int64s and doubles typed as it types them, strings with their
// escapes, objects with their property order, arrays), but without recursion and with a limit on
// nesting. The framework's parser recurses once per bracket, so a deep document overflows the
// stack; and it takes the character after a minus sign as a digit without looking at it, so a
// guard counting brackets in front of it cannot know what it reads. Where that parser reads on
// after such a misstep, this reader refuses: a minus sign must be followed (blanks allowed) by a
// digit. Everything else it accepts and refuses as the framework does, trailing commas and text
// after the document included. Any text is read safely, UTF-8 or not: a character is stepped
// over as the framework's reader steps over it, never past a byte that does not continue it.
class JsonReader
{
public:
    JsonReader() = delete;

    // The object or array the text starts with (blanks first allowed); void when the text is
    // blank, does not parse, nests more than maxLevels arrays and objects in one another, or
    // holds more than maxNames distinct property names. Every name read becomes a
    // juce::Identifier, kept in the framework's process-wide pool; the names are counted first,
    // so a refused document adds none of them there.
    static juce::var parse (const juce::String& text, int maxLevels, int maxNames);
};
} // namespace zyo
