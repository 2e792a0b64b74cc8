#include "themes/FontResolver.h"

#include <mutex>

namespace zyo
{
namespace
{
bool isPlaceholder (const juce::String& family)
{
    return family == juce::Font::getDefaultSansSerifFontName()
        || family == juce::Font::getDefaultSerifFontName()
        || family == juce::Font::getDefaultMonospacedFontName()
        || family == "<default>";
}
} // namespace

const juce::StringArray& FontResolver::installedFamilies()
{
    static const juce::StringArray families = juce::Font::findAllTypefaceNames();
    return families;
}

bool FontResolver::isInstalled (const juce::String& family)
{
    return installedFamilies().contains (family, false);
}

juce::String FontResolver::resolveFamily (const juce::String& family)
{
    if (family.isEmpty() || family == "default" || family == "<default>")
        return juce::Font::getDefaultSansSerifFontName();

    // JUCE maps its own placeholders to installed faces.
    if (isPlaceholder (family) || isInstalled (family))
        return family;

    return juce::Font::getDefaultSansSerifFontName();
}

juce::Font FontResolver::makeFont (const juce::String& family, float height, int styleFlags)
{
    ensureFallbackFont();
    return juce::Font (resolveFamily (family), height, styleFlags);
}

juce::String FontResolver::cjkFallbackFamily()
{
    static const juce::String family = []
    {
        for (const auto* candidate : { "Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK TC",
                                       "Noto Sans CJK KR", "Noto Sans CJK HK", "Noto Serif CJK JP" })
            if (isInstalled (candidate))
                return juce::String (candidate);

        return juce::String();
    }();
    return family;
}

void FontResolver::ensureFallbackFont()
{
    static std::once_flag once;
    std::call_once (once, []
    {
        const auto family = cjkFallbackFamily();
        if (family.isNotEmpty())
            juce::Font::setFallbackFontName (family);
    });
}

juce::Font makeThemeFont (const ThemeFont& font)
{
    juce::String chosen;

    for (auto piece : juce::StringArray::fromTokens (font.family, "|", {}))
    {
        piece = piece.trim();

        if (piece == "default")
        {
            chosen = juce::Font::getDefaultSansSerifFontName();
            break;
        }

        if (piece.isNotEmpty() && FontResolver::isInstalled (piece))
        {
            chosen = piece;
            break;
        }
    }

    int flags = juce::Font::plain;
    if (font.style == 1 || font.style == 3)
        flags |= juce::Font::bold;
    if (font.style == 2 || font.style == 3)
        flags |= juce::Font::italic;

    return FontResolver::makeFont (chosen, font.size, flags);
}

} // namespace zyo
