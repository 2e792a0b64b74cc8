#include "services/DocumentParser.h"

#include <cstring>

namespace zyo
{
namespace
{
using Pointer = juce::String::CharPointerType;

bool startsWith (Pointer p, const char* prefix)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

// The parser's own set of name characters.
bool isNameChar (juce::juce_wchar c)
{
    if (c < 160)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';

    return juce::CharacterFunctions::isLetterOrDigit (c);
}

bool isBlank (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks an XML text the way the framework's parser does, without recursing. Anything where
// the two could part ways (and which no well-formed file contains) ends the walk as refused,
// so that an accepted text is tokenised by the parser exactly as it was counted here.
class XmlNestingScan
{
public:
    XmlNestingScan (const juce::String& text, int limit) : p (text.getCharPointer()), maxLevels (limit) {}

    bool run()
    {
        if (! skipPrologue() || *p != '<' || p[1] == '!')
            return false;

        int depth = 0;

        for (;;)
        {
            bool empty = false;
            if (! readStartTag (empty))
                return false;

            if (empty && depth == 0)
                return true; // the parser reads nothing after the document element

            if (! empty && ++depth > maxLevels)
                return false;

            // Content up to the next start tag; end tags close levels on the way.
            for (;;)
            {
                const auto c = *p;

                if (c == 0)
                    return false;

                if (c == '&')
                {
                    if (! skipReference())
                        return false;
                    continue;
                }

                if (c != '<')
                {
                    ++p;
                    continue;
                }

                if (startsWith (p, "<!--"))
                {
                    if (! skipPast (4, "-->"))
                        return false;
                    continue;
                }

                if (startsWith (p, "<![CDATA["))
                {
                    if (! skipPast (9, "]]>"))
                        return false;
                    continue;
                }

                if (p[1] == '?')
                {
                    if (! skipPast (2, "?>"))
                        return false;
                    continue;
                }

                if (p[1] == '/')
                {
                    const auto close = p.indexOf ((juce::juce_wchar) '>');
                    if (close < 0)
                        return false;
                    p += close + 1;

                    if (--depth == 0)
                        return true;
                    continue;
                }

                if (p[1] == '!')
                    return false;

                break; // a child element starts
            }
        }
    }

private:
    // Blanks, comments and processing instructions (the XML declaration among them).
    bool skipPrologue()
    {
        for (;;)
        {
            while (isBlank (*p))
                ++p;

            if (startsWith (p, "<!--"))
            {
                if (! skipPast (4, "-->"))
                    return false;
            }
            else if (p[1] == '?' && *p == '<')
            {
                if (! skipPast (2, "?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    // From the opening "<" to just past ">" or "/>". Attributes are name="value" or
    // name='value', each after a blank.
    bool readStartTag (bool& empty)
    {
        ++p;
        if (! skipName())
            return false;

        for (;;)
        {
            const auto blank = isBlank (*p);
            while (isBlank (*p))
                ++p;

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                empty = true;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                empty = false;
                return true;
            }

            if (! blank || ! skipName())
                return false;

            while (isBlank (*p))
                ++p;
            if (*p != '=')
                return false;
            ++p;
            while (isBlank (*p))
                ++p;

            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            ++p;

            while (*p != quote)
            {
                if (*p == 0)
                    return false;

                if (*p == '&')
                {
                    if (! skipReference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            ++p;
        }
    }

    bool skipName()
    {
        if (! isNameChar (*p))
            return false;
        while (isNameChar (*p))
            ++p;
        return true;
    }

    // "&name;", "&#digits;" or "&#xhex;", in the lengths the parser reads whole.
    bool skipReference()
    {
        auto q = p + 1;

        if (*q == '#')
        {
            ++q;
            const auto hex = (*q == 'x' || *q == 'X');
            if (hex)
                ++q;

            int digits = 0;
            while (hex ? juce::CharacterFunctions::getHexDigitValue (*q) >= 0 : (*q >= '0' && *q <= '9'))
            {
                ++q;
                ++digits;
            }

            if (digits == 0 || digits > (hex ? 8 : 12))
                return false;
        }
        else
        {
            if (! isNameChar (*q))
                return false;
            while (isNameChar (*q))
                ++q;
        }

        if (*q != ';')
            return false;

        p = q + 1;
        return true;
    }

    // Skips the opening of length openLength, then everything up to and including terminator.
    bool skipPast (int openLength, const char* terminator)
    {
        p += openLength;
        const auto end = p.indexOf (juce::CharPointer_ASCII (terminator));
        if (end < 0)
            return false;
        p += end + (int) std::strlen (terminator);
        return true;
    }

    Pointer p;
    const int maxLevels;
};
} // namespace

bool DocumentParser::xmlNestingWithin (const juce::String& text, int maxLevels)
{
    return XmlNestingScan (text, maxLevels).run();
}

bool DocumentParser::jsonNestingWithin (const juce::String& text, int maxLevels)
{
    // Until the parser meets its first error it sees strings, brackets and braces where this
    // scan does; after an error it stops, so counting on only ever refuses more.
    auto p = text.getCharPointer();
    int depth = 0;

    for (;;)
    {
        const auto c = p.getAndAdvance();

        if (c == 0)
            return true;

        if (c == '"' || c == '\'')
        {
            for (;;)
            {
                const auto inString = p.getAndAdvance();
                if (inString == 0)
                    return true;
                if (inString == c)
                    break;
                if (inString == '\\' && p.getAndAdvance() == 0)
                    return true;
            }
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxLevels)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            // The first value closed: the parser reads no further.
            if (--depth <= 0)
                return true;
        }
    }
}

std::unique_ptr<juce::XmlElement> DocumentParser::parseXml (const juce::String& text)
{
    if (! xmlNestingWithin (text, maxDepth))
        return nullptr;

    return juce::parseXML (text);
}

juce::var DocumentParser::parseJson (const juce::String& text)
{
    if (! jsonNestingWithin (text, maxDepth))
        return {};

    return juce::JSON::parse (text);
}
} // namespace zyo
