/*
 * Raw bytes become a juce::String through one of three decodings, tried in a fixed order. The
 * UTF-16 mark is tested first, because the zero bytes common in such text would otherwise be taken
 * for its end. Any other input is cut at its first zero and loses a UTF-8 mark; one walk over the
 * rest then decides between UTF-8 and Windows-1252 for the whole text. No state is kept between
 * calls.
 */
#include "services/ExternalText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zyo
{
namespace
{
bool isContinuation (unsigned char byte) { return (byte & 0xc0) == 0x80; }

bool hasUtf16Mark (const unsigned char* bytes, std::size_t numBytes)
{
    return numBytes >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe));
}

bool hasUtf8Mark (const unsigned char* bytes, std::size_t numBytes)
{
    return numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf;
}

// The five bytes Windows-1252 leaves undefined (the framework's table makes them all U+0007) keep
// their own values, as Latin-1 reads them: every byte stays told apart.
juce::juce_wchar fromWindows1252 (unsigned char byte)
{
    const auto c = juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (byte);
    // The test on byte lets a real 0x07 through as itself: 0x81 comes back from the table as 0x07
    // and becomes U+0081, while 0x80 stays the euro sign.
    return byte >= 0x80 && c == 0x07 ? (juce::juce_wchar) byte : c;
}

juce::String fromWindows1252 (const unsigned char* bytes, std::size_t numBytes)
{
    std::vector<juce::juce_wchar> characters;
    characters.reserve (numBytes + 1);

    for (std::size_t i = 0; i < numBytes; ++i)
        characters.push_back (fromWindows1252 (bytes[i]));

    // The pointer handed to String carries no length, so this zero is what ends the text.
    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}
} // namespace

bool ExternalText::isSafeUtf8 (const void* data, std::size_t numBytes)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    for (std::size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Lead bytes C0, C1 and F5..FF only ever start an overlong form or a value beyond
        // U+10FFFF; a continuation byte cannot start a character.
        std::size_t length = 0;
        // Only the second byte's range depends on the lead. E0 80 would start an overlong form, so
        // E0 needs A0 or more; F4 90 would be U+110000, so F4 stops at 8F.
        unsigned char secondLowest = 0x80, secondHighest = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
        {
            length = 2;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            secondLowest = lead == 0xe0 ? 0xa0 : 0x80;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            secondLowest = lead == 0xf0 ? 0x90 : 0x80;
            secondHighest = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
        {
            return false;
        }

        // The length is compared first, so bytes[i + 1] is read only when the whole sequence fits:
        // E2 82 at the end leaves 2 bytes of 3 and is refused.
        if (numBytes - i < length || bytes[i + 1] < secondLowest || bytes[i + 1] > secondHighest)
            return false;

        for (std::size_t k = 2; k < length; ++k)
            if (! isContinuation (bytes[i + k]))
                return false;

        i += length;
    }

    return true;
}

juce::String ExternalText::fromBytes (const void* data, std::size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    // The framework takes sizes as int; longer input is cut here, before the casts below.
    numBytes = std::min (numBytes, (std::size_t) std::numeric_limits<int>::max());

    // The framework decodes UTF-16 itself, unit by unit, within the size it is given.
    if (hasUtf16Mark (bytes, numBytes))
        return juce::String::createStringFromData (bytes, (int) numBytes);

    if (const auto* zero = static_cast<const unsigned char*> (std::memchr (bytes, 0, numBytes)))
        numBytes = (std::size_t) (zero - bytes);

    if (hasUtf8Mark (bytes, numBytes))
    {
        bytes += 3;
        numBytes -= 3;
    }

    if (numBytes == 0)
        return {};

    if (isSafeUtf8 (bytes, numBytes))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) numBytes);

    // A single bad byte brings the whole text here, so a valid C3 A9 elsewhere in it reads as two
    // characters.
    return fromWindows1252 (bytes, numBytes);
}

juce::String ExternalText::fromBytes (const juce::MemoryBlock& bytes)
{
    return fromBytes (bytes.getData(), bytes.getSize());
}

juce::String ExternalText::fromBytes (const std::string& bytes)
{
    return fromBytes (bytes.data(), bytes.size());
}
} // namespace zyo
