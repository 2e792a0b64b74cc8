#include <gtest/gtest.h>

#include "themes/FontResolver.h"
#include "themes/ThemeTestSupport.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;

namespace
{
// Paints text and checks that every character's glyph box holds drawn pixels.
void expectEveryGlyphDrawn (const juce::String& text, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 400, 60, true);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 10.0f, 40.0f);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        glyphs.draw (g);
    }

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph (i);
        if (glyph.isWhitespace())
            continue;

        const auto box = glyph.getBounds().getSmallestIntegerContainer().getIntersection (image.getBounds());
        int drawn = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                drawn = juce::jmax (drawn, (int) image.getPixelAt (x, y).getAlpha());

        EXPECT_GT (drawn, 128) << "glyph " << i << " of \"" << text << "\" in " << font.getTypefaceName();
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
    EXPECT_EQ (FontResolver::resolveFamily (installed.toLowerCase() + "x"), juce::Font::getDefaultSansSerifFontName());
    EXPECT_TRUE (FontResolver::isInstalled (FontResolver::concreteFamily ("Arial")));

    EXPECT_EQ (makeThemeFont ({ "Nope| " + installed + " |default", 20.0f, 3 }).getTypefaceName(), installed);
    EXPECT_EQ (makeThemeFont ({ "Nope|default|" + installed, 20.0f, 0 }).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (makeThemeFont ({ "Nope||", 20.0f, 0 }).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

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
    EXPECT_EQ (juce::Font::getFallbackFontName(), FontResolver::cjkFallbackFamily());

    for (const auto* family : { "Arial", "default", "Segoe UI" })
    {
        const auto font = FontResolver::makeFont (family, 24.0f);
        expectEveryGlyphDrawn (juce::String (juce::CharPointer_UTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93")), font); // 発振器さん
        expectEveryGlyphDrawn (juce::String (juce::CharPointer_UTF8 ("\xcf\x86 \xcf\x81 \xce\xb4 \xce\xb8")), font);               // φ ρ δ θ
        expectEveryGlyphDrawn (juce::String (juce::CharPointer_UTF8 ("\xe6\x9d\xb1 \xe8\xa5\xbf \xe5\x8c\x97 \xe5\x8d\x97")), font); // 東 西 北 南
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
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit = juce::jmax (lit, (int) image.getPixelAt (x, y).getBrightness() * 255);
    EXPECT_GT (lit, 200);
    caption.setLookAndFeel (nullptr);
}
