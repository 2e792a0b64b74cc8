/*
 * Joins two typefaces into one by cutting text into runs of CJK and other characters and passing
 * each run to the face that should draw it. Widths and glyph positions are put together run by
 * run, and glyph numbers from the fallback face are tagged with a bit. When an outline or edge
 * table is asked for later, that bit alone tells which face to use.
 */
#include "themes/FallbackTypeface.h"

namespace zyo
{
// The base class is initialised before the members, so the name and style are read before
// primaryFace is moved from. primaryFace must not be null.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, juce::Typeface::Ptr fallbackFace)
    : juce::Typeface (primaryFace->getName(), primaryFace->getStyle()),
      primary (std::move (primaryFace)),
      fallback (std::move (fallbackFace))
{
}

// Every range includes both ends. The ideographic space U+3000 counts as CJK, while an ordinary
// space does not and so splits CJK text into separate runs.
bool FallbackTypeface::isCjkCharacter (juce::juce_wchar c) noexcept
{
    return (c >= 0x1100 && c <= 0x11FF)      // Hangul Jamo
        || (c >= 0x2E80 && c <= 0x303F)      // CJK radicals, symbols and punctuation
        || (c >= 0x3040 && c <= 0x31FF)      // kana, bopomofo, Hangul compatibility, kanbun
        || (c >= 0x3200 && c <= 0x9FFF)      // enclosed CJK, compatibility, unified ideographs
        || (c >= 0xA960 && c <= 0xA97F)
        || (c >= 0xAC00 && c <= 0xD7FF)      // Hangul syllables
        || (c >= 0xF900 && c <= 0xFAFF)      // compatibility ideographs
        || (c >= 0xFE30 && c <= 0xFE4F)      // compatibility forms
        || (c >= 0xFF00 && c <= 0xFFEF)      // half- and full-width forms
        || (c >= 0x20000 && c <= 0x3FFFF);   // supplementary ideographs
}

template <typename Fn>
void FallbackTypeface::forEachRun (const juce::String& text, Fn&& fn)
{
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        const auto start = p;
        const bool cjk = isCjkCharacter (*p);

        // The first character always matches its own kind, so each pass consumes at least one and
        // the outer loop ends. Two Latin letters, two kanji and a Latin letter give three runs;
        // empty text gives none.
        while (! p.isEmpty() && isCjkCharacter (*p) == cjk)
            ++p;

        fn (juce::String (start, p), cjk);
    }
}

bool FallbackTypeface::isSuitableForFont (const juce::Font& font) const { return primary->isSuitableForFont (font); }
float FallbackTypeface::getAscent() const                             { return primary->getAscent(); }
float FallbackTypeface::getDescent() const                            { return primary->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const               { return primary->getHeightToPointsFactor(); }

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    float width = 0.0f;
    forEachRun (text, [&] (const juce::String& run, bool cjk) { width += (cjk ? fallback : primary)->getStringWidth (run); });
    return width;
}

// Started with empty arrays, xOffsets ends up one entry longer than glyphs: the leading 0, then
// the right edge of each glyph. If a Latin run has offsets 0, 5, 10 and the CJK run after it 0,
// 12, the result is 0, 5, 10, 22.
void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    float x = 0.0f;
    xOffsets.add (0.0f);

    forEachRun (text, [&] (const juce::String& run, bool cjk)
    {
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        (cjk ? fallback : primary)->getGlyphPositions (run, runGlyphs, runOffsets);

        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            // The tag works only while the fallback face's own glyph numbers stay below bit 30.
            glyphs.add (cjk ? (runGlyphs[i] | fallbackBit) : runGlyphs[i]);
            xOffsets.add (x + runOffsets[i + 1]);
        }

        x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
    });
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // The bit is stripped again, because the fallback face knows only its own numbers.
    if ((glyphNumber & fallbackBit) != 0)
        return fallback->getOutlineForGlyph (glyphNumber & ~fallbackBit, path);

    return primary->getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if ((glyphNumber & fallbackBit) != 0)
        return fallback->getEdgeTableForGlyph (glyphNumber & ~fallbackBit, transform, fontHeight);

    return primary->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}

} // namespace zyo
