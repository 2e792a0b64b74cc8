#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

#include "services/ZYOSingleton.h"

namespace zyo
{
// What the processor needs of the theme system, which lives in a layer above it. The theme
// system installs these once at start-up; until then a processor builds no look-and-feels and
// its modulation sources take no theme colours. Message thread only.
struct ThemeHooks
{
    // Makes sure the theme registry exists, loads every theme and returns the current theme's name.
    std::function<juce::String()> loadThemes;
    // Creates the nineteen look-and-feels into the singleton's slots, each stored before the next
    // is made; a constructor's exception reaches the caller.
    std::function<void (ZYOSingleton&)> buildLookAndFeels;
    // The theme registry, whose change message means "the current theme changed".
    std::function<juce::ChangeBroadcaster*()> registry;
    // The current theme's modulation output colours.
    std::function<std::vector<juce::Colour>()> modulationOutputColours;

    bool isInstalled() const { return loadThemes && buildLookAndFeels && registry && modulationOutputColours; }

    static ThemeHooks& get();
};
} // namespace zyo
