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
        ASSERT_TRUE (DocumentParser::xmlWithinLimits (document, DocumentParser::maxDepth));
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
    EXPECT_TRUE (DocumentParser::xmlWithinLimits (nestedXml (DocumentParser::maxDepth), DocumentParser::maxDepth));
    EXPECT_FALSE (DocumentParser::xmlWithinLimits (nestedXml (DocumentParser::maxDepth + 1), DocumentParser::maxDepth));
    EXPECT_NE (DocumentParser::parseXml (nestedXml (DocumentParser::maxDepth)), nullptr);
    EXPECT_EQ (DocumentParser::parseXml (nestedXml (DocumentParser::maxDepth + 1)), nullptr);

    // Siblings and empty elements add no depth.
    EXPECT_TRUE (DocumentParser::xmlWithinLimits ("<r>" + repeated ("<a><b/></a>", 5000) + "</r>", 2));
    EXPECT_FALSE (DocumentParser::xmlWithinLimits ("<r>" + repeated ("<a><b/></a>", 5000) + "</r>", 1));

    EXPECT_TRUE (DocumentParser::parseJson (nestedJson (DocumentParser::maxDepth)).isArray());
    EXPECT_TRUE (DocumentParser::parseJson (nestedJson (DocumentParser::maxDepth + 1)).isVoid());
    EXPECT_TRUE (JsonReader::parse ("[" + repeated ("{\"a\": [1]}, ", 5000) + "0]", 3, DocumentParser::maxNames).isArray());
    EXPECT_TRUE (JsonReader::parse ("[" + repeated ("{\"a\": [1]}, ", 5000) + "0]", 2, DocumentParser::maxNames).isVoid());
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
        EXPECT_FALSE (DocumentParser::xmlWithinLimits (c.text, DocumentParser::maxDepth));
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

namespace
{
// Whether the framework's pool of identifiers held the name already: a name it did not hold is
// added as the very string handed to it.
bool wasPooled (const juce::String& name)
{
    const juce::String probe (name.toRawUTF8()); // a buffer of its own
    return juce::StringPool::getGlobalPool().getPooledString (probe).getCharPointer().getAddress()
        != probe.getCharPointer().getAddress();
}

// count names no other test makes, in one of the shapes that cost the framework's readers most.
struct NameShape
{
    const char* label;
    bool isJson;
    juce::String (*document) (const juce::StringArray& names);
};

juce::String joinedNames (const juce::StringArray& names, const char* before, const char* after)
{
    juce::String text;
    for (const auto& name : names)
        text << before << name << after;
    return text;
}

const NameShape nameShapes[] = {
    { "JSON, one object", true, [] (const juce::StringArray& n) { return "{\"a\": 0" + joinedNames (n, ", \"", "\": 1") + "}"; } },
    { "JSON, objects of one name", true, [] (const juce::StringArray& n) { return "[{\"a\": 0}" + joinedNames (n, ", {\"", "\": 1}") + "]"; } },
    { "XML, attributes of one element", false, [] (const juce::StringArray& n) { return "<r" + joinedNames (n, " ", "=\"1\"") + "/>"; } },
    { "XML, elements", false, [] (const juce::StringArray& n) { return "<r>" + joinedNames (n, "<", "/>") + "</r>"; } },
};

juce::StringArray freshNames (int count)
{
    const auto prefix = "u" + juce::Uuid().toString() + "_";
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}
} // namespace

// Every distinct name becomes an identifier in the framework's process-wide pool: a document with
// more than the limit is refused before any of its names gets there; one at the limit reads as
// the framework reads it.
TEST (DocumentParser, DocumentsWithTooManyDistinctNamesAreRefusedBeforeTheirNamesArePooled)
{
    for (const auto& shape : nameShapes)
    {
        SCOPED_TRACE (shape.label);

        // "r" (XML) and "a" (JSON) are names of the document too.
        const auto atLimit = freshNames (DocumentParser::maxNames - 1);
        const auto overLimit = freshNames (DocumentParser::maxNames);
        const auto accepted = shape.document (atLimit);
        const auto refused = shape.document (overLimit);

        // What a refused document gave is held while the pool is asked, so that the pool's
        // clean-up cannot take names it would have left there.
        juce::var keptJson;
        std::unique_ptr<juce::XmlElement> keptXml;

        if (shape.isJson)
        {
            const auto ours = DocumentParser::parseJson (accepted);
            EXPECT_FALSE (ours.isVoid());
            EXPECT_EQ (juce::JSON::toString (ours), juce::JSON::toString (juce::JSON::parse (accepted)));

            keptJson = DocumentParser::parseJson (refused);
            EXPECT_TRUE (keptJson.isVoid());
        }
        else
        {
            const auto ours = DocumentParser::parseXml (accepted);
            ASSERT_NE (ours, nullptr);
            EXPECT_TRUE (ours->isEquivalentTo (juce::parseXML (accepted).get(), false));

            keptXml = DocumentParser::parseXml (refused);
            EXPECT_EQ (keptXml, nullptr);
        }

        int pooled = 0;
        for (const auto& name : overLimit)
            pooled += wasPooled (name) ? 1 : 0;
        EXPECT_EQ (pooled, 0) << "names of the refused document in the pool, of " << overLimit.size();
    }

    // The probes and the accepted documents' names, held by nothing now.
    juce::StringPool::getGlobalPool().garbageCollect();
}

namespace
{
// The most references "&amp;" (five bytes each) that values may hold at the limit: values of
// count references each, values of them in all.
int mostReferencesPerValue (int values)
{
    const auto copied = [] (juce::int64 count) { return 5 * count * (count - 1) / 2; };
    int count = 1;
    while ((juce::int64) values * copied (count + 1) <= DocumentParser::maxReferenceCopyBytes)
        ++count;
    return count;
}

juce::String elementsWithReferences (int values, int referencesEach)
{
    return "<r>" + repeated ("<a v=\"" + repeated ("&amp;", referencesEach) + "\"/>", values) + "</r>";
}
} // namespace

// The framework's parser copies an attribute value read so far for every reference in it: values
// full of references cost time growing with their square, and past a limit the document is
// refused. References in text cost nothing of the kind.
TEST (DocumentParser, AttributeValuesFullOfReferencesAreRefusedPastTheLimit)
{
    struct Case
    {
        const char* label;
        juce::String text;
        bool accepted;
    };

    const auto inOneValue = mostReferencesPerValue (1);
    const auto inEachOf64 = mostReferencesPerValue (64);

    const Case cases[] = {
        { "one value at the limit", elementsWithReferences (1, inOneValue), true },
        { "one value past it", elementsWithReferences (1, inOneValue + 1), false },
        { "64 values at the limit", elementsWithReferences (64, inEachOf64), true },
        { "64 values past it", elementsWithReferences (64, inEachOf64 + 1), false },
        { "unknown references in a theme", "<Theme name=\"T\"><VPS x=\"" + repeated ("<a>&x</a>;", 90000) + "\"/></Theme>", false },
        { "references in text", "<r>" + repeated ("&amp;&x;&#169;", 100000) + "</r>", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto ours = DocumentParser::parseXml (c.text);

        if (! c.accepted)
        {
            EXPECT_EQ (ours, nullptr);
            continue;
        }

        ASSERT_NE (ours, nullptr);
        EXPECT_TRUE (ours->isEquivalentTo (juce::parseXML (c.text).get(), false));
    }
}
