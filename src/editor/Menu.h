#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "browser/PresetManagerUI.h"
#include "editor/SVGIconButton.h"
#include "editor/UpdateNotice.h"
#include "services/UpdateCheck.h"
#include "themes/SVGEngraver.h"

namespace zyo
{
class PresetManager;

// The 35-pixel bar across the top of the editor: logo, version label with the update notice,
// the preset bar, and the overlay-cycle, MPE and settings buttons. The three button actions go
// to the owner through the callbacks.
class Menu : public juce::Component
{
public:
    static constexpr int kVersionLabelWidth = 250;

    explicit Menu (PresetManager& presetManager);
    ~Menu() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // "v1.2.6.4", with " ↗" while the update cache announces a newer version.
    juce::String getVersionText();
    // Where the version label starts (right of the logo).
    int getVersionLabelX() const;
    bool isUpdateAvailable() { return updateNotice.isUpdateAvailable(); }

    float presetBarCentreX = -1.0f;
    float presetBarWidth = 375.0f;
    PresetManagerUI presetManagerUi;
    SVGIconButton settingsButton;
    juce::TextButton mpeButton;
    SVGIconButton overlayButton;
    std::unique_ptr<SVGEngraver> logo;

    std::function<void()> onSettingsClicked;
    std::function<void (bool)> onMpeToggled;
    std::function<void (int)> onOverlayModeChanged;
    bool mpeEnabled = false;
    int overlayMode = 0;
    bool versionLabelHovered = false;

    // Opens the update dialog; replaced by tests.
    std::function<void (const version::VersionInfo&)> launchUpdateDialog;

private:
    void styleLogo();

    UpdateNotice updateNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu)
};

// Channel maths of the bar's hover and press colours: 1/1.1 towards white or black, alpha kept.
juce::Colour lightenForHover (juce::Colour colour);
juce::Colour darkenForPress (juce::Colour colour);
} // namespace zyo
