#include <gtest/gtest.h>

#include "services/DocumentParser.h"
#include "services/JsonReader.h"
#include "services/JsonTestSupport.h"
#include "support/CraftedDocuments.h"

#include <cstring>
#include <limits>
#include <string>

using namespace zyo;
using zyo::test::sameVar;

namespace
{
juce::String describe (const juce::var& value) { return value.isVoid() ? juce::String ("(refused)") : juce::JSON::toString (value, true); }
} // namespace

// What the framework's reader reads soundly, this reader reads to the same value, kind for kind:
// documents its writer makes, and the hand-made forms it lets pass.
TEST (JsonReader, ReadsWhatTheFrameworkReadsToTheSameValue)
{
    const char* const documents[] = {
        "{}", "[]", "  \r\n\t[ ]", "{ }",
        "[1234, -1234, 2147483647, 2147483648, -2147483648, -2147483647, 12345678901234, -12345678901234]",
        "[9223372036854775807, -9223372036854775807]",
        "[0, -0, 007, 1.5, -1.5, 1.123e3, -1.123e3, 1E2, 1e-2, 1.e5, 1., 0.1e+2, 1e400, -1e400, 1e-400, 0e999, 1e000000001,"
        " 1234567890123456789.5, 1.23456789012345678901234567890, 123456789e-999999999]",
        "[true, false, null, \"\", '']",
        "[\"esc \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\a \\' \\x \\u0041 \\u00e9 \\u6771 \\uD83C\\uDFB9\", 'single \" quoted']",
        "[\"raw\tcontrol\x01 and caf\xc3\xa9 \xe6\x9d\xb1 \xf0\x9f\x8e\xb9\"]",
        "{\"b\": 1, \"a\": 2, \"b\": 3, \"c\": {\"d\": [{}, []]}}",
        "{\"bankName\": \"B\", \"modes\": [{\"name\": \"a]]}}\", \"coeffs\": [0.0, -1.0, 2.0, -1.0, 0.0], \"kTrim\": 0.8}]}",
        "[1, 2, ]", "{\"a\": 1, }", "[[], [], ]",
        "[1] and text after the document", "{\"a\": 1} {\"b\": 2}", "[1]]]]", "{}}",
        "[- 5, -\t\n7, -   0.25]",
        "[1 , 2\n,\n3\t]", "{ \"a\" : 1 , \"b\" :2}",
    };

    for (const auto* text : documents)
    {
        const auto document = juce::String::fromUTF8 (text);
        const auto ours = DocumentParser::parseJson (document);
        const auto theirs = juce::JSON::parse (document);
        EXPECT_FALSE (ours.isVoid()) << text;
        EXPECT_TRUE (sameVar (ours, theirs)) << text << "\nours:   " << describe (ours) << "\ntheirs: " << describe (theirs);
    }

    // The kinds the framework gives numbers, one by one.
    const auto numbers = DocumentParser::parseJson ("[2147483647, 2147483648, -2147483648, 1.0, 1e2]");
    EXPECT_TRUE (numbers[0].isInt());
    EXPECT_TRUE (numbers[1].isInt64());
    EXPECT_TRUE (numbers[2].isInt64());
    EXPECT_TRUE (numbers[3].isDouble());
    EXPECT_TRUE (numbers[4].isDouble());

    // Where the framework's reading overflows an integer (undefined, so not compared): integers
    // beyond the int64 range wrap as that reading does in practice, and an exponent of ten digits
    // or more reads as what it means.
    const auto beyond = DocumentParser::parseJson ("[18446744073709551615, 1e9999999999, -1e+9999999999, 5e-9999999999, 0e12345678901]");
    ASSERT_EQ (beyond.size(), 5);
    EXPECT_TRUE (beyond[0].isInt64());
    EXPECT_EQ ((juce::int64) beyond[0], -1);
    EXPECT_EQ ((double) beyond[1], std::numeric_limits<double>::infinity());
    EXPECT_EQ ((double) beyond[2], -std::numeric_limits<double>::infinity());
    EXPECT_EQ ((double) beyond[3], 0.0);
    EXPECT_EQ ((double) beyond[4], std::numeric_limits<double>::infinity());

    // Property order is the order of first appearance; a repeated name keeps its place.
    const auto object = DocumentParser::parseJson ("{\"b\": 1, \"a\": 2, \"b\": 3}");
    ASSERT_NE (object.getDynamicObject(), nullptr);
    const auto& properties = object.getDynamicObject()->getProperties();
    ASSERT_EQ (properties.size(), 2);
    EXPECT_EQ (properties.getName (0).toString(), "b");
    EXPECT_EQ ((int) properties.getValueAt (0), 3);

    juce::Random random (20240611);
    for (int i = 0; i < 2000; ++i)
    {
        const auto document = zyo::test::randomJsonDocument (random, 6);
        const auto ours = DocumentParser::parseJson (document);
        ASSERT_FALSE (ours.isVoid()) << document;
        ASSERT_TRUE (sameVar (ours, juce::JSON::parse (document))) << document;
    }
}

// What the framework's reader refuses, this reader refuses too (none of these nests deep).
TEST (JsonReader, RefusesWhatTheFrameworkRefuses)
{
    const char* const documents[] = {
        "", "   ", "1", "\"text\"", "true", "null", "x[]",
        "[", "{", "[1", "[1,", "{\"a\"", "{\"a\":", "{\"a\": 1", "[1 2]", "[,]", "[,1]", "{,}",
        "{a: 1}", "{'a': 1}", "{\"\": 1}", "{\"a\" 1}", "[\"unterminated]", "['unterminated]",
        "[\"bad \\u12G4\"]", "[\"cut \\u12", "[\"zero \\u0000\"]", "[\"cut \\", "[tru]", "[nul]", "[falsey]",
        "[1x]", "[1e]", "[1e+]", "[1.5.5]", "[0x10]", "[+1]", "[.5]", "{\"a\": 1]", "[1}",
    };

    for (const auto* text : documents)
    {
        EXPECT_TRUE (DocumentParser::parseJson (text).isVoid()) << text;
        EXPECT_TRUE (juce::JSON::parse (text).isVoid()) << text;
    }
}

// After a minus sign (and blanks) the framework's reader takes the next character as a digit
// unseen; where that character is not a digit, this reader refuses the document. "framework"
// shows what the framework's reader makes of the case (nullptr: it reads past the end of the
// text or recurses through the brackets after it: not run here).
TEST (JsonReader, MinusSigns)
{
    struct Case
    {
        const char* label;
        juce::String text;
        const char* expected;  // the value read, as a plain document, or nullptr: refused
        const char* framework; // the framework's reading, or nullptr when it must not run
    };

    const auto deep = juce::String::repeatedString ("[", zyo::test::kCraftedLevels);
    const Case cases[] = {
        { "a digit", "[-1]", "[-1]", "[-1]" },
        { "a blank, then a digit", "[- 1]", "[-1]", "[-1]" },
        { "line ends and tabs, then a digit", "[-\r\n\t7]", "[-7]", "[-7]" },
        { "zero", "[-0]", "[0]", "[0]" },
        { "a fraction", "[-0.5]", "[-0.5]", "[-0.5]" },
        { "an exponent", "[-1e3]", "[-1000.0]", "[-1000.0]" },
        { "the lowest int", "[-2147483647]", "[-2147483647]", "[-2147483647]" },
        { "beyond the ints", "[-2147483648]", "[-2147483648]", "[-2147483648]" },
        { "in an object", "{\"a\": -3}", "{\"a\": -3}", "{\"a\": -3}" },
        { "a closing bracket", "[-]]", nullptr, "[-45]" },
        { "a closing brace", "[-}]", nullptr, "[-77]" },
        { "a double quote", "[-\"]", nullptr, "[14]" },
        { "a single quote", "[-']", nullptr, "[9]" },
        { "a comma", "[-,1]", nullptr, "[39]" },
        { "a point", "[-.5]", nullptr, "[15]" },
        { "a second minus", "[--1]", nullptr, "[29]" },
        { "a letter", "[-a]", nullptr, "[-49]" },
        { "an exponent without digits", "[-e5]", nullptr, "[-535]" },
        { "a blank, then a bracket", "[- ]]", nullptr, "[-45]" },
        { "an opening bracket", "[-[]", nullptr, "[-43]" },
        { "the end of the text", "[-", nullptr, nullptr },
        { "blanks and the end of the text", "[- \n", nullptr, nullptr },
        { "a bracket ending the document before deep brackets", "[-], " + deep, nullptr, nullptr },
        { "a brace ending the document before deep brackets", "{\"a\": -}, \"b\": " + deep, nullptr, nullptr },
        { "a quote opening a string that hides deep brackets", "[-\", " + deep, nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto ours = DocumentParser::parseJson (c.text);

        if (c.expected == nullptr)
        {
            EXPECT_TRUE (ours.isVoid()) << describe (ours);
        }
        else
        {
            EXPECT_TRUE (sameVar (ours, juce::JSON::parse (c.expected))) << describe (ours);
        }

        if (c.framework != nullptr)
        {
            EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (c.text), true), c.framework);
        }
    }
}

// The filter banks made to crash every start: read without recursing, and refused.
TEST (JsonReader, RefusesTheCraftedBanksWithoutRecursing)
{
    for (const auto& crafted : zyo::test::minusSignCraftedBanks())
        EXPECT_TRUE (DocumentParser::parseJson (crafted.text).isVoid()) << crafted.label;
}

TEST (JsonReader, NestingLimitCountsArraysAndObjects)
{
    const auto nested = [] (int levels)
    { return juce::String::repeatedString ("{\"a\": [", levels) + juce::String::repeatedString ("]}", levels); };

    EXPECT_FALSE (JsonReader::parse (nested (3), 6, DocumentParser::maxNames).isVoid());
    EXPECT_TRUE (JsonReader::parse (nested (3), 5, DocumentParser::maxNames).isVoid());
    EXPECT_TRUE (JsonReader::parse ("[[1], [2], [[3]]]", 2, DocumentParser::maxNames).isVoid());
    EXPECT_FALSE (JsonReader::parse ("[[1], [2], [[3]]]", 3, DocumentParser::maxNames).isVoid());

    // Refused deep down, the part read so far is let go without recursing through it.
    EXPECT_TRUE (JsonReader::parse (juce::String::repeatedString ("[1, ", 100000), 1000000, DocumentParser::maxNames).isVoid());
}

namespace
{
// The bytes as they are, invalid UTF-8 included, in a string of the framework's (which copies
// them unchanged where each lone lead byte stands for a character of one byte).
juce::String rawText (const char* bytes) { return juce::String (juce::CharPointer_UTF8 (bytes)); }
} // namespace

// A lead byte promises continuation bytes; where they do not come, the framework's reader steps
// to the next byte that does not continue the character (the terminating zero included) and
// reads on from there. So does this one, and never steps past the end of the text.
TEST (JsonReader, StepsOverACharacterAsTheFrameworkDoes)
{
    const char* const documents[] = {
        "[\"\xe1" "a\"]",          // a truncated character in a string, then the closing quote
        "[\"\\\xe1" "a\"]",        // a truncated character after a backslash
        "[\"\xf1", "[\"x\\\xf3",   // a truncated lead byte right before the end
        "{\"\xf5\": 1}",           // in a name
        "[\"\xc3\"]",              // a lead byte of two, the quote after it
    };

    for (const auto* bytes : documents)
    {
        SCOPED_TRACE (juce::String::toHexString (bytes, (int) std::strlen (bytes)).toStdString());
        const auto text = rawText (bytes);
        ASSERT_EQ (std::strlen (text.toRawUTF8()), std::strlen (bytes));

        const auto ours = DocumentParser::parseJson (text);
        const auto theirs = juce::JSON::parse (text);
        EXPECT_TRUE (sameVar (ours, theirs)) << "ours:   " << describe (ours) << "\ntheirs: " << describe (theirs);
    }
}

namespace
{
// The text, then, beyond its terminating zero (in the string's own buffer), bytes that a reader
// stepping past the end would read as the rest of a document.
juce::String withBytesPastTheEnd (const char* text, const char* past)
{
    auto result = rawText (text);
    const auto length = std::strlen (text), pastLength = std::strlen (past);
    result.preallocateBytes (length + 1 + pastLength + 1);
    std::memcpy (const_cast<char*> (result.toRawUTF8()) + length + 1, past, pastLength + 1);
    return result;
}
} // namespace

// A text that ends in a lead byte promising more bytes than are left is read up to its end and no
// further: what lies beyond the terminating zero never makes it a document.
TEST (JsonReader, NeverStepsPastTheEndOfTheText)
{
    struct Case
    {
        const char* label;
        const char* text;
        const char* past; // read by a step of four bytes from the lead byte
    };

    const Case cases[] = {
        { "in a string", "[\"\xf1", "xx\"]" },
        { "after a backslash", "[\"x\\\xf3", "xx\"]" },
        { "in a name", "{\"\xf5", "xx\": 1}" },
        { "a blank (a tab, read from its lead byte)", "[\xe9", "x\"\"]" },
        { "a blank of four bytes", "[\xf9", "xx\"\"]" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto text = withBytesPastTheEnd (c.text, c.past);
        ASSERT_EQ (std::strlen (text.toRawUTF8()), std::strlen (c.text));
        EXPECT_TRUE (DocumentParser::parseJson (text).isVoid()) << describe (DocumentParser::parseJson (text));
    }
}
