#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// The built-in default preset as a file of the Factory bank. There is no installer to put
// the factory bank in place, so the program writes this one file itself before the first
// library scan: a fresh library then lists the preset that every instance starts with.
class DefaultPresetFile
{
public:
    enum class Outcome
    {
        written,
        alreadyThere, // a file, a folder or a link stands at the name: left as it is
        failed        // logged; the program goes on without the file
    };

    // The Factory folder's "DevadNeutral.noodle".
    static juce::File location();

    // Writes the preset text, byte for byte, to location() when nothing stands there yet.
    // An existing entry is never replaced, not even by a second process racing this one:
    // the text goes to a temporary file that is then linked into place.
    static Outcome installIfMissing (const void* text, size_t numBytes);

private:
    DefaultPresetFile() = delete;
};
} // namespace zyo
