/*
 * Constructs the panels' look-and-feels and supplies the few overrides in which they differ. Each
 * constructor hands its section name to the base class and then applies the theme, so an object is
 * fully themed once it exists. The button font overrides go through themedButtonFont(), which
 * reads the ThemeManager on each call instead of keeping a font.
 */
#include "themes/lookandfeel/ModuleLookAndFeels.h"

#include "themes/FontResolver.h"
#include "themes/ThemeManager.h"
#include "themes/lookandfeel/PresetExplorerLookAndFeel.h"

namespace zyo
{
juce::Font themedButtonFont (const juce::String& key)
{
    const auto& registry = ThemeManager::getInstance();
    auto entry = registry.getFont (key);

    // The fallback replaces the whole entry, not just its family, so a size given beside "default"
    // is dropped as well.
    if (entry.family == "default")
        entry = registry.getFont ("default.button");

    // This runs after the fallback, so a 14 from either entry becomes 12, while 13 or 15 passes
    // through unchanged. 14 is exact in a float, which makes the equality test reliable.
    if (entry.size == 14.0f)
        entry.size = 12.0f;

    return makeThemeFont (entry);
}

DefaultLookAndFeel::DefaultLookAndFeel() : CustomLookAndFeel ("")
{
    ThemeManager::getInstance();
    applyTheme();
}

// The name must reach the base class before applyTheme() runs, which the initialiser list
// guarantees. The same order holds in the constructors below, and a misspelt name would still
// compile.
ZYOscLookAndFeel::ZYOscLookAndFeel() : CustomLookAndFeel ("ZYOsc")
{
    ThemeManager::getInstance();
    applyTheme();
}

VoiceSelectorLookAndFeel::VoiceSelectorLookAndFeel() : CustomLookAndFeel ("VoiceSelector")
{
    ThemeManager::getInstance();
    applyTheme();
}

LadderLookAndFeel::LadderLookAndFeel() : CustomLookAndFeel ("Ladder")
{
    ThemeManager::getInstance();
    applyTheme();
}

XpanderFilterLookAndFeel::XpanderFilterLookAndFeel() : CustomLookAndFeel ("XpanderFilter")
{
    ThemeManager::getInstance();
    applyTheme();
}

WestCoastFilterLookAndFeel::WestCoastFilterLookAndFeel() : CustomLookAndFeel ("WestCoastFilter")
{
    ThemeManager::getInstance();
    applyTheme();
}

OutLookAndFeel::OutLookAndFeel() : CustomLookAndFeel ("Out")
{
    ThemeManager::getInstance();
    applyTheme();
}

VPSLookAndFeel::VPSLookAndFeel() : CustomLookAndFeel ("VPS")
{
    ThemeManager::getInstance();
    applyTheme();
}

VCALookAndFeel::VCALookAndFeel() : CustomLookAndFeel ("VCA")
{
    ThemeManager::getInstance();
    applyTheme();
}

MPEInputLookAndFeel::MPEInputLookAndFeel() : CustomLookAndFeel ("MPEInput")
{
    ThemeManager::getInstance();
    applyTheme();
}

LFOLookAndFeel::LFOLookAndFeel() : CustomLookAndFeel ("LFO")
{
    ThemeManager::getInstance();
    applyTheme();
}

PIM2LookAndFeel::PIM2LookAndFeel() : CustomLookAndFeel ("PIM2")
{
    ThemeManager::getInstance();
    applyTheme();
}

DualSlopeLookAndFeel::DualSlopeLookAndFeel() : CustomLookAndFeel ("DualSlope")
{
    ThemeManager::getInstance();
    applyTheme();
}

SyncTempoDrawerLookAndFeel::SyncTempoDrawerLookAndFeel() : CustomLookAndFeel ("SyncTempoDrawer")
{
    ThemeManager::getInstance();
    applyTheme();
}

SpacerLookAndFeel::SpacerLookAndFeel() : CustomLookAndFeel ("Spacer")
{
    ThemeManager::getInstance();
    applyTheme();
}

MenuBarLookAndFeel::MenuBarLookAndFeel() : CustomLookAndFeel ("MenuBar")
{
    ThemeManager::getInstance();
    applyTheme();
}

PresetManagerUILookAndFeel::PresetManagerUILookAndFeel() : CustomLookAndFeel ("PresetManagerUI")
{
    ThemeManager::getInstance();
    applyTheme();
}

SettingsLookAndFeel::SettingsLookAndFeel() : CustomLookAndFeel ("Settings")
{
    ThemeManager::getInstance();
    applyTheme();
}

// The result is a sum of juce::BubbleComponent placement flags: above (1) plus below (2) gives the
// default 3. A "BubblePos" property replaces the whole sum, so 4 allows the left side only.
int VPSLookAndFeel::getSliderPopupPlacement (juce::Slider& slider)
{
    // Above or below unless the slider asks otherwise.
    return (int) slider.getProperties().getWithDefault ("BubblePos", 3);
}

// The button and its height are ignored, so the theme alone decides the size, however tall the
// button is.
juce::Font MPEInputLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return themedButtonFont ("MPEInput.buttonFont");
}

juce::Font LFOLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return themedButtonFont ("LFO.buttonFont");
}

juce::Font PIM2LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The test is on the component's name, not its visible text, so renaming the component loses
    // the themed font. Other buttons get the framework's font, which is sized from the button's
    // height.
    if (button.getName() != "pim2ReseedButton")
        return LookAndFeel_V4::getTextButtonFont (button, buttonHeight);

    return themedButtonFont ("PIM2.buttonFont");
}

juce::Font DualSlopeLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return themedButtonFont ("DualSlope.buttonFont");
}

// The combo box takes ownership of the returned label, so each call has to create a new one.
juce::Label* PresetManagerUILookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    return PresetExplorerLookAndFeel::createPlainComboBoxLabel();
}

} // namespace zyo
