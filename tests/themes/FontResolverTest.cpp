/*
 * Checks which typeface a requested family name turns into, and that Japanese and Greek text
 * really produces glyphs. The first test compares names and styles without painting. The other two
 * draw into transparent images and read pixels back: one goes character by character through
 * FontResolver::makeFont, the other paints a whole Label through a look-and-feel. Since a missing
 * glyph still draws a box, visible pixels alone prove nothing, so both also compare pictures with
 * each other.
 */
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "themes/FontResolver.h"
#include "themes/ThemeTestSupport.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;

namespace
{
// Draws white on a cleared 48 by 48 image, so a pixel's alpha is the glyph's coverage there. The
// baseline sits at y = 36, which leaves room for descenders of the 24-high fonts used below.
juce::Image paintCharacter (juce::juce_wchar c, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 48, 48, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawSingleLineText (juce::String::charToString (c), 8, 36);
    return image;
}

// Every character draws something, and no two draw the same picture: a face without the
// character draws its "missing glyph" box, which is the same for all of them.
void expectEveryGlyphDrawn (const juce::String& text, const juce::Font& font)
{
    std::vector<std::pair<juce::juce_wchar, juce::Image>> drawn;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        // Steps by whole code point, not by UTF-8 byte, so a three-byte kanji is one character
        // here.
        const auto c = p.getAndAdvance();
        if (c == ' ')
            continue;

        auto image = paintCharacter (c, font);
        int brightest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getAlpha());
        EXPECT_GT (brightest, 128) << "U+" << juce::String::toHexString ((int) c) << " in " << font.getTypefaceName();

        // Compares against each earlier picture, so a text that repeats a character would fail;
        // spaces are skipped above and may repeat.
        for (const auto& [other, otherImage] : drawn)
            EXPECT_FALSE (zyo::test::samePixels (image, otherImage)) << "U+" << juce::String::toHexString ((int) c) << " looks like U+"
                                                         << juce::String::toHexString ((int) other) << " in " << font.getTypefaceName();
        drawn.emplace_back (c, image);
    }
}
} // namespace

TEST (FontResolver, InstalledFamiliesStayMissingOnesBecomeTheDefaultSans)
{
    ASSERT_FALSE (FontResolver::installedFamilies().isEmpty());
    const auto installed = FontResolver::installedFamilies()[0];

    EXPECT_EQ (FontResolver::resolveFamily (installed), installed);
    EXPECT_EQ (FontResolver::resolveFamily ("Definitely Not Installed"), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (FontResolver::resolveFamily ("default"), juce::Font::getDefaultSansSerifFontName());
    // A name that merely begins with an installed family, in lower case, must not match it.
    EXPECT_EQ (FontResolver::resolveFamily (installed.toLowerCase() + "x"), juce::Font::getDefaultSansSerifFontName());
    EXPECT_TRUE (FontResolver::isInstalled (FontResolver::concreteFamily ("Arial")));

    // Candidates are separated by "|" and the first usable one wins: "Nope" is passed over, the
    // installed name is taken despite the spaces around it, and "default" is not reached.
    EXPECT_EQ (makeThemeFont ({ "Nope| " + installed + " |default", 20.0f, 3 }).getTypefaceName(), installed);
    // Here "default" comes first and counts as usable, so the installed family after it is
    // ignored.
    EXPECT_EQ (makeThemeFont ({ "Nope|default|" + installed, 20.0f, 0 }).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (makeThemeFont ({ "Nope||", 20.0f, 0 }).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    // Style 3 is bold (1) plus italic (2); style 2 further down must therefore not be bold.
    const auto boldItalic = makeThemeFont ({ "default", 20.0f, 3 });
    EXPECT_TRUE (boldItalic.isBold());
    EXPECT_TRUE (boldItalic.isItalic());
    EXPECT_EQ (boldItalic.getHeight(), 20.0f);
    EXPECT_FALSE (makeThemeFont ({ "default", 9.0f, 2 }).isBold());
}

TEST (FontResolver, JapaneseAndGreekTextRender)
{
    ASSERT_TRUE (FontResolver::cjkFallbackFamily().isNotEmpty()) << "a CJK font that JUCE can read is needed (fonts-droid-fallback)";
    FontResolver::ensureFallbackFont();

    for (const auto* family : { "Arial", "default", "Segoe UI" })
    {
        const auto font = FontResolver::makeFont (family, 24.0f);
        expectEveryGlyphDrawn (juce::String (juce::CharPointer_UTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93")), font); // 発振器さん
        expectEveryGlyphDrawn (juce::String (juce::CharPointer_UTF8 ("\xcf\x86 \xcf\x81 \xce\xb4 \xce\xb8")), font);               // φ ρ δ θ
        expectEveryGlyphDrawn (juce::String (juce::CharPointer_UTF8 ("\xe6\x9d\xb1 \xe8\xa5\xbf \xe5\x8c\x97 \xe5\x8d\x97")), font); // 東 西 北 南
        expectEveryGlyphDrawn (juce::String (juce::CharPointer_UTF8 ("\xe3\x82\xab\xe3\x82\xaa\xe3\x82\xb9 pZ")), font);              // カオス
    }
}

TEST (FontResolver, AJapaneseCaptionPaintsThroughALookAndFeel)
{
    zyo::test::ThemeFolder folder;
    zyo::test::ThemeFolder::loaded();
    DefaultLookAndFeel lf;

    juce::Label caption ({}, juce::String (juce::CharPointer_UTF8 ("\xe3\x82\xab\xe3\x82\xaa\xe3\x82\xb9"))); // カオス
    caption.setLookAndFeel (&lf);
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    caption.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    caption.setFont (FontResolver::makeFont ("Arial", 30.0f));
    caption.setBounds (0, 0, 200, 40);

    const auto image = caption.createComponentSnapshot (caption.getLocalBounds(), true, 1.0f);

    // The same caption with characters no face has: three "missing glyph" boxes.
    caption.setText (juce::String (juce::CharPointer_UTF8 ("\xee\x80\x80\xee\x80\x81\xee\x80\x82")), juce::dontSendNotification);
    // Only the text differs between the two snapshots, so a differing pixel comes from the glyphs.
    const auto boxes = caption.createComponentSnapshot (caption.getLocalBounds(), true, 1.0f);

    // The label's background is transparent, so a high alpha means text was drawn, and a nonzero
    // difference means it was not just the three boxes.
    int lit = 0, different = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            lit = juce::jmax (lit, (int) image.getPixelAt (x, y).getAlpha());
            different += image.getPixelAt (x, y) != boxes.getPixelAt (x, y) ? 1 : 0;
        }
    EXPECT_GT (lit, 200);
    EXPECT_GT (different, 0);
    caption.setLookAndFeel (nullptr);
}
