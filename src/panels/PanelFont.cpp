/*
 * Looks the font family up once, on the first call, and reuses the answer afterwards, so a font
 * installed later goes unnoticed while the program stays loaded.
 */
#include "panels/PanelFont.h"

#include "themes/FontResolver.h"

namespace zyo
{
juce::Font getPanelFont (float height)
{
    static const juce::String family = []
    {
        for (const auto* preferred : { "Bahnschrift", "Helvetica Neue" })
            if (FontResolver::isInstalled (preferred))
                return juce::String (preferred);
        return juce::String();
    }();

    return family.isEmpty() ? juce::Font (height) : FontResolver::makeFont (family, height);
}
} // namespace zyo
