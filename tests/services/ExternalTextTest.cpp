/*
 * Checks that bytes from outside become text the framework can copy and walk: well-formed UTF-8 is
 * kept, UTF-16 with a mark is decoded, and other bytes are read one at a time as Windows-1252. One
 * table fixes the text expected for given bytes and a second fixes what isSafeUtf8 accepts. The
 * random test joins the two by passing the converter's output back through that check.
 */
#include <gtest/gtest.h>

#include "services/ExternalText.h"

#include <cstring>
#include <vector>

using namespace zyo;

namespace
{
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// The copy the framework makes when a string goes through a raw pointer (what overflowed).
juce::String copiedThroughRawPointer (const juce::String& text) { return juce::String (juce::CharPointer_UTF8 (text.toRawUTF8())); }

// Exactly the given bytes on the heap, nothing after them: a read past the end shows in the
// sanitizer build.
juce::String fromExactBytes (const std::string& bytes)
{
    // A std::string keeps a zero behind its bytes, which could hide an overrun; the block's copy
    // leaves that zero out.
    juce::MemoryBlock block (bytes.data(), bytes.size());
    return ExternalText::fromBytes (block);
}
} // namespace

TEST (ExternalText, KeepsUtf8AndReadsAnythingElseByteForByte)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        juce::String expected;
    };

    // Malformed sequences are read byte by byte: "ab\xe6\x9d" lacks its third byte, so E6 becomes
    // U+00E6 and 9D becomes U+009D. Entries with zero bytes inside give their length, since a bare
    // literal would end at the first zero.
    const Case cases[] = {
        { "ASCII", "plain text", "plain text" },
        { "UTF-8", "caf\xc3\xa9 \xe6\x9d\xb1 \xf0\x9f\x8e\xb9", utf8 ("caf\xc3\xa9 \xe6\x9d\xb1 \xf0\x9f\x8e\xb9") },
        { "UTF-8 after a byte-order mark", "\xef\xbb\xbf" "caf\xc3\xa9", utf8 ("caf\xc3\xa9") },
        { "an encoded surrogate, as the framework writes one", "a\xed\xa0\xbd" "b", utf8 ("a\xed\xa0\xbd" "b") },
        { "Latin-1", "caf\xe9", utf8 ("caf\xc3\xa9") },
        { "Windows-1252", "\x93quoted\x94 \x80", utf8 ("\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac") },
        { "a lead byte at the end", "ab\xe6\x9d", utf8 ("ab\xc3\xa6\xc2\x9d") },
        { "a lone continuation byte", "a\x80" "b", utf8 ("a\xe2\x82\xac" "b") },
        { "an overlong zero", "a\xc0\x80" "b", utf8 ("a\xc3\x80\xe2\x82\xac" "b") },
        { "an overlong slash", "\xe0\x80\xaf", utf8 ("\xc3\xa0\xe2\x82\xac\xc2\xaf") },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", utf8 ("\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac") },
        { "a five-byte form", "\xf8\x88\x80\x80\x80", utf8 ("\xc3\xb8\xcb\x86\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac") },
        { "the text ends at a zero byte", std::string ("ab\0\xff\xfe", 5), "ab" },
        { "UTF-16 with its mark", std::string ("\xff\xfe" "a\0\xe9\0", 6), utf8 ("a\xc3\xa9") },
        { "UTF-16 big-endian", std::string ("\xfe\xff\0a\0\xe9", 6), utf8 ("a\xc3\xa9") },
        { "nothing", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto text = fromExactBytes (c.bytes);
        EXPECT_EQ (text, c.expected);
        EXPECT_EQ (copiedThroughRawPointer (text), text);
        EXPECT_EQ (ExternalText::fromBytes (c.bytes), text);
    }

    // A null pointer gives an empty string even when the size claims ten bytes.
    EXPECT_EQ (ExternalText::fromBytes (nullptr, 10), juce::String());
}

TEST (ExternalText, SafeUtf8IsWellFormedAndShortest)
{
    // The pairs sit on both sides of each length's boundary: C2 80 is U+0080, the first to need
    // two bytes, while C1 BF would spell U+007F in two and is refused. A surrogate (ED A0 80)
    // passes, though strict UTF-8 excludes it.
    const std::pair<std::string, bool> cases[] = {
        { "abc", true }, { "\xc2\x80", true }, { "\xdf\xbf", true }, { "\xe0\xa0\x80", true }, { "\xef\xbf\xbf", true },
        { "\xf0\x90\x80\x80", true }, { "\xf4\x8f\xbf\xbf", true }, { "\xed\xa0\x80", true },
        { "\xc0\x80", false }, { "\xc1\xbf", false }, { "\xe0\x9f\xbf", false }, { "\xf0\x8f\xbf\xbf", false },
        { "\xf4\x90\x80\x80", false }, { "\xf5\x80\x80\x80", false }, { "\xff", false }, { "\x80", false },
        { "\xc3", false }, { "\xe6\x9d", false }, { "\xf0\x9f\x8e", false }, { "\xe6\x41\x9d", false },
        { std::string ("a\0b", 3), false },
    };

    for (const auto& [bytes, safe] : cases)
        EXPECT_EQ (ExternalText::isSafeUtf8 (bytes.data(), bytes.size()), safe) << juce::String::toHexString (bytes.data(), (int) bytes.size());
}

// Whatever the bytes, the text is one the framework copies and walks within its buffer.
TEST (ExternalText, RandomBytesMakeTextTheFrameworkCopiesSafely)
{
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    juce::Random random (99);
    for (int i = 0; i < 3000; ++i)
    {
        std::string bytes ((size_t) random.nextInt (64), '\0');
        // Three bytes in four come out at 0x80 or above, which makes broken sequences common.
        for (auto& byte : bytes)
            byte = (char) (random.nextBool() ? 0x80 + random.nextInt (128) : random.nextInt (256));

        const auto text = fromExactBytes (bytes);
        const auto raw = text.toRawUTF8();
        ASSERT_TRUE (ExternalText::isSafeUtf8 (raw, std::strlen (raw)) || std::strlen (raw) == 0);
        ASSERT_EQ (copiedThroughRawPointer (text), text);
        // No input byte may yield more than one character.
        ASSERT_LE (text.length(), (int) bytes.size());
    }
}
