/*
 * Fills the ThemeHooks table with functions that forward to the theme registry and the
 * look-and-feel builder. The registry is not touched during installation; it is built when one of
 * the hooks that need it first runs.
 */
#include "themes/ThemeSystem.h"

#include "services/ThemeHooks.h"
#include "themes/LookAndFeelSet.h"
#include "themes/ThemeManager.h"

namespace zyo
{
void installThemeSystem()
{
    auto& hooks = ThemeHooks::get();

    hooks.loadThemes = []
    {
        auto& registry = ThemeManager::getInstance();
        registry.loadThemes();
        return registry.currentTheme.name;
    };

    hooks.buildLookAndFeels = [] (ZYOSingleton& singleton) { buildLookAndFeelSet (singleton); };

    hooks.registry = []() -> juce::ChangeBroadcaster* { return &ThemeManager::getInstance(); };

    hooks.modulationOutputColours = []
    {
        const auto& colours = ThemeManager::getInstance().currentTheme.modulationOutputColors;
        // Copied into a vector, so the caller's colours survive a later change of the current
        // theme.
        return std::vector<juce::Colour> (colours.begin(), colours.end());
    };
}

} // namespace zyo
