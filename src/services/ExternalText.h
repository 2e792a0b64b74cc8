#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace zyo
{
// The one way text that arrives as bytes from outside (files, network answers, the host's
// state, names the file system reports, strings from system libraries) becomes a juce::String.
// The framework takes UTF-8 on trust: bytes that are not UTF-8, or an overlong form whose
// character is shorter than its bytes, make it size a copy wrongly and run past the end of a
// buffer. Here the bytes are checked first:
// - the text ends at its first zero byte, and never runs past numBytes (no terminator needed);
// - UTF-8 (a leading byte-order mark dropped) is kept as it is;
// - UTF-16 with a byte-order mark is decoded, as the framework's file reading always did;
// - anything else is read as Windows-1252, one character per byte, so no byte is lost.
class ExternalText
{
public:
    ExternalText() = delete;

    static juce::String fromBytes (const void* data, std::size_t numBytes);
    static juce::String fromBytes (const juce::MemoryBlock& bytes);
    static juce::String fromBytes (const std::string& bytes);

    // True when the bytes are UTF-8 the framework reads without running past them: well-formed
    // sequences in their shortest form, no zero byte. Encoded surrogates (which the framework's
    // own writers produce from JSON escapes) are accepted: they cannot mislead it.
    static bool isSafeUtf8 (const void* data, std::size_t numBytes);
};
} // namespace zyo
