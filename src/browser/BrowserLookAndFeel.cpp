#include "browser/BrowserLookAndFeel.h"

#include "services/ZYOSingleton.h"

namespace zyo
{
juce::LookAndFeel* presetExplorerLookAndFeel()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->presetExplorerLookAndFeel : nullptr;
}

juce::LookAndFeel* presetManagerUILookAndFeel()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->presetManagerUILookAndFeel : nullptr;
}

juce::LookAndFeel* defaultLookAndFeel()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->defaultLookAndFeel : nullptr;
}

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
    return lookAndFeelColour (component.getLookAndFeel(), colourId);
}

juce::Font browserFont (float height, int styleFlags)
{
    return juce::Font (height, styleFlags);
}

void drawThemedFilterIcon (juce::LookAndFeel&, juce::Graphics&, float, float, float, juce::Colour)
{
}

juce::Image padlockImage (int, int, int)
{
    return {};
}

void paintBrowserBackground (juce::Graphics& g, juce::Component& component)
{
    g.fillAll (lookAndFeelColour (component, juce::ResizableWindow::backgroundColourId));
}
} // namespace zyo
