#include "services/JsonReader.h"

#include <unordered_set>
#include <vector>

namespace zyo
{
namespace
{
using Pointer = juce::String::CharPointerType;

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// One pass over the text with an explicit stack of the containers still open. Each step mirrors a
// step of the framework's recursive parser, so that what both read they read alike. A first pass
// only counts the distinct property names, so that a document with too many is refused before
// any of them becomes an identifier; the second builds the value.
class Reader
{
public:
    enum class Pass
    {
        countNames,
        build
    };

    Reader (const juce::String& text, int levelLimit, int nameLimit, Pass passToRun)
        : p (text.getCharPointer()), maxLevels (levelLimit), maxNames (nameLimit), pass (passToRun)
    {
    }

    // False when the text is blank, does not parse or passes a limit.
    bool run (juce::var& result)
    {
        skipBlanks();
        if (*p != '{' && *p != '[')
            return false; // blank, or not a document

        enum class Step
        {
            value,      // a value starts
            entry,      // an entry of the innermost container starts, or it closes
            valueEnded  // completed holds a finished value
        };

        auto step = Step::value;
        juce::var completed;

        for (;;)
        {
            if (step == Step::value)
            {
                skipBlanks();
                const auto c = *p;

                if (c == '{' || c == '[')
                {
                    ++p;
                    if (! open (c == '{'))
                        return false;
                    step = Step::entry;
                }
                else
                {
                    if (! readScalar (completed))
                        return false;
                    step = Step::valueEnded;
                }
            }
            else if (step == Step::entry)
            {
                auto& level = levels.back();
                skipBlanks();

                if (*p == closingBracket (level))
                {
                    // Empty, or a comma before the bracket, which the framework lets pass.
                    ++p;
                    completed = close();
                    step = Step::valueEnded;
                    continue;
                }

                if (*p == 0)
                    return false;

                if (level.isObject)
                {
                    // Names in double quotes only, not empty.
                    if (*p != '"')
                        return false;
                    ++p;

                    juce::String name;
                    if (! readString ('"', name) || name.isEmpty())
                        return false;

                    skipBlanks();
                    if (*p != ':')
                        return false;
                    ++p;

                    if (pass == Pass::countNames)
                    {
                        names.insert (std::move (name));
                        if ((int) names.size() > maxNames)
                            return false;
                    }
                    else
                    {
                        level.name = juce::Identifier (name);
                    }
                }

                step = Step::value;
            }
            else
            {
                if (levels.empty())
                {
                    result = std::move (completed);
                    return true; // what follows the document is not read
                }

                auto& level = levels.back();

                if (pass == Pass::build)
                {
                    if (level.isObject)
                        level.value.getDynamicObject()->getProperties().set (level.name, std::move (completed));
                    else
                        level.value.getArray()->add (std::move (completed));
                }

                completed = juce::var();
                skipBlanks();

                if (*p == ',')
                {
                    ++p;
                    step = Step::entry;
                }
                else if (*p == closingBracket (level))
                {
                    ++p;
                    completed = close();
                }
                else
                {
                    return false;
                }
            }
        }
    }

private:
    struct Level
    {
        juce::var value;
        bool isObject = false;
        juce::Identifier name; // of the property being read, in an object
    };

    static juce::juce_wchar closingBracket (const Level& level) { return level.isObject ? '}' : ']'; }

    bool open (bool isObject)
    {
        if ((int) levels.size() >= maxLevels)
            return false;

        Level level;
        level.isObject = isObject;
        if (pass == Pass::build)
            level.value = isObject ? juce::var (new juce::DynamicObject()) : juce::var (juce::Array<juce::var>());
        levels.push_back (std::move (level));
        return true;
    }

    juce::var close()
    {
        auto value = std::move (levels.back().value);
        levels.pop_back();
        return value;
    }

    // Past one character as the framework's reader reads it: its lead byte and the continuation
    // bytes that follow, never a byte that does not continue it (nor so the terminating zero).
    // The pointer's own step takes as many bytes as the lead byte promises.
    static void stepOver (Pointer& q) { q.getAndAdvance(); }

    void skipBlanks()
    {
        while (p.isWhitespace())
            stepOver (p);
    }

    bool readScalar (juce::var& result)
    {
        const auto c = *p;

        if (c == '"' || c == '\'')
        {
            ++p;
            juce::String text;
            if (! readString (c, text))
                return false;
            result = text;
            return true;
        }

        if (c == '-')
        {
            ++p;
            skipBlanks();
            return readNumber (true, result);
        }

        if (isDigit (c))
            return readNumber (false, result);

        if (readWord ("true"))
            result = true;
        else if (readWord ("false"))
            result = false;
        else if (readWord ("null"))
            result = juce::var();
        else
            return false;

        return true;
    }

    bool readWord (const char* word)
    {
        auto q = p;
        for (; *word != 0; ++word, ++q)
            if (*q != (juce::juce_wchar) *word)
                return false;
        p = q;
        return true;
    }

    // From just past the opening quote to just past the closing one.
    bool readString (juce::juce_wchar quote, juce::String& result)
    {
        buffer.reset();

        for (;;)
        {
            auto c = *p;
            if (c == 0)
                return false;
            stepOver (p);

            if (c == quote)
                break;

            if (c == '\\')
            {
                c = *p;
                if (c == 0)
                    return false;
                stepOver (p);

                switch (c)
                {
                    case 'a': c = '\a'; break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;

                    case 'u':
                    {
                        c = 0;
                        for (int i = 0; i < 4; ++i)
                        {
                            const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);
                            if (digit < 0)
                                return false;
                            ++p;
                            c = (juce::juce_wchar) ((c << 4) + (juce::juce_wchar) digit);
                        }
                        break;
                    }

                    default: break; // the character itself: quotes, backslash, slash and any other
                }
            }

            // "\u0000": the framework refuses it too.
            if (c == 0)
                return false;

            buffer.appendUTF8Char (c);
        }

        result = buffer.toUTF8();
        return true;
    }

    // From the first digit. Digits alone make an int, or an int64 from 2^31 on (the framework's
    // rule, wrapping as it does); a point or an exponent makes the framework's double.
    bool readNumber (bool negative, juce::var& result)
    {
        if (! isDigit (*p))
            return false;

        const auto start = p;
        juce::uint64 magnitude = 0;

        for (;; ++p)
        {
            const auto c = *p;

            if (isDigit (c))
            {
                magnitude = magnitude * 10 + (juce::uint64) (c - '0');
                continue;
            }

            if (c == 'e' || c == 'E' || c == '.')
            {
                p = start;
                const auto value = readDouble();
                result = negative ? -value : value;
                return true;
            }

            if (c == 0 || c == ',' || c == '}' || c == ']' || juce::CharacterFunctions::isWhitespace (c))
                break;

            return false;
        }

        const auto value = (juce::int64) (negative ? 0 - magnitude : magnitude);
        result = magnitude >= 0x80000000ull ? juce::var (value) : juce::var ((int) value);
        return true;
    }

    // The framework's reading of a double, from its first digit. That reading gathers the exponent
    // into an int without a bound (ten digits overflow it); an exponent of ten digits or more, far
    // beyond what a double holds, is read as one of four, which gives what the digits mean:
    // infinity, or zero for a negative exponent.
    double readDouble()
    {
        auto q = p;
        while (isDigit (*q))
            ++q;
        if (*q == '.')
        {
            ++q;
            while (isDigit (*q))
                ++q;
        }

        if (*q == 'e' || *q == 'E')
        {
            auto digits = q + 1;
            if (*digits == '+' || *digits == '-')
                ++digits;

            auto end = digits;
            while (*end == '0')
                ++end;

            int significantDigits = 0;
            for (; isDigit (*end); ++end)
                ++significantDigits;

            if (significantDigits >= 10)
            {
                const auto bounded = juce::String (p, digits) + "9999";
                auto text = bounded.getCharPointer();
                p = end;
                return juce::CharacterFunctions::readDoubleValue (text);
            }
        }

        return juce::CharacterFunctions::readDoubleValue (p);
    }

    Pointer p;
    const int maxLevels, maxNames;
    const Pass pass;
    std::vector<Level> levels;
    std::unordered_set<juce::String> names;
    juce::MemoryOutputStream buffer { 256 };
};
} // namespace

juce::var JsonReader::parse (const juce::String& text, int maxLevels, int maxNames)
{
    juce::var result;
    if (! Reader (text, maxLevels, maxNames, Reader::Pass::countNames).run (result)
        || ! Reader (text, maxLevels, maxNames, Reader::Pass::build).run (result))
        return {};

    return result;
}
} // namespace zyo
