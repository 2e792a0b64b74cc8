/*
 * Gives the browser its look-and-feels, colours, font and icons. The look-and-feels come from the
 * application singleton by slot, and the colour helpers work on whichever one the caller passes.
 * The icon functions test by cast whether they have the theme's own class, which holds the padlock
 * caches and the lock style, and do without it otherwise.
 */
#include "browser/BrowserLookAndFeel.h"

#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/FontResolver.h"

namespace zyo
{
namespace
{
juce::LookAndFeel* singletonLookAndFeel (LookAndFeelSlot slot)
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->getLookAndFeel (slot) : nullptr;
}
} // namespace

juce::LookAndFeel* presetExplorerLookAndFeel() { return singletonLookAndFeel (LookAndFeelSlot::presetExplorerLookAndFeel); }
juce::LookAndFeel* presetManagerUILookAndFeel() { return singletonLookAndFeel (LookAndFeelSlot::presetManagerUILookAndFeel); }
juce::LookAndFeel* defaultLookAndFeel() { return singletonLookAndFeel (LookAndFeelSlot::defaultLookAndFeel); }

bool godModeEnabled()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr && singleton->config.godMode;
}

juce::Colour lookAndFeelColour (juce::LookAndFeel& lookAndFeel, int colourId)
{
    return lookAndFeel.isColourSpecified (colourId) ? lookAndFeel.findColour (colourId) : juce::Colours::black;
}

juce::Colour lookAndFeelColour (const juce::Component& component, int colourId)
{
    // Asks the look-and-feel in force for the component; a colour set on the component itself is
    // not seen.
    return lookAndFeelColour (component.getLookAndFeel(), colourId);
}

juce::Colour readableHeaderTextColour (juce::LookAndFeel& lookAndFeel)
{
    // Brightness closer than this reads as one colour on the strip.
    constexpr float minimumBrightnessGap = 0.3f;
    const auto background = lookAndFeelColour (lookAndFeel, juce::TableHeaderComponent::backgroundColourId);
    const auto text = lookAndFeelColour (lookAndFeel, juce::TableHeaderComponent::textColourId);

    // Text of brightness 0.8 on 0.2 is kept, with a gap of 0.6; 0.5 on 0.4 has a gap of 0.1 and is
    // replaced.
    if (std::abs (text.getPerceivedBrightness() - background.getPerceivedBrightness()) >= minimumBrightnessGap)
        return text;

    return background.contrasting (1.0f);
}

juce::Font browserFont (float height, int styleFlags)
{
    // Comes first, so that the fallback is in place before a font is handed out.
    FontResolver::ensureFallbackFont();
    return juce::Font (height, styleFlags);
}

void drawThemedFilterIcon (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, float top, float width, float height,
                           juce::Colour colour)
{
    if (dynamic_cast<CustomLookAndFeel*> (&lookAndFeel) != nullptr)
        CustomLookAndFeel::drawFilterIcon (g, top, width, height, colour);
}

juce::Image padlockImage (PadlockUse use, int width, int height)
{
    auto* custom = dynamic_cast<CustomLookAndFeel*> (defaultLookAndFeel());

    // Without the theme's class there is no cache, so the icon is rendered in style 1 at each
    // call.
    if (custom == nullptr)
    {
        juce::Image image;
        createLockIconImage (width, height, 1, image);
        return image;
    }

    // One cache for each use: with a single one, two sizes shown together would keep replacing
    // each other.
    auto& cache = use == PadlockUse::tableCell ? custom->presetTableLockIconCache : custom->presetEditorLockIconCache;

    if (! cache.isValid() || cache.getWidth() != width || cache.getHeight() != height)
        createLockIconImage (width, height, custom->lockStyle, cache);

    // A juce::Image shares its pixels when copied, so drawing into the result would alter the
    // cached icon.
    return cache;
}
} // namespace zyo
