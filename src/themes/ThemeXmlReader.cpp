/*
 * Turns a parsed theme document into a ThemeData record holding just what that document says;
 * merging with parents happens elsewhere. read() drives the work: it loads the colour definitions
 * first, then walks the fonts, the default module, the named sections and the various colours,
 * passing each element to a small reader. Structural tags match in any case, while colour names,
 * float names and list entries must match exactly. Missing or malformed values become defaults
 * instead of errors, so reading has no failure result.
 */
#include "themes/ThemeXmlReader.h"

#include "themes/ThemeIds.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zyo
{
namespace
{
// Opaque magenta, so that a reference which cannot be resolved shows up on screen instead of
// vanishing.
const juce::Colour kUnknownReference { 0xffff00ff };

bool isHexDigit (juce::juce_wchar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// Visits direct children in document order and compares tags case-sensitively, unlike
// findStructural. A null parent counts as having no children, so the result of findStructural can
// be passed straight in.
template <typename Fn>
void forEachChildNamed (const juce::XmlElement* parent, const char* tag, Fn&& fn)
{
    if (parent == nullptr)
        return;

    for (auto* child : parent->getChildIterator())
        if (child->getTagName() == tag)
            fn (*child);
}
} // namespace

// Each name serves as both the tag to look for and the key of the module style. The tag matches in
// any case but the style is stored under the spelling given here, so a "ladder" element fills
// "Ladder".
const juce::StringArray& ThemeXmlReader::sectionNames()
{
    static const juce::StringArray names { "VPS", "Ladder", "VCA", "Out", "VoiceSelector", "PIM2", "DualSlope",
                                           "LFO", "MPEInput", "ZYOsc", "XpanderFilter", "WestCoastFilter", "Spacer",
                                           "MenuBar", "PresetManagerUI", "PresetExplorer", "Settings" };
    return names;
}

// Looks at direct children and returns the first match, so a repeated section is ignored after its
// first occurrence. The pointer belongs to the document and is valid as long as that is; null
// means absent.
const juce::XmlElement* ThemeXmlReader::findStructural (const juce::XmlElement& parent, const char* name)
{
    // equalsIgnoreCase: hasTagName asserts on tags that differ only in case.
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (name))
            return child;

    return nullptr;
}

//==============================================================================
double ThemeXmlReader::parseLeadingNumber (const juce::String& text)
{
    const std::string s = text.toStdString();
    size_t i = 0;

    while (i < s.size() && juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) s[i]))
        ++i;

    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';

    const size_t mantissaStart = i;
    // integerDigits counts from the first non-zero digit and leadingFractionZeros counts the zeros
    // before it after the point. Together they give the rough size of the number, needed only when
    // the conversion goes out of range.
    int integerDigits = 0, leadingFractionZeros = 0, digits = 0;
    bool seenNonZero = false;

    while (i < s.size() && isDigit ((juce::juce_wchar) s[i]))
    {
        seenNonZero = seenNonZero || s[i] != '0';
        if (seenNonZero)
            ++integerDigits;
        ++digits;
        ++i;
    }

    if (i < s.size() && s[i] == '.')
    {
        ++i;
        while (i < s.size() && isDigit ((juce::juce_wchar) s[i]))
        {
            if (! seenNonZero && s[i] == '0')
                ++leadingFractionZeros;
            seenNonZero = seenNonZero || s[i] != '0';
            ++digits;
            ++i;
        }
    }

    // A lone sign or point is not a number; "." and "-" both end here.
    if (digits == 0)
        return 0.0;

    long exponent = 0;
    // The end moves past the 'e' only when a digit follows it, so "12em" is read as 12 and "3e+"
    // as 3.
    size_t end = i;

    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            negativeExponent = s[j++] == '-';

        if (j < s.size() && isDigit ((juce::juce_wchar) s[j]))
        {
            while (j < s.size() && isDigit ((juce::juce_wchar) s[j]))
            {
                // The cap keeps a long run of exponent digits from overflowing and is still far
                // beyond the range of a double.
                exponent = std::min (exponent * 10 + (s[j] - '0'), 100000L);
                ++j;
            }
            exponent = negativeExponent ? -exponent : exponent;
            end = j;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars (s.data() + mantissaStart, s.data() + end, value, std::chars_format::general);

    if (result.ec == std::errc::result_out_of_range)
    {
        // from_chars reports overflow and underflow with the same code and leaves value unset, so
        // the size decides. "1e999" has one integer digit: 1 + 999 is positive, hence infinity.
        // "0.001e-400" has two leading zeros: -2 - 400 is negative, hence 0.
        const long magnitude = (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    else if (result.ec != std::errc())
    {
        value = 0.0;
    }

    return negative ? -value : value;
}

// Skips blanks, takes an optional sign and reads digits up to the first other character, so "7.9"
// gives 7 and no digits give 0. Values out of range are clamped to the limits of int.
int ThemeXmlReader::parseLeadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = p.getAndAdvance() == '-';

    juce::int64 value = 0;
    while (isDigit (*p))
    {
        // Held at 2147483648, one above the largest int, so that the lowest int can still be
        // reached after negation. "99999999999" stops there and the final clamp makes it
        // 2147483647.
        value = std::min<juce::int64> (value * 10 + (p.getAndAdvance() - '0'), (juce::int64) std::numeric_limits<int>::max() + 1);
    }

    value = negative ? -value : value;
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

// The first character after any blanks decides: "true", "Yes" and "1" are true, other text is
// false. An attribute that is present but empty is false too; missing applies only when the
// attribute is absent.
bool ThemeXmlReader::readBool (const juce::XmlElement& e, const char* attribute, bool missing)
{
    if (! e.hasAttribute (attribute))
        return missing;

    const auto text = e.getStringAttribute (attribute).trimStart();
    const auto first = text.isEmpty() ? (juce::juce_wchar) 0 : text[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

float ThemeXmlReader::readNumber (const juce::XmlElement& e, const char* attribute, float missing)
{
    if (! e.hasAttribute (attribute))
        return missing;

    // Not finite ("nan", "inf", "1e999", or a double beyond float's range): taken as missing, like
    // an absent value. The lenient reader alone would read "nan" and "inf" as 0.
    const auto text = e.getStringAttribute (attribute);
    // Sign and blanks are removed for this test alone. Comparing three letters also catches "-inf"
    // and "Infinity".
    auto word = text.trimStart();
    if (word.startsWithChar ('+') || word.startsWithChar ('-'))
        word = word.substring (1);
    word = word.substring (0, 3);
    if (word.equalsIgnoreCase ("nan") || word.equalsIgnoreCase ("inf"))
        return missing;

    // Text that is present but holds no number, such as "abc", gives 0 here and not the missing
    // value.
    const auto value = (float) parseLeadingNumber (text);
    return std::isfinite (value) ? value : missing;
}

int ThemeXmlReader::readInteger (const juce::XmlElement& e, const char* attribute, int missing)
{
    return e.hasAttribute (attribute) ? parseLeadingInteger (e.getStringAttribute (attribute)) : missing;
}

//==============================================================================
juce::Colour ThemeXmlReader::parseHexColour (const juce::String& text)
{
    juce::uint32 value = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (isHexDigit (c))
            value = (value << 4) | (juce::uint32) juce::CharacterFunctions::getHexDigitValue (c);
    }

    // The length includes the '#', so this is the six-digit form, which carries no alpha and is
    // made opaque: "#ff8000" becomes ffff8000. Six digits without the '#' keep alpha 0.
    if (text.startsWithChar ('#') && text.length() == 7)
        value |= 0xff000000u;

    return juce::Colour (value);
}

// Accepts a hex colour or a reference "@name" with an optional opacity after a comma. For
// "@accent, 0.5" the pieces are "accent" and "0.5"; 0.5 * 255 is 127.5, which rounds to an alpha
// of 128.
juce::Colour ThemeXmlReader::parseColour (const juce::String& text, const std::map<juce::String, juce::Colour>& definitions)
{
    const auto trimmed = text.trim();

    if (! trimmed.startsWithChar ('@'))
        return parseHexColour (trimmed);

    juce::StringArray pieces;
    pieces.addTokens (trimmed.substring (1), ",", "\"");
    pieces.trim();
    pieces.removeEmptyStrings();

    if (pieces.isEmpty())
        return kUnknownReference;

    const auto found = definitions.find (pieces[0]);
    if (found == definitions.end())
        return kUnknownReference;

    auto colour = found->second;

    if (pieces.size() > 1)
    {
        // The opacity replaces the alpha of the definition and is not multiplied with it. Values
        // of 1 or more give 255; zero, negative or unreadable ones give 0. Testing the limits
        // first keeps the cast to eight bits in range.
        const auto opacity = parseLeadingNumber (pieces[1]);
        juce::uint8 alpha = 0;
        if (opacity >= 1.0)
            alpha = 255;
        else if (opacity > 0.0)
            alpha = (juce::uint8) std::nearbyint (opacity * 255.0); // halves to even
        colour = colour.withAlpha (alpha);
    }

    return colour;
}

//==============================================================================
ThemeData ThemeXmlReader::read (const juce::XmlElement& root)
{
    ThemeData theme;

    theme.name = root.hasAttribute ("name") ? root.getStringAttribute ("name") : juce::String ("Unnamed Theme");
    theme.builtIn = false;
    theme.hidden = readBool (root, "hidden", false);

    theme.parents.addTokens (root.getStringAttribute ("inheritsFrom"), " ,", {});
    theme.parents.removeEmptyStrings();

    // Definitions must be in place before any colour is parsed, as references are resolved on the
    // spot. Clearing them first keeps names from a previously read theme from resolving in this
    // one.
    colorDefinitions.clear();
    readDefinitions (findStructural (root, "ColorDefinitions"));
    readFonts (findStructural (root, "Fonts"), theme);

    // The default module's colours and floats go into the theme itself, while its gradient is kept
    // in the module style "default".
    if (const auto* defaultModule = findStructural (root, "defaultModule"))
    {
        readColours (findStructural (*defaultModule, "Colors"), theme.colours);
        readFloats (findStructural (*defaultModule, "FloatValues"), theme.floatValues);

        if (const auto* gradient = findStructural (*defaultModule, "BackgroundGradient"))
            readGradient (*gradient, theme.getModuleStyle ("default").gradient);

        if (const auto* other = findStructural (*defaultModule, "Other"))
            if (const auto* lockStyle = findStructural (*other, "lockStyle"))
                theme.lockStyle = readInteger (*lockStyle, "value", 1);
    }

    if (const auto* systemSection = findStructural (root, "defaultSystemGUI"))
        readSection (systemSection, theme.getModuleStyle ("defaultSystemGUI"));

    // A style is requested just for sections that occur in the document, so an absent section
    // contributes nothing and leaves the values to the parents.
    for (const auto& name : sectionNames())
        if (const auto* section = findStructural (root, name.toRawUTF8()))
            readSection (section, theme.getModuleStyle (name));

    if (const auto* various = findStructural (root, "VariousColors"))
    {
        readColourList (findStructural (*various, "modulationOutputColors"), theme.modulationOutputColors);
        readColourList (findStructural (*various, "texturePadColors"), theme.texturePadColors);

        if (const auto* selectorRow = findStructural (*various, "selectorRowBackground"))
            theme.selectorRowBackground = parseColour (selectorRow->getStringAttribute ("value"));
    }

    return theme;
}

void ThemeXmlReader::readDefinitions (const juce::XmlElement* element)
{
    forEachChildNamed (element, "def", [this] (const juce::XmlElement& def)
    {
        const auto name = def.getStringAttribute ("name");
        const auto value = def.getStringAttribute ("value");

        // Definition values are read as plain hex, so one definition cannot refer to another. A
        // repeated name keeps its last value.
        if (name.isNotEmpty() && value.isNotEmpty())
            colorDefinitions[name] = parseHexColour (value);
    });
}

void ThemeXmlReader::readFonts (const juce::XmlElement* element, ThemeData& theme) const
{
    forEachChildNamed (element, "font", [&theme] (const juce::XmlElement& entry)
    {
        ThemeFont font;
        font.family = entry.getStringAttribute ("family", "default");
        font.size = readNumber (entry, "size", 14.0f);

        const auto style = entry.getStringAttribute ("style", "plain");
        // The numbers are JUCE's style flags, 1 for bold and 2 for italic, so 3 is both. The match
        // is exact; an unknown style falls back to plain.
        font.style = style == "bold" ? 1 : style == "italic" ? 2 : style == "bold-italic" ? 3 : 0;

        theme.fonts[entry.getStringAttribute ("key")] = font;
    });
}

void ThemeXmlReader::readColours (const juce::XmlElement* element, std::map<int, juce::Colour>& target) const
{
    if (element == nullptr)
        return;

    for (auto* entry : element->getChildIterator())
    {
        const auto id = colourIdFromName (entry->getTagName());
        // An entry without a value is still stored, as transparent black, and then blocks the
        // parent's colour, because inheritFromParents fills absent keys only.
        if (id >= 0)
            target[id] = parseColour (entry->getStringAttribute ("value"));
    }
}

void ThemeXmlReader::readFloats (const juce::XmlElement* element, std::map<int, float>& target)
{
    if (element == nullptr)
        return;

    for (auto* entry : element->getChildIterator())
    {
        const auto id = floatValueIdFromName (entry->getTagName());
        if (id >= 0)
            target[id] = readNumber (*entry, "value", 0.0f);
    }
}

void ThemeXmlReader::readGradient (const juce::XmlElement& element, BackgroundGradient& target) const
{
    // Every field is written: a missing attribute gives its default, not the previous value.
    target.gradientEnable = readBool (element, "gradientEnable", false);
    target.color1 = parseColour (element.getStringAttribute ("color1"));
    target.color2 = parseColour (element.getStringAttribute ("color2"));
    target.x1 = readNumber (element, "x1", 0.0f);
    target.y1 = readNumber (element, "y1", 0.0f);
    target.x2 = readNumber (element, "x2", 0.0f);
    target.y2 = readNumber (element, "y2", 0.0f);
    target.isRadial = readBool (element, "isRadial", false);
    // Marks the gradient as defined by this theme, whatever gradientEnable says. A child can thus
    // switch off a parent's gradient by declaring its own with gradientEnable false.
    target.present = true;
}

// Dereferences element without a test, so callers check for null first, as read() does.
void ThemeXmlReader::readSection (const juce::XmlElement* element, ThemeModuleStyle& section) const
{
    readColours (findStructural (*element, "Colors"), section.colours);
    readFloats (findStructural (*element, "FloatValues"), section.floatValues);

    if (const auto* gradient = findStructural (*element, "BackgroundGradient"))
        readGradient (*gradient, section.gradient);
}

void ThemeXmlReader::readColourList (const juce::XmlElement* element, juce::Array<juce::Colour>& target) const
{
    forEachChildNamed (element, "color", [this, &target] (const juce::XmlElement& entry)
    {
        // Appended in document order, duplicates included. A list left empty is later taken whole
        // from a parent.
        target.add (parseColour (entry.getStringAttribute ("value")));
    });
}

} // namespace zyo
