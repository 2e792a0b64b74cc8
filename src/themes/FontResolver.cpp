#include "themes/FontResolver.h"

#include "themes/CustomLookAndFeel.h"
#include "themes/FallbackTypeface.h"
#include "themes/lookandfeel/AlertBoxPainting.h"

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
    // Filled on the first call and kept until the process ends, so a font installed meanwhile is
    // not seen before a restart.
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

juce::String FontResolver::concreteFamily (const juce::String& family)
{
    if (family != "default" && ! isPlaceholder (family) && isInstalled (family))
        return family;

    // A placeholder is no real family name, so a font is made from it and its typeface is asked
    // for the name. Worked out once; empty when there is no typeface.
    static const juce::String defaultSans = []
    {
        const juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
        auto* typeface = font.getTypefacePtr().get();
        return typeface != nullptr ? typeface->getName() : juce::String();
    }();
    return defaultSans;
}

juce::Font FontResolver::makeFont (const juce::String& family, float height, int styleFlags)
{
    // Goes before the font is made, so that the resolving look-and-feel is in place by the time a
    // typeface is looked up.
    ensureFallbackFont();
    return juce::Font (resolveFamily (family), height, styleFlags);
}

juce::String FontResolver::cjkFallbackFamily()
{
    static const juce::String family = []
    {
        // JUCE 7 reads no font collections (.ttc), which is how Debian ships Noto CJK, so a
        // single-file family comes first.
        for (const auto* candidate : { "Droid Sans Fallback", "Noto Sans CJK JP", "IPAGothic", "VL Gothic",
                                       "WenQuanYi Micro Hei", "Noto Sans CJK SC" })
            if (isInstalled (candidate))
                return juce::String (candidate);

        // The empty result is cached too; callers then do without a fallback.
        return juce::String();
    }();
    return family;
}

juce::Typeface::Ptr FontResolver::typefaceForFont (const juce::Font& font)
{
    auto resolved = font;
    resolved.setTypefaceName (resolveFamily (font.getTypefaceName()));

    // What LookAndFeel::getTypefaceForFont does, without asking a look-and-feel again.
    auto primary = juce::Font::getDefaultTypefaceForFont (resolved);
    const auto fallbackFamily = cjkFallbackFamily();

    // When the primary already is the fallback family, pairing it with itself would add no glyphs,
    // so it is returned bare.
    if (primary == nullptr || fallbackFamily.isEmpty() || primary->getName() == fallbackFamily)
        return primary;

    auto fallback = juce::Font::getDefaultTypefaceForFont (juce::Font (fallbackFamily, font.getHeight(), juce::Font::plain));
    if (fallback == nullptr)
        return primary;

    return new FallbackTypeface (primary, fallback);
}

namespace
{
// Also draws the alert windows (the MPE notice), which have no parent to take a look-and-feel from.
class ResolvingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override { return FontResolver::typefaceForFont (font); }

    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&, juce::TextLayout& textLayout) override
    {
        AlertBoxPainting::draw (*this, g, alert, textLayout);
    }
};

// Deleted at JUCE's shutdown; a later request after a new start makes a new one.
class DefaultLookAndFeelHolder : private juce::DeletedAtShutdown
{
public:
    static void ensure()
    {
        if (instance == nullptr)
            instance = new DefaultLookAndFeelHolder();

        auto& current = juce::LookAndFeel::getDefaultLookAndFeel();
        // Once one of these two is the default, repeated calls stop here, so the typeface cache is
        // not emptied for each new font. A default of another class is replaced.
        if (dynamic_cast<ResolvingLookAndFeel*> (&current) == nullptr && dynamic_cast<CustomLookAndFeel*> (&current) == nullptr)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&instance->lookAndFeel);
            juce::Typeface::clearTypefaceCache(); // typefaces made before were not resolved
        }
    }

    ~DefaultLookAndFeelHolder() override
    {
        // JUCE must not keep a pointer to the member about to be destroyed; null sends it back to
        // its own default. Another look-and-feel set meanwhile is left alone.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        instance = nullptr;
    }

private:
    ResolvingLookAndFeel lookAndFeel;
    static inline DefaultLookAndFeelHolder* instance = nullptr;
};
} // namespace

void FontResolver::ensureFallbackFont()
{
    const auto family = cjkFallbackFamily();
    if (family.isNotEmpty() && juce::Font::getFallbackFontName() != family)
        juce::Font::setFallbackFontName (family);

    DefaultLookAndFeelHolder::ensure();
}

juce::Font makeThemeFont (const ThemeFont& font)
{
    juce::String chosen;

    // With "Foo| Arial |default" and Arial installed but not Foo, Foo is passed over, " Arial " is
    // trimmed and chosen, and "default" is not reached. If no piece matches, chosen stays empty
    // and makeFont resolves it to the default sans-serif.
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
    // Styles outside 1 to 3 stay plain.
    if (font.style == 1 || font.style == 3)
        flags |= juce::Font::bold;
    if (font.style == 2 || font.style == 3)
        flags |= juce::Font::italic;

    return FontResolver::makeFont (chosen, font.size, flags);
}

} // namespace zyo
