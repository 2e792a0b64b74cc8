#include <gtest/gtest.h>

#include "services/DocumentParser.h"
#include "services/JsonReader.h"

using namespace zyo;

namespace
{
juce::String repeated (const juce::String& fragment, int times) { return juce::String::repeatedString (fragment, times); }

// levels nested elements, the outermost one being the document element.
juce::String nestedXml (int levels) { return repeated ("<a>", levels) + repeated ("</a>", levels); }
juce::String nestedJson (int levels) { return repeated ("[", levels) + repeated ("]", levels); }

constexpr int kDeep = 30000;
} // namespace

// Documents of every kind the program writes or a person types: accepted, and parsed exactly as
// the framework parses them.
TEST (DocumentParser, WellFormedDocumentsParseAsTheFrameworkParsesThem)
{
    const char* const documents[] = {
        "<Root/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Config>\r\n  <Version comment=\"DO NOT EDIT\" value=\"1.2.6.4\"/>\r\n</Config>\r\n",
        "<!-- made by hand --><?pi data?>\n<Theme name=\"A &amp; B\" inheritsFrom='X, Y'>\n"
        "  <!-- <Unclosed> and </Closing> inside a comment -->\n"
        "  <defaultModule><Colors><Slider_trackColourId value=\"#112233\"/></Colors></defaultModule>\n"
        "  <Text>1 &lt; 2 &gt; 0 &#169; &#xA9; &nbsp; &quot;&apos;</Text>\n"
        "  <Data><![CDATA[<not> </an element> ]]></Data>\n"
        "  <?processing instruction <a> ?>\n"
        "  <Attrs a=\"/>\" b='</Theme>' c=\"&lt;x&gt;\" d = \"spaced\"/>\n"
        "</Theme>",
        "<PARAMETERS presetName=\"\xc3\xa9t\xc3\xa9\"><PARAM id=\"X\" value=\"0.5\"/>\n<LOCKS/></PARAMETERS>",
    };

    for (const auto* text : documents)
    {
        SCOPED_TRACE (text);
        const auto document = juce::String::fromUTF8 (text);
        ASSERT_TRUE (DocumentParser::xmlNestingWithin (document, DocumentParser::maxDepth));
        const auto ours = DocumentParser::parseXml (document);
        const auto theirs = juce::parseXML (document);
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (theirs, nullptr);
        EXPECT_TRUE (ours->isEquivalentTo (theirs.get(), false));
    }

    const char* const json[] = {
        "{\"bankName\": \"B\", \"modes\": [{\"name\": \"a]]}}\", \"weights\": [1, 0, -0.5e2, 0, 0]}]}",
        "{\"s\": \"escaped \\\" quote [[[ and \\\\\", \"t\": 'single ]] quoted', \"u\": \"\\u005b\"}",
        "[[1, [2, [3]]], {}, []]",
    };

    for (const auto* text : json)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (juce::JSON::toString (DocumentParser::parseJson (text)), juce::JSON::toString (juce::JSON::parse (text)));
        EXPECT_FALSE (DocumentParser::parseJson (text).isVoid());
    }
}

// Cut-off and sloppy files that the framework's parser reads leniently are still handed to it.
TEST (DocumentParser, LenientlyReadFilesStillReachTheParser)
{
    const char* const documents[] = {
        "<Theme name=\"T6\" inheritsFrom=\"T1\"",          // cut off inside the tag
        "<Theme name=\"T6\"><VPS/></",                         // cut off in an end tag
        "<Theme name=A\"><VPS/></Theme>",                       // an unquoted value
        "<Theme name=\"A\"hidden=\"1\"><VPS/></Theme>",      // no blank between attributes
        "< Theme name=\"A\"><  VPS/></Theme>",                 // blanks after the bracket
        "<Theme name=\"A\" <!-- note --> hidden=\"1\"/>",    // a comment inside a tag
        "<Theme name=\"R&B\" inheritsFrom=\"x;\"/>",         // a bare ampersand
        "<Theme name=\"A\">&#1</Theme>;<VPS/></Theme>",        // a reference that runs on
    };

    for (const auto* text : documents)
    {
        SCOPED_TRACE (text);
        ASSERT_NE (juce::parseXML (text), nullptr);
        const auto ours = DocumentParser::parseXml (text);
        ASSERT_NE (ours, nullptr);
        EXPECT_TRUE (ours->isEquivalentTo (juce::parseXML (text).get(), false));
    }
}

TEST (DocumentParser, TheLimitIsExact)
{
    EXPECT_TRUE (DocumentParser::xmlNestingWithin (nestedXml (DocumentParser::maxDepth), DocumentParser::maxDepth));
    EXPECT_FALSE (DocumentParser::xmlNestingWithin (nestedXml (DocumentParser::maxDepth + 1), DocumentParser::maxDepth));
    EXPECT_NE (DocumentParser::parseXml (nestedXml (DocumentParser::maxDepth)), nullptr);
    EXPECT_EQ (DocumentParser::parseXml (nestedXml (DocumentParser::maxDepth + 1)), nullptr);

    // Siblings and empty elements add no depth.
    EXPECT_TRUE (DocumentParser::xmlNestingWithin ("<r>" + repeated ("<a><b/></a>", 5000) + "</r>", 2));
    EXPECT_FALSE (DocumentParser::xmlNestingWithin ("<r>" + repeated ("<a><b/></a>", 5000) + "</r>", 1));

    EXPECT_TRUE (DocumentParser::parseJson (nestedJson (DocumentParser::maxDepth)).isArray());
    EXPECT_TRUE (DocumentParser::parseJson (nestedJson (DocumentParser::maxDepth + 1)).isVoid());
    EXPECT_TRUE (JsonReader::parse ("[" + repeated ("{\"a\": [1]}, ", 5000) + "0]", 3).isArray());
    EXPECT_TRUE (JsonReader::parse ("[" + repeated ("{\"a\": [1]}, ", 5000) + "0]", 2).isVoid());
}

// Nesting hidden where a count of tags alone would miss it: each of these makes the framework's
// parser recurse once per repetition, so each must be refused (none of them is well-formed).
TEST (DocumentParser, DeepDocumentsAreRefusedHoweverTheNestingIsDressed)
{
    struct Case
    {
        const char* label;
        juce::String text;
    };

    const Case xmlCases[] = {
        { "plain elements", "<Theme name=\"Deep\">" + nestedXml (kDeep) + "</Theme>" },
        { "close tags in attribute values", "<r>" + repeated ("<a x=\"/>\" y='</a>'>", kDeep) },
        { "close tags in comments", "<r>" + repeated ("<a><!--</a>-->", kDeep) },
        { "close tags in character data", "<r>" + repeated ("<a><![CDATA[</a>]]>", kDeep) },
        { "close tags in processing instructions", "<r>" + repeated ("<a><?p </a>?>", kDeep) },
        { "close tags swallowed by a numeric reference", "<r>" + repeated ("<a>&#1</a>;", kDeep) },
        { "close tags swallowed by a named reference", "<r>" + repeated ("<a>&x</a>;", kDeep) },
        { "elements inside a reference", "<r>&" + repeated ("<a>", kDeep) + ";</r>" },
        { "a comment inside a tag", "<r>" + repeated ("<a <!-- --/> -->>", kDeep) },
        { "a blank after the bracket", "<r>" + repeated ("< a>", kDeep) },
        { "a document type", "<!DOCTYPE r [<!ENTITY e \"" + repeated ("<a>", 10) + "\">]><r>&e;</r>" },
        { "unterminated", "<r>" + repeated ("<a>", 300) },
        // Not deep, but the framework's parser never returns from it.
        { "an instruction followed by text", "<Theme name=\"T\"><VPS><?pi?>text</VPS></Theme>" },
        { "the end of the text inside a hexadecimal reference", "<Theme name=\"T\">&#x4" },
    };

    for (const auto& c : xmlCases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_FALSE (DocumentParser::xmlNestingWithin (c.text, DocumentParser::maxDepth));
        EXPECT_EQ (DocumentParser::parseXml (c.text), nullptr);
    }

    const Case jsonCases[] = {
        { "arrays", "{\"modes\": " + repeated ("[", 300000) },
        { "objects", repeated ("{\"a\": ", kDeep) + "1" + repeated ("}", kDeep) },
        { "after a string with brackets and escapes", "{\"s\": \"]]}}\\\"]]\", \"t\": " + nestedJson (kDeep) + "}" },
        { "after a single-quoted string", "['\\']]]', " + nestedJson (kDeep) + "]" },
    };

    for (const auto& c : jsonCases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_TRUE (DocumentParser::parseJson (c.text).isVoid());
    }
}
