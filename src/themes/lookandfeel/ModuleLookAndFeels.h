#pragma once

#include "themes/CustomLookAndFeel.h"

namespace zyo
{
// The panels' look-and-feels. Each is themed once, in its constructor, from the current theme's
// section of its module name (Default: theme-wide values only). A theme change replaces them all.

class DefaultLookAndFeel : public CustomLookAndFeel
{
public:
    DefaultLookAndFeel();
};

class ZYOscLookAndFeel : public CustomLookAndFeel
{
public:
    ZYOscLookAndFeel();
};

class VoiceSelectorLookAndFeel : public CustomLookAndFeel
{
public:
    VoiceSelectorLookAndFeel();
};

class LadderLookAndFeel : public CustomLookAndFeel
{
public:
    LadderLookAndFeel();
};

class XpanderFilterLookAndFeel : public CustomLookAndFeel
{
public:
    XpanderFilterLookAndFeel();
};

class WestCoastFilterLookAndFeel : public CustomLookAndFeel
{
public:
    WestCoastFilterLookAndFeel();
};

class OutLookAndFeel : public CustomLookAndFeel
{
public:
    OutLookAndFeel();
};

// Value bubbles above or below unless the slider's "BubblePos" says otherwise.
class VPSLookAndFeel : public CustomLookAndFeel
{
public:
    VPSLookAndFeel();
    int getSliderPopupPlacement (juce::Slider&) override;
};

class VCALookAndFeel : public CustomLookAndFeel
{
public:
    VCALookAndFeel();
};

// Text buttons take the theme font "MPEInput.buttonFont".
class MPEInputLookAndFeel : public CustomLookAndFeel
{
public:
    MPEInputLookAndFeel();
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

// Text buttons take the theme font "LFO.buttonFont".
class LFOLookAndFeel : public CustomLookAndFeel
{
public:
    LFOLookAndFeel();
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

// Only a text button named "pim2ReseedButton" takes the theme font "PIM2.buttonFont".
class PIM2LookAndFeel : public CustomLookAndFeel
{
public:
    PIM2LookAndFeel();
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

// Text buttons take the theme font "DualSlope.buttonFont".
class DualSlopeLookAndFeel : public CustomLookAndFeel
{
public:
    DualSlopeLookAndFeel();
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

// Theme files have no section of this name: theme-wide values and the "default" gradient.
class SyncTempoDrawerLookAndFeel : public CustomLookAndFeel
{
public:
    SyncTempoDrawerLookAndFeel();
};

class SpacerLookAndFeel : public CustomLookAndFeel
{
public:
    SpacerLookAndFeel();
};

// The three system look-and-feels below (and PresetExplorerLookAndFeel) are themed from
// "defaultSystemGUI" and then from their own section.

class MenuBarLookAndFeel : public CustomLookAndFeel
{
public:
    MenuBarLookAndFeel();
};

// Combo box labels may be squeezed horizontally before they are cut short.
class PresetManagerUILookAndFeel : public CustomLookAndFeel
{
public:
    PresetManagerUILookAndFeel();
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
};

class SettingsLookAndFeel : public CustomLookAndFeel
{
public:
    SettingsLookAndFeel();
};

// The themed font of a text-button key: the key's entry, or "default.button" when the entry's
// family is "default"; a size of exactly 14 becomes 12.
juce::Font themedButtonFont (const juce::String& key);

} // namespace zyo
