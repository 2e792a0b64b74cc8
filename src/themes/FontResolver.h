#pragma once

#include <juce_graphics/juce_graphics.h>

#include "themes/ThemeData.h"

namespace zyo
{
// The one place where font family names become fonts. JUCE 7 on Linux draws nothing at all for
// a family that is not installed and has no fallback between fonts, so every family that the
// program or a theme names goes through here: an installed family is used as is, anything else
// becomes the default sans-serif face; characters the chosen face lacks (Japanese, for one) are
// drawn from a CJK-capable fallback family.
class FontResolver
{
public:
    FontResolver() = delete;

    // The installed family names, asked of the system once per process.
    static const juce::StringArray& installedFamilies();

    static bool isInstalled (const juce::String& family);

    // family when installed (exact, case-sensitive), else the default sans-serif name.
    // "default" and JUCE's placeholder names also give the default sans-serif name.
    static juce::String resolveFamily (const juce::String& family);

    // An installed family name for text that names its font itself (SVG lettering): family when
    // installed, else the real name of the default sans-serif face.
    static juce::String concreteFamily (const juce::String& family);

    // A font of the resolved family; styleFlags are juce::Font's (bold 1, italic 2).
    static juce::Font makeFont (const juce::String& family, float height, int styleFlags = juce::Font::plain);

    // The fallback family for missing glyphs: the first installed CJK-capable family that
    // JUCE can read (Droid Sans Fallback; JUCE 7 skips .ttc collections such as Debian's
    // Noto CJK), else empty. Installed as JUCE's fallback font name by ensureFallbackFont().
    static juce::String cjkFallbackFamily();

    // The typeface for a font: its family resolved, with CJK characters drawn from the fallback
    // family (see FallbackTypeface). The look-and-feels' getTypefaceForFont.
    static juce::Typeface::Ptr typefaceForFont (const juce::Font& font);

    // Makes every font of the program go through typefaceForFont: JUCE asks only its default
    // look-and-feel for typefaces, so unless a CustomLookAndFeel already is the default, a plain
    // LookAndFeel_V4 that resolves fonts becomes it (until JUCE shuts down). Message thread.
    static void ensureFallbackFont();
};

// The font of a theme font entry: the first piece of family (split at "|") that is "default" or
// an installed family, else the default sans-serif face; height size; style bold 1, italic 2.
juce::Font makeThemeFont (const ThemeFont& font);

} // namespace zyo
