/*
 * Feeds small XML texts to the theme reader and pins what it makes of them, above all for odd or
 * missing input. The first tests call the static parsers for colours and numbers directly; the
 * later ones read whole documents and look into the resulting ThemeData. Most of those go through
 * readTheme, which starts with an empty definition map on each call, while the last test shares
 * one reader between two documents. Lenient reading is the contract here: bad values turn into
 * fixed fallbacks and do not reject the theme.
 */
#include <gtest/gtest.h>

#include "themes/ThemeIds.h"
#include "themes/ThemeXmlReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace zyo;

namespace
{
// Text that is not well-formed records a failure and yields a default ThemeData, so the calling
// test goes on instead of dereferencing null.
ThemeData readTheme (const juce::String& text)
{
    std::map<juce::String, juce::Colour> definitions;
    const auto xml = juce::parseXML (text);
    EXPECT_NE (xml, nullptr) << text;
    return xml != nullptr ? ThemeXmlReader (definitions).read (*xml) : ThemeData {};
}

// An absent id gives a marker colour that no test expects, so a missing entry shows up as a failed
// comparison and not as an exception from at().
juce::Colour colourOf (const ThemeData& theme, int id)
{
    const auto found = theme.colours.find (id);
    return found != theme.colours.end() ? found->second : juce::Colour (0x12345678);
}
} // namespace

TEST (ThemeXmlReader, ColourSyntax)
{
    std::map<juce::String, juce::Colour> defs { { "accent", juce::Colour (0xff8be9fd) },
                                               { "with,comma", juce::Colour (0xff112233) } };

    // Seven characters including the "#" make an opaque colour; the other lengths here keep
    // whatever alpha their digits give, so six bare digits have alpha 0. After "@name," comes an
    // alpha that is held to 0..1: 2 acts as 1 and -1 as 0. An unknown name gives opaque magenta,
    // whatever alpha follows it.
    const struct { const char* text; juce::uint32 argb; } cases[] = {
        { "#8be9fd", 0xff8be9fd },
        { "  #8be9fd ", 0xff8be9fd },      // trimmed, then seven characters: opaque
        { "#808be9fd", 0x808be9fd },
        { "8be9fd", 0x008be9fd },          // no "#": transparent
        { "#fff", 0x00000fff },            // three digits are not expanded
        { "", 0x00000000 },
        { "#12zz34x56", 0x00123456 },      // other characters are skipped
        { "@accent", 0xff8be9fd },
        { "@accent,0.5", 0x808be9fd },     // 127.5 rounds to the even 128
        { "@accent, 0.5", 0x808be9fd },
        { "@accent,2", 0xff8be9fd },
        { "@accent,-1", 0x008be9fd },
        { "@missing", 0xffff00ff },
        { "@missing,0.5", 0xffff00ff },
        { "@", 0xffff00ff },
        { "@accent,0.5,7", 0x808be9fd },   // pieces after the second are ignored
    };

    for (const auto& c : cases)
        EXPECT_EQ (ThemeXmlReader::parseColour (c.text, defs).getARGB(), c.argb) << "\"" << c.text << "\"";

    // Definition values are taken as written: a blank before "#" leaves the colour transparent.
    EXPECT_EQ (ThemeXmlReader::parseHexColour (" #8be9fd").getARGB(), 0x008be9fdu);
    EXPECT_EQ (ThemeXmlReader::parseHexColour ("#8be9fd").getARGB(), 0xff8be9fdu);
    // Nine digits make 0x1ff8be9fd; the leading 1 lies above bit 31 and drops out, leaving
    // 0xff8be9fd.
    EXPECT_EQ (ThemeXmlReader::parseHexColour ("1ff8be9fd").getARGB(), 0xff8be9fdu); // low 32 bits kept
}

TEST (ThemeXmlReader, NumbersAreReadLenientlyAndNonFiniteOnesCountAsMissing)
{
    // Reading skips leading blanks and stops at the first character that cannot continue the
    // number: "-2.25e1xyz" gives -2.25 * 10 = -22.5. An exponent without digits is dropped, so
    // "1e" is 1, and 1e-999 underflows to 0.
    const struct { const char* text; double value; } numbers[] = {
        { "1.5", 1.5 }, { "  -2.25e1xyz", -22.5 }, { "+.5", 0.5 }, { "7.", 7.0 }, { "abc", 0.0 },
        { "nan", 0.0 }, { "inf", 0.0 }, { "", 0.0 }, { "1e", 1.0 }, { "1e-999", 0.0 },
    };
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ (ThemeXmlReader::parseLeadingNumber (n.text), n.value) << n.text;

    // The parser itself lets an overflow through as infinity; readNumber is the one that turns it
    // into the default.
    EXPECT_TRUE (std::isinf (ThemeXmlReader::parseLeadingNumber ("1e999")));

    juce::XmlElement e ("x");
    // 1e39 is finite as a double but beyond the largest float, about 3.4e38, so it counts as
    // missing too. The words for NaN and infinity give the default here, whereas
    // parseLeadingNumber reads "nan" and "inf" as 0.
    for (const auto* text : { "1e999", "-1e999", "1e39", "nan", " -NaN", "inf", "+Infinity" })
    {
        e.setAttribute ("value", text);
        EXPECT_EQ (ThemeXmlReader::readNumber (e, "value", 0.25f), 0.25f) << text;
    }
    e.setAttribute ("value", "3.5");
    EXPECT_EQ (ThemeXmlReader::readNumber (e, "value", 0.25f), 3.5f);

    // Integers too large for an int stop at its maximum instead of wrapping, and "4.9" is cut at
    // the point, not rounded.
    const struct { const char* text; int value; } integers[] = {
        { "12", 12 }, { " -3x", -3 }, { "x", 0 }, { "99999999999", 2147483647 }, { "4.9", 4 },
    };
    for (const auto& i : integers)
        EXPECT_EQ (ThemeXmlReader::parseLeadingInteger (i.text), i.value) << i.text;
}

TEST (ThemeXmlReader, RootAttributes)
{
    // Only an absent name gets the placeholder; an empty one is kept as written.
    EXPECT_EQ (readTheme ("<Theme/>").name, "Unnamed Theme");
    EXPECT_EQ (readTheme ("<Theme name=\"\"/>").name, "");

    const auto plain = readTheme ("<Theme/>");
    EXPECT_FALSE (plain.hidden);
    EXPECT_TRUE (plain.parents.isEmpty());

    // Commas and blanks both separate parents and empty pieces are dropped, so a parent whose name
    // contains a blank cannot be named here: "My Base" becomes two parents.
    EXPECT_EQ (readTheme ("<Theme inheritsFrom=\"Base,Dark\"/>").parents, juce::StringArray ("Base", "Dark"));
    EXPECT_EQ (readTheme ("<Theme inheritsFrom=\"Base  Dark\"/>").parents, juce::StringArray ("Base", "Dark"));
    EXPECT_EQ (readTheme ("<Theme inheritsFrom=\"My Base\"/>").parents, juce::StringArray ("My", "Base"));
    EXPECT_EQ (readTheme ("<Theme inheritsFrom=\" Base, ,Dark \"/>").parents, juce::StringArray ("Base", "Dark"));

    EXPECT_TRUE (readTheme ("<Theme hidden=\" yes\"/>").hidden);
    EXPECT_TRUE (readTheme ("<Theme hidden=\"T\"/>").hidden);
    EXPECT_FALSE (readTheme ("<Theme hidden=\"no\"/>").hidden);
}

TEST (ThemeXmlReader, DefinitionsResolveAnywhereInTheFile)
{
    // The definitions stand after the colours that use them, so the reader has to collect them
    // before it resolves any "@" reference.
    const auto theme = readTheme (R"(<Theme name="T">
        <defaultModule><Colors>
            <Slider_trackColourId value="@accent, 0.5"/>
            <SliderTickId value="@accent"/>
            <padXColour value="@transparent"/>
        </Colors></defaultModule>
        <ColorDefinitions>
            <def name="accent" value="#8be9fd"/>
            <def name="transparent" value=" #8be9fd"/>
            <def name="" value="#ffffff"/>
            <def name="empty" value=""/>
        </ColorDefinitions></Theme>)");

    EXPECT_EQ (colourOf (theme, juce::Slider::trackColourId).getARGB(), 0x808be9fdu);
    EXPECT_EQ (colourOf (theme, ThemeColourIds::SliderTickId).getARGB(), 0xff8be9fdu);
    // The blank before "#" is kept in a definition, making eight characters instead of seven,
    // hence alpha 0.
    EXPECT_EQ (colourOf (theme, ThemeColourIds::padXColour).getARGB(), 0x008be9fdu);
}

TEST (ThemeXmlReader, MatchingRules)
{
    // Section and group names match in any case, but the names of entries inside them must match
    // exactly: slider_trackColourId and KnobTickSizeId are passed over.
    const auto theme = readTheme (R"(<Theme name="T">
        <defaultmodule><colors>
            <Slider_trackColourId value="#010203"/>
            <slider_trackColourId value="#ffffff"/>
            <Slider_trackColourId value="#040506"/>
            <Unknown value="#ffffff"/>
        </colors>
        <FLOATVALUES><knobTickSizeId value="0.5"/><KnobTickSizeId value="9"/><knobThumbWidthId/></FLOATVALUES>
        </defaultmodule>
        <VPS><Colors><padXColour value="#0a0b0c"/></Colors></VPS>
        <vps><Colors><padYColour value="#0a0b0c"/></Colors></vps>
        <Settings/>
        <SyncTempoDrawer><Colors><padXColour value="#ffffff"/></Colors></SyncTempoDrawer>
        <default><BackgroundGradient gradientEnable="1"/></default>
        <VariousColors>
            <modulationOutputColors><color value="#010101"/><Color value="#020202"/><color/><color value="#010101"/></modulationOutputColors>
            <TEXTUREPADCOLORS><color value="#030303"/></TEXTUREPADCOLORS>
        </VariousColors></Theme>)");

    EXPECT_EQ (colourOf (theme, juce::Slider::trackColourId).getARGB(), 0xff040506u); // later entry wins
    // One entry in all shows that the unknown and the wrongly cased names were dropped, not stored
    // under some other id.
    EXPECT_EQ (theme.colours.size(), 1u);
    EXPECT_EQ (theme.floatValues.at (ThemeFloatIds::knobTickSizeId), 0.5f);
    EXPECT_EQ (theme.floatValues.at (ThemeFloatIds::knobThumbWidthId), 0.0f); // missing value reads 0
    EXPECT_EQ (theme.floatValues.size(), 2u);

    // Only the first "VPS" (whatever its case) is read; an empty section exists; unknown ones do not.
    ASSERT_NE (theme.findModuleStyle ("VPS"), nullptr);
    EXPECT_EQ (theme.findModuleStyle ("VPS")->colours.count (ThemeColourIds::padXColour), 1u);
    EXPECT_EQ (theme.findModuleStyle ("VPS")->colours.count (ThemeColourIds::padYColour), 0u);
    ASSERT_NE (theme.findModuleStyle ("Settings"), nullptr);
    EXPECT_TRUE (theme.findModuleStyle ("Settings")->colours.empty());
    EXPECT_EQ (theme.findModuleStyle ("SyncTempoDrawer"), nullptr);
    EXPECT_EQ (theme.findModuleStyle ("default"), nullptr); // a root child "default" is ignored

    // List colours keep their order and their duplicates. "Color" with a capital is skipped, while
    // a color without a value still takes its place as transparent, so four elements give three
    // colours.
    const juce::uint32 expected[] = { 0xff010101, 0x00000000, 0xff010101 };
    ASSERT_EQ (theme.modulationOutputColors.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (theme.modulationOutputColors[i].getARGB(), expected[i]);
    ASSERT_EQ (theme.texturePadColors.size(), 1);
    // No selectorRowBackground element was given, so the built-in default stays. An element
    // without a value would make it transparent instead, as the next test shows.
    EXPECT_EQ (theme.selectorRowBackground.getARGB(), 0xff4c4d51u);
}

TEST (ThemeXmlReader, GradientsFontsAndLockStyle)
{
    const auto theme = readTheme (R"(<Theme name="T">
        <Fonts>
            <font key="PIM2.buttonFont" family="Nope|default" size="16" style="bold"/>
            <font key="A" style="Bold"/>
            <font key="a" style="bold-italic" size="nan"/>
            <font family="X"/>
            <font key="dup" size="10"/><font key="dup" size="11"/>
        </Fonts>
        <defaultModule>
            <BackgroundGradient gradientEnable="true"/>
            <Other><lockStyle value="zero"/></Other>
        </defaultModule>
        <Ladder><BackgroundGradient gradientEnable="1" color1="#102030" x1="0.5" y2="1e999" isRadial="y"/></Ladder>
        <VariousColors><selectorRowBackground/></VariousColors></Theme>)");

    // The defaultModule element is stored under the name "default". Both gradients are references
    // into the theme, which has to outlive them.
    const auto& def = theme.findModuleStyle ("default")->gradient;
    EXPECT_TRUE (def.gradientEnable);
    EXPECT_TRUE (def.present);
    EXPECT_EQ (def.color1.getARGB(), 0u);
    EXPECT_EQ (def.y2, 0.0f); // a read element gives 0, not the 1.0 of a new section

    const auto& ladder = theme.findModuleStyle ("Ladder")->gradient;
    EXPECT_EQ (ladder.color1.getARGB(), 0xff102030u);
    EXPECT_EQ (ladder.x1, 0.5f);
    EXPECT_EQ (ladder.y2, 0.0f); // not finite: taken as missing
    EXPECT_TRUE (ladder.isRadial);

    EXPECT_EQ (theme.fonts.at ("PIM2.buttonFont").family, "Nope|default");
    EXPECT_EQ (theme.fonts.at ("PIM2.buttonFont").size, 16.0f);
    // Styles are bit flags as in juce::Font: bold is 1 and italic 2, so "bold-italic" is 3. The
    // match is exact, which is why "Bold" below comes out plain.
    EXPECT_EQ (theme.fonts.at ("PIM2.buttonFont").style, 1);
    EXPECT_EQ (theme.fonts.at ("A").style, 0);      // "Bold" is plain
    EXPECT_EQ (theme.fonts.at ("a").style, 3);      // keys differ by case: two entries
    EXPECT_EQ (theme.fonts.at ("a").size, 14.0f);   // "nan" is not a finite number: the default
    // A font without a key is not dropped but stored under the empty key.
    EXPECT_EQ (theme.fonts.at ("").family, "X");
    EXPECT_EQ (theme.fonts.at ("dup").size, 11.0f);

    // "zero" has no leading digits and so reads as 0. That differs from a missing element or a
    // missing value, which both give 1 below.
    EXPECT_EQ (theme.lockStyle, 0);
    EXPECT_EQ (theme.selectorRowBackground.getARGB(), 0u);

    EXPECT_EQ (readTheme ("<Theme><defaultModule><Other/></defaultModule></Theme>").lockStyle, 1);
    EXPECT_EQ (readTheme ("<Theme><defaultModule><Other><lockStyle/></Other></defaultModule></Theme>").lockStyle, 1);
    EXPECT_EQ (readTheme ("<Theme><defaultModule><Other><lockStyle value=\"2\"/></Other></defaultModule></Theme>").lockStyle, 2);
}

// Uses one reader and one map for two documents, which readTheme cannot do. The definition from
// the first must not leak into the second.
TEST (ThemeXmlReader, DefinitionsBelongToOneFile)
{
    std::map<juce::String, juce::Colour> definitions;
    ThemeXmlReader reader (definitions);

    // The parsed document is freed at the end of this statement, so nothing the reader keeps may
    // point into it.
    reader.read (*juce::parseXML ("<Theme><ColorDefinitions><def name=\"accent\" value=\"#ffffff\"/></ColorDefinitions></Theme>"));
    const auto second = reader.read (*juce::parseXML (
        "<Theme><defaultModule><Colors><padXColour value=\"@accent\"/></Colors></defaultModule></Theme>"));

    // Magenta marks an unknown name; white would mean that the first document's "accent" was still
    // there.
    EXPECT_EQ (colourOf (second, ThemeColourIds::padXColour).getARGB(), 0xffff00ffu);
}
