/*
 * Hands views plain JUCE colours and fonts taken from their look-and-feel, the theme manager and
 * the font resolver; a missing theme gives an empty result instead of an error.
 */
#include "visuals/ViewTheme.h"

#include "themes/CustomLookAndFeel.h"
#include "themes/FontResolver.h"
#include "themes/ThemeManager.h"

namespace zyo::viewtheme
{
juce::Colour withAlpha (juce::Colour colour, float alpha) noexcept
{
    // The range is settled before the cast, so the byte cannot wrap; 0.25 gives 63.75 and so 64.
    const auto byte = alpha <= 0.0f ? 0 : (alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f));
    return colour.withAlpha ((juce::uint8) byte);
}

std::optional<std::pair<juce::Colour, juce::Colour>> backgroundGradient (const juce::Component& view)
{
    const auto* laf = dynamic_cast<const CustomLookAndFeel*> (&view.getLookAndFeel());
    if (laf == nullptr || laf->backgroundGradient == nullptr || ! laf->hasBackgroundGradient)
        return std::nullopt;
    // Sampling at 1.0 gives the end colour however many stops lie between.
    return std::pair { laf->backgroundGradient->getColour (0), laf->backgroundGradient->getColourAtPosition (1.0) };
}

juce::Array<juce::Colour> texturePadColours()
{
    // Asking for colours must not create the manager as a side effect.
    if (auto* themes = ThemeManager::getInstanceWithoutCreating())
        return themes->getCurrentTheme().texturePadColors;
    return {};
}

juce::Font font (const juce::String& family, float height, int styleFlags)
{
    return FontResolver::makeFont (family, height, styleFlags);
}

juce::Font defaultFont (float height)
{
    return juce::Font (height);
}

void prepareFonts()
{
    FontResolver::ensureFallbackFont();
}
} // namespace zyo::viewtheme
