#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zyo
{
// A typeface that draws Chinese, Japanese and Korean characters from a second face. JUCE 7 on
// Linux has no fallback between fonts that works in practice: a face that lacks a character
// draws its "missing glyph" box instead, so a Japanese caption in the default sans-serif face
// shows boxes. Characters of the CJK blocks come from the fallback face, all others from the
// primary one; metrics are the primary face's.
class FallbackTypeface : public juce::Typeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr primary, juce::Typeface::Ptr fallback);

    static bool isCjkCharacter (juce::juce_wchar c) noexcept;

    bool isSuitableForFont (const juce::Font& font) const override;
    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;

private:
    // Glyph numbers of the fallback face carry this bit, so outlines come from the right face.
    static constexpr int fallbackBit = 1 << 30;

    template <typename Fn>
    void forEachRun (const juce::String& text, Fn&& fn);

    juce::Typeface::Ptr primary, fallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};

} // namespace zyo
