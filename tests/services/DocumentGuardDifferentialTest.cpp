#include <gtest/gtest.h>

#include "services/DocumentParser.h"
#include "services/JsonReader.h"
#include "services/JsonTestSupport.h"
#include "support/SmallStackChild.h"

#include <vector>

// Random and mutated documents against the guards in front of the framework's parsers. Every
// document a guard lets through is handed to the framework's real parser in a child process, on
// a thread with a small stack: the child must come back (no stack overflow, no endless loop, and
// in the sanitizer build no read past the text), and for JSON with the very value our reader made.

using namespace zyo;

namespace
{
// Room for the framework's parsers at the nesting limit (with the sanitizer's larger frames), and
// far too little for the thousands of levels the mutations nest.
constexpr std::size_t kChildStackBytes = 1024 * 1024;
constexpr unsigned kChildTimeoutSeconds = 240;
// Tens of thousands of levels: far past what the child's stack holds. (Not more: the framework's
// XML parser copies an attribute value whole for each reference in it, so a long run of references
// that lands in a value takes time that grows with its square.)
constexpr int kDeepLevels = 20000;

juce::String pick (juce::Random& r, const std::vector<juce::String>& pool) { return pool[(size_t) r.nextInt ((int) pool.size())]; }

// One to four edits (insert a token, delete, repeat a slice, cut the end), and now and then a
// deep run of openings, often right after the last token put in: a guard that miscounts what a
// token does lets that run reach the parser.
juce::String mutate (juce::Random& r, juce::String text, const std::vector<juce::String>& tokens, const std::vector<juce::String>& deepRuns)
{
    int afterLastToken = -1;

    for (int edits = 1 + r.nextInt (4); --edits >= 0;)
    {
        const auto at = r.nextInt (text.length() + 1);
        switch (r.nextInt (6))
        {
            case 0:
            case 1:
            case 2:
            {
                const auto token = pick (r, tokens);
                text = text.substring (0, at) + token + text.substring (at);
                afterLastToken = at + token.length();
                break;
            }
            case 3: text = text.substring (0, at) + text.substring (at + 1 + r.nextInt (4)); break;
            case 4: text = text.substring (0, at) + text.substring (at, at + 1 + r.nextInt (24)) + text.substring (at); break;
            default: text = text.substring (0, at); break;
        }
    }

    if (r.nextInt (3) == 0)
    {
        const auto at = afterLastToken >= 0 && afterLastToken <= text.length() && r.nextBool() ? afterLastToken
                                                                                             : r.nextInt (text.length() + 1);
        text = text.substring (0, at) + pick (r, deepRuns) + text.substring (at);
    }

    return text;
}

//==============================================================================
const std::vector<juce::String> jsonTokens {
    "-", "- ", "-\n", "]", "}", "[", "{", "\"", "'", "\\", "\\u", "\\u00", "\\\"", ",", ":", " ", "\t", "\n",
    "0", "7", "-1", "1e", "e+", ".", "1.5", "true", "nul", "fals", "-]", "-}", "-\"", "-'", "[-", "{\"a\":",
    "\"k\": -", "/*", "*/", "//", "\xc3\xa9", "\xf0\x9f\x8e\xb9", "\\uD83C", "2147483648", "9223372036854775807", "1e1234567890",
    "-], ", "- ], ", "-}, \"k\": ", "-\", ", "-', ", "-,", "-:", "-[", "-{",
};

// Open runs, and closed ones followed by a comma, which leave the document around them readable.
const std::vector<juce::String> jsonDeepRuns {
    juce::String::repeatedString ("[", kDeepLevels),
    juce::String::repeatedString ("{\"a\":", kDeepLevels),
    juce::String::repeatedString ("[-1,", kDeepLevels),
    juce::String::repeatedString ("[\"]\",", kDeepLevels),
    juce::String::repeatedString ("[", kDeepLevels) + juce::String::repeatedString ("]", kDeepLevels) + ", ",
    juce::String::repeatedString ("{\"a\": ", kDeepLevels) + "1" + juce::String::repeatedString ("}", kDeepLevels) + ", ",
};

const char* const jsonSeeds[] = {
    "{\"bankName\": \"Seed\", \"version\": \"1.1\", \"modes\": [{\"name\": \"A\", \"coeffs\": [0.0, -1.0, 2.0, -1.0, 0.0], "
    "\"makeupGain\": 0.95, \"bypassFirstStage\": false, \"kTrim\": -0.8e-1}]}",
    "{\"server_response\": {\"latest_version\": \"1.3\", \"download_url\": \"https://a.invalid/z\"}, "
    "\"last_check_timestamp\": \"2026-01-01T00:00:00.000Z\"}",
    "[- 1, -\t2, 'single', \"esc \\\" \\\\ \\u0041\", [], {}, [1, ], {\"a\": -3, }] trailing",
    "[-0.5, -1e3, -2147483648, -9223372036854775807, 1., 01, 1.e5]",
    "[1, 2]", "{\"a\": 1, \"b\": [2]}", "[]", "{}",
};

// True when the framework's reading of some number in the text is undefined: it gathers an
// integer's digits into an int64 and an exponent's into an int, without a bound. (Our reader does
// not; see JsonReader.) Such documents are not handed to it.
bool overflowsTheFrameworksNumbers (const juce::String& text)
{
    const auto s = text.toStdString();
    for (size_t i = 0; i < s.size();)
    {
        if (s[i] < '0' || s[i] > '9')
        {
            ++i;
            continue;
        }

        const auto isExponent = (i > 0 && (s[i - 1] == 'e' || s[i - 1] == 'E'))
                             || (i > 1 && (s[i - 1] == '+' || s[i - 1] == '-') && (s[i - 2] == 'e' || s[i - 2] == 'E'));
        auto first = i;
        while (first < s.size() && s[first] == '0')
            ++first;
        auto end = first;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9')
            ++end;

        const auto digits = s.substr (first, end - first);
        if (isExponent ? digits.size() >= 10 : (digits.size() > 19 || (digits.size() == 19 && digits > "9223372036854775807")))
            return true;
        i = end;
    }
    return false;
}

// Our reader's value for each document it accepts; the framework's must match it.
struct JsonCase
{
    juce::String text;
    juce::var ours;
};

//==============================================================================
const std::vector<juce::String> xmlNames { "a", "Theme", "x.y", "_n", "ns:tag", "b-1", "\xc3\xa9l", "PARAM" };

const std::vector<juce::String> xmlAttributePieces {
    "plain", "<", ">", "/>", "</a>", "<a>", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#65;", "&#x41;", "&#x1F3B9;",
    " ", "\xe6\x9d\xb1", "&#12345678901;", "&#xFFFFFFFF;", "&ent;", "=", "<!--", "-->", "<![CDATA[", "?>",
};

const std::vector<juce::String> xmlTextPieces {
    "text", " ", "\n", "&amp;", "&lt;b&gt;", "&#169;", "&#xA9;", "&nbsp;", ">", "]]>", "\r\n", "\xe6\x9d\xb1",
};

const std::vector<juce::String> xmlTokens {
    "<", ">", "</", "/>", "<a>", "</a>", "<a ", "< a>", "<!--", "-->", "<![CDATA[", "]]>", "<?", "?>", "<?pi?>",
    "&", "&#", "&#x", "&#x4", "&#1", "&#12", ";", "&lt;", "&amp;", "&x", "&<a>;", "\"", "'", "=", " ", "\n",
    "<!", "<!DOCTYPE r>", "<!doctype r>", "a=\"", "x='", "<b/>", "</b>", "<\xc3\xa9>", "\xf0\x9f\x8e\xb9",
};

const std::vector<juce::String> xmlDeepRuns {
    juce::String::repeatedString ("<a>", kDeepLevels),
    juce::String::repeatedString ("<a x=\"/>\">", kDeepLevels),
    juce::String::repeatedString ("<a><!--</a>-->", kDeepLevels),
    juce::String::repeatedString ("<a>&#1</a>;", kDeepLevels),
    juce::String::repeatedString ("<a><![CDATA[</a>]]>", kDeepLevels),
    juce::String::repeatedString ("<a>&x</a>;", kDeepLevels),
};

juce::String randomPieces (juce::Random& r, const std::vector<juce::String>& pool, int most)
{
    juce::String text;
    for (int i = r.nextInt (most + 1); --i >= 0;)
        text += pick (r, pool);
    return text;
}

juce::String randomElement (juce::Random& r, int depth, int maxDepth)
{
    const auto name = pick (r, xmlNames);
    auto text = "<" + name;

    for (int i = r.nextInt (4); --i >= 0;)
    {
        const auto quote = r.nextBool() ? juce::String ("\"") : juce::String ("'");
        const auto other = quote == "\"" ? juce::String ("'") : juce::String ("\"");
        text << (r.nextInt (5) == 0 ? " <!-- note --> " : " ") << "k" << i << (r.nextBool() ? " = " : "=") << quote
             << randomPieces (r, xmlAttributePieces, 4).replace (quote, other) << quote;
    }

    if (depth >= maxDepth || r.nextInt (4) == 0)
        return text + (r.nextBool() ? "/>" : " />");

    text << ">";
    for (int i = r.nextInt (4); --i >= 0;)
    {
        switch (r.nextInt (5))
        {
            case 0: text << "<!-- <a> </a> -- " << randomPieces (r, xmlTextPieces, 2) << " -->"; break;
            case 1: text << "<![CDATA[<a></b> & " << randomPieces (r, xmlTextPieces, 2) << "]]>"; break;
            case 2: text << "<?pi <a>?>" << randomElement (r, depth + 1, maxDepth); break;
            case 3: text << randomPieces (r, xmlTextPieces, 4); break;
            default: text << randomElement (r, depth + 1, maxDepth); break;
        }
    }

    return text + "</" + name + ">";
}

juce::String randomXmlDocument (juce::Random& r)
{
    juce::String prolog;
    if (r.nextBool())
        prolog << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (r.nextInt (3) == 0)
        prolog << "<!-- saved by hand -->\n";

    // Now and then a straight chain close to the limit, on either side of it.
    if (r.nextInt (10) == 0)
    {
        const auto levels = DocumentParser::maxDepth - 40 + r.nextInt (60);
        return prolog + juce::String::repeatedString ("<a k=\"&lt;\">", levels) + "text"
             + juce::String::repeatedString ("</a>", levels);
    }

    return prolog + randomElement (r, 0, 1 + r.nextInt (6));
}

std::string excerpt (const juce::String& text)
{
    return (text.length() > 400 ? text.substring (0, 400) + "..." : text).toStdString();
}
} // namespace

TEST (DocumentGuardDifferential, JsonTheFrameworkReadsWhatOurReaderAcceptsAlike)
{
    juce::Random random (7031);
    std::vector<juce::String> seeds;
    for (const auto* seed : jsonSeeds)
        seeds.push_back (juce::String::fromUTF8 (seed));

    std::vector<JsonCase> accepted;
    int refusedGenerated = 0;

    for (int i = 0; i < 20000; ++i)
    {
        juce::String text;
        if (i % 6 == 0)
        {
            // Unchanged documents of the framework's writer: always accepted.
            text = zyo::test::randomJsonDocument (random, 5);
        }
        else if (i % 6 == 1)
        {
            const auto levels = DocumentParser::maxDepth - 20 + random.nextInt (40);
            text = juce::String::repeatedString ("[-1, ", levels) + juce::String::repeatedString ("]", levels);
        }
        else
        {
            const auto base = random.nextBool() ? pick (random, seeds) : zyo::test::randomJsonDocument (random, 4);
            text = mutate (random, base, jsonTokens, jsonDeepRuns);
        }

        auto ours = DocumentParser::parseJson (text);
        if (i % 6 == 0 && ours.isVoid())
        {
            ++refusedGenerated;
            ADD_FAILURE() << "refused a document of the framework's writer: " << excerpt (text);
        }

        if (! ours.isVoid() && ! overflowsTheFrameworksNumbers (text))
            accepted.push_back ({ text, std::move (ours) });
    }

    EXPECT_EQ (refusedGenerated, 0);
    EXPECT_GT ((int) accepted.size(), 5000) << "too few accepted documents to say anything";

    const auto run = zyo::test::runChecksInChild ((int) accepted.size(), kChildStackBytes, kChildTimeoutSeconds, [&accepted] (int i)
    {
        const auto& c = accepted[(size_t) i];
        return zyo::test::sameVar (juce::JSON::parse (c.text), c.ours);
    });

    EXPECT_TRUE (run.completed) << "the framework's parser " << run.ending << " on an accepted document: "
                                << (run.lastIndex >= 0 ? excerpt (accepted[(size_t) run.lastIndex].text) : std::string());
}

TEST (DocumentGuardDifferential, XmlTheFrameworkSurvivesWhatTheGuardAccepts)
{
    juce::Random random (9173);
    std::vector<juce::String> accepted;

    for (int i = 0; i < 6000; ++i)
    {
        auto text = randomXmlDocument (random);
        if (i % 5 != 0)
            text = mutate (random, text, xmlTokens, xmlDeepRuns);

        if (DocumentParser::xmlWithinLimits (text, DocumentParser::maxDepth))
            accepted.push_back (text);
    }

    EXPECT_GT ((int) accepted.size(), 1500) << "too few accepted documents to say anything";

    const auto run = zyo::test::runChecksInChild ((int) accepted.size(), kChildStackBytes, kChildTimeoutSeconds, [&accepted] (int i)
    {
        // Parsed and let go on the small stack: the element tree's destructor recurses too.
        juce::parseXML (accepted[(size_t) i]).reset();
        return true;
    });

    EXPECT_TRUE (run.completed) << "the framework's parser " << run.ending << " on an accepted document: "
                                << (run.lastIndex >= 0 ? excerpt (accepted[(size_t) run.lastIndex]) : std::string());
}

// The child's stack is small enough to show a guard's miss: the framework's parsers die on it
// when handed a deep document, and a hanging parse is caught.
TEST (DocumentGuardDifferential, TheChildCatchesADeepParseAndAHang)
{
    const auto deepJson = jsonDeepRuns[0];
    const auto deepXml = "<r>" + xmlDeepRuns[0];
    const auto hanging = juce::String ("<r><?pi?>text</r>");

    const auto json = zyo::test::runChecksInChild (1, kChildStackBytes, kChildTimeoutSeconds, [&] (int) { return ! juce::JSON::parse (deepJson).isVoid(); });
    const auto xml = zyo::test::runChecksInChild (1, kChildStackBytes, kChildTimeoutSeconds, [&] (int) { return juce::parseXML (deepXml) != nullptr; });
    const auto loop = zyo::test::runChecksInChild (1, kChildStackBytes, 2, [&] (int) { return juce::parseXML (hanging) != nullptr; });

    EXPECT_FALSE (json.completed) << json.ending;
    EXPECT_FALSE (xml.completed) << xml.ending;
    EXPECT_FALSE (loop.completed) << loop.ending;
    EXPECT_NE (loop.ending.find ("never returned"), std::string::npos) << loop.ending;

    // And a shallow document at the limit comes back.
    const auto atLimit = juce::String::repeatedString ("[", DocumentParser::maxDepth) + juce::String::repeatedString ("]", DocumentParser::maxDepth);
    const auto xmlAtLimit = juce::String::repeatedString ("<a>", DocumentParser::maxDepth) + juce::String::repeatedString ("</a>", DocumentParser::maxDepth);
    EXPECT_TRUE (zyo::test::runChecksInChild (1, kChildStackBytes, kChildTimeoutSeconds, [&] (int)
                 { return juce::JSON::parse (atLimit).isArray() && juce::parseXML (xmlAtLimit) != nullptr; }).completed);
}
