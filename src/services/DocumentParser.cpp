#include "services/DocumentParser.h"

#include "services/ExternalText.h"
#include "services/JsonReader.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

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

// Walks an XML text as the framework's parser does, step for step, without recursing, and
// counts the levels that the parser's recursion would reach, the distinct names it would make and
// the bytes it would copy for references in attribute values. Where the parser stops for good (the
// text ends, a close tag has no ">") the walk accepts: nothing deeper can follow. Besides too
// deep a text it refuses a document type (its entities could hold any nesting), the references
// whose reading it does not follow (elements inside a reference; the parser's step past the end
// of the text after "&#x") and a processing instruction followed by text in an element, on
// which the parser loops for ever.
class XmlLimitScan
{
public:
    XmlLimitScan (const juce::String& text, int limit) : p (text.getCharPointer()), maxLevels (limit) {}

    bool run()
    {
        if (! skipBlanksAndComments() || *p != '<')
            return true; // no document element: the parser returns nothing

        if (startsWith (p, "<!DOCTYPE"))
            return false;

        int depth = 0;

        for (;;)
        {
            Tag tag = Tag::empty;
            if (const auto step = readStartTag (tag); step != Step::next)
                return step == Step::accept;

            if (tag == Tag::withContent && ++depth > maxLevels)
                return false;

            // A "<" without a name ends the element that holds it, like an end tag.
            if (tag == Tag::nameless && --depth < 0)
                return true;

            if (depth == 0)
                return true; // the document element ended: the parser reads nothing after it

            // Content up to the next start tag; end tags close levels on the way.
            for (;;)
            {
                const auto c = *p;

                if (c == 0)
                    return true;

                if (c == '&')
                {
                    if (const auto step = skipReference (true); step != Step::next)
                        return step == Step::accept;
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
                        return true;
                    continue;
                }

                if (startsWith (p, "<![CDATA["))
                {
                    if (! skipPast (9, "]]>"))
                        return true;
                    continue;
                }

                if (p[1] == '?')
                {
                    // After an instruction the parser skips blanks, comments and instructions;
                    // text there sends it back to the instruction, for ever.
                    if (! skipPast (2, "?>") || ! skipBlanksAndComments())
                        return true;
                    if (*p != '<')
                        return false;
                    continue;
                }

                if (p[1] == '/')
                {
                    const auto close = p.indexOf ((juce::juce_wchar) '>');
                    if (close < 0)
                        return true; // every level ends where it stands
                    p += close + 1;

                    if (--depth == 0)
                        return true;
                    continue;
                }

                break; // a child element starts
            }
        }
    }

private:
    enum class Step
    {
        next,   // go on
        accept, // the parser stops here for good
        refuse
    };

    enum class Tag
    {
        empty,       // "/>", or the parser ended the element inside its tag
        withContent, // ">": children follow
        nameless     // "<" and no name: the parser ends the element that holds it
    };

    // White space (the parser's own test), comments and processing instructions. False at the
    // end of the text, also inside an unterminated comment or instruction.
    bool skipBlanksAndComments()
    {
        for (;;)
        {
            while (p.isWhitespace())
                ++p;

            if (*p == 0)
                return false;

            if (startsWith (p, "<!--"))
            {
                if (! skipPast (4, "-->"))
                    return false;
            }
            else if (*p == '<' && p[1] == '?')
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

    // From the opening "<" to just past ">" or "/>", or to where the parser ends the element.
    Step readStartTag (Tag& tag)
    {
        tag = Tag::empty;
        ++p;

        // Blanks and comments before the name are allowed.
        if (! isNameChar (*p))
        {
            if (! skipBlanksAndComments())
                return Step::accept;
            if (! isNameChar (*p))
            {
                tag = Tag::nameless;
                return Step::next;
            }
        }
        if (! skipName())
            return Step::refuse;

        for (;;)
        {
            if (! skipBlanksAndComments())
                return Step::accept;

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                return Step::next;
            }

            if (*p == '>')
            {
                ++p;
                tag = Tag::withContent;
                return Step::next;
            }

            // Anything but an attribute ends the element, childless, where it stands.
            if (! isNameChar (*p))
                return Step::next;

            if (! skipName())
                return Step::refuse;
            if (! skipBlanksAndComments())
                return Step::accept;

            // No "=": the parser steps over the character and ends the element.
            if (*p != '=')
            {
                ++p;
                return Step::next;
            }

            ++p;
            if (! skipBlanksAndComments())
                return Step::accept;

            // An unquoted value ends the element where it stands.
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return Step::next;

            const auto valueStart = ++p;

            while (*p != quote)
            {
                if (*p == 0)
                    return Step::accept;

                if (*p == '&')
                {
                    // The parser copies the value read so far (never longer than its text) here.
                    referenceCopyBytes += p.getAddress() - valueStart.getAddress();
                    if (referenceCopyBytes > DocumentParser::maxReferenceCopyBytes)
                        return Step::refuse;

                    if (const auto step = skipReference (false); step != Step::next)
                        return step;
                }
                else
                {
                    ++p;
                }
            }
            ++p;
        }
    }

    // An element's or attribute's name, which the parser makes an identifier of. False when it
    // is one distinct name too many.
    bool skipName()
    {
        const auto start = p;
        while (isNameChar (*p))
            ++p;

        names.emplace (start.getAddress(), (size_t) (p.getAddress() - start.getAddress()));
        return (int) names.size() <= DocumentParser::maxNames;
    }

    // A reference, from its "&", moved over as the parser reads it.
    Step skipReference (bool inContent)
    {
        auto q = p + 1;

        if (*q != '#')
        {
            // Up to the next ";"; the text in between stands for itself, and in content the
            // parser reads it as elements when it starts with "<".
            const auto end = q.indexOf ((juce::juce_wchar) ';');
            if (end < 0)
                return Step::accept;
            if (inContent && *q == '<')
                return Step::refuse;
            p = q + (end + 1);
            return Step::next;
        }

        ++q;

        if (*q == 'x' || *q == 'X')
        {
            // Up to eight digits and ";"; on anything else the parser steps one past it, even
            // past the end of the text.
            ++q;
            for (int digits = 0; *q != ';' && juce::CharacterFunctions::getHexDigitValue (*q) >= 0 && digits < 8; ++digits)
                ++q;
            if (*q == 0)
                return Step::refuse;
            p = q + 1;
            return Step::next;
        }

        if (*q >= '0' && *q <= '9')
        {
            // Up to twelve characters of any kind and ";"; a thirteenth is stepped over.
            for (int count = 1;; ++count, ++q)
            {
                if (*q == 0)
                    return Step::accept;
                if (*q == ';' || count > 12)
                    break;
            }
            p = q + 1;
            return Step::next;
        }

        // "&#" alone reads as "&", and the parser goes on after the "#".
        p = q;
        return Step::next;
    }

    // Skips the opening of length openLength, then everything up to and including terminator;
    // false when the terminator never comes.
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
    std::unordered_set<std::string_view> names; // into the text
    juce::int64 referenceCopyBytes = 0;
};
} // namespace

bool DocumentParser::xmlWithinLimits (const juce::String& text, int maxLevels)
{
    return XmlLimitScan (text, maxLevels).run();
}

std::unique_ptr<juce::XmlElement> DocumentParser::parseXml (const juce::String& text)
{
    if (! xmlWithinLimits (text, maxDepth))
        return nullptr;

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> DocumentParser::parseXml (const void* data, std::size_t numBytes)
{
    return parseXml (ExternalText::fromBytes (data, numBytes));
}

juce::var DocumentParser::parseJson (const juce::String& text)
{
    return JsonReader::parse (text, maxDepth, maxNames);
}
} // namespace zyo
