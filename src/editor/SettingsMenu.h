#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "controls/MyComboBox.h"

namespace zyo
{
class ConfigFile;

// The settings panel: six groups of controls over the settings record, "Save Settings" and
// "Cancel", a status line and two footer lines, in a scrolling area below a header bar. It
// reads the record once, when built; only "Save Settings" writes it back.
class SettingsMenu : public juce::Component
{
public:
    static constexpr int kManualQualityId = 6;
    static const juce::Colour statusColour;   // orange
    static const juce::Colour errorColour;    // red

    explicit SettingsMenu (ConfigFile& config);
    ~SettingsMenu() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows the manual group when "Manual" is chosen and limits the points slider to the array size.
    void onQualityChanged();
    // Copies the controls into the record, writes the file, then switches the theme (see .cpp).
    void saveSettings();

    std::function<void()> onClose;
    std::function<void()> onSettingsSaved;

    ConfigFile& config;
    int capturedModulationSampleRate = 512;
    int capturedOversamplingFactor = 0;
    // A theme chosen by a save whose write failed: the next successful save switches to it.
    bool themeSwitchPending = false;

    // "UI Quality Settings"
    std::unique_ptr<juce::GroupComponent> qualityGroup;
    std::unique_ptr<juce::Label> qualityLabel;
    std::unique_ptr<juce::ComboBox> qualityCombo;
    std::unique_ptr<juce::ToggleButton> sparksToggle;
    std::unique_ptr<juce::ToggleButton> openGLToggle;
    // "Manual Quality Settings": array size, refresh rate, alpha, pseudo-oscilloscope points
    std::unique_ptr<juce::GroupComponent> manualGroup;
    std::array<std::unique_ptr<juce::Label>, 4> manualLabels;
    std::array<std::unique_ptr<juce::Slider>, 4> manualSliders;
    // "Performance"
    std::unique_ptr<juce::GroupComponent> performanceGroup;
    std::unique_ptr<juce::ToggleButton> bypassToggle;
    std::unique_ptr<juce::Label> modulationRateLabel;
    std::unique_ptr<juce::ComboBox> modulationRateCombo;
    std::unique_ptr<juce::Label> oversamplingLabel;
    std::unique_ptr<juce::ComboBox> oversamplingCombo;
    // "User Settings"
    std::unique_ptr<juce::GroupComponent> userGroup;
    std::unique_ptr<juce::Label> usernameLabel;
    std::unique_ptr<juce::TextEditor> usernameEditor;
    std::unique_ptr<juce::ToggleButton> godModeToggle;
    std::unique_ptr<juce::ToggleButton> demoBanksToggle;
    // "Appearance"
    std::unique_ptr<juce::GroupComponent> appearanceGroup;
    std::unique_ptr<juce::Label> themeLabel;
    std::unique_ptr<juce::ComboBox> themeCombo;
    std::unique_ptr<juce::Label> scaleLabel;
    std::unique_ptr<juce::ComboBox> scaleCombo;
    // "MIDI Settings"
    std::unique_ptr<juce::GroupComponent> midiGroup;
    std::unique_ptr<juce::Label> classicBendLabel;
    std::unique_ptr<MyComboBox> classicBendCombo;
    std::unique_ptr<juce::Label> mpeBendLabel;
    std::unique_ptr<MyComboBox> mpeBendCombo;
    std::unique_ptr<juce::Label> slideModeLabel;
    std::unique_ptr<MyComboBox> slideModeCombo;
    std::unique_ptr<juce::ToggleButton> dynamicRangeToggle;
    std::unique_ptr<juce::Label> slideNoteLabel;

    juce::TextButton saveButton { "Save Settings" };
    juce::TextButton cancelButton { "Cancel" };
    juce::Label statusLabel, footerLabel1, footerLabel2;
    juce::Viewport viewport;
    juce::Component content;

private:
    juce::GroupComponent& addGroup (std::unique_ptr<juce::GroupComponent>& group, const juce::String& title);
    juce::Label& addLabel (juce::Component& parent, std::unique_ptr<juce::Label>& label, const juce::String& text);
    juce::ToggleButton& addToggle (juce::Component& parent, std::unique_ptr<juce::ToggleButton>& toggle,
                                   const juce::String& text, const juce::String& tooltip);
    void setupUIQualityControls();
    void setupPerformanceControls();
    void setupUserControls();
    void setupAppearanceControls();
    void setupMIDIControls();
    void setupSaveControls();
    void readSettings();
    void applySlideNoteRule();
    // The width of the caption column: the longest caption with its border, at least 120.
    int labelColumnWidth() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsMenu)
};
} // namespace zyo
