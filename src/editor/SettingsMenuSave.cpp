/*
 * Copies the state of the settings controls into config, saves it to file, and only then informs
 * the rest of the editor. Most combo boxes go through lookUp, which turns a 1-based item id into a
 * table value and keeps the old value when nothing is selected. A failed write ends with an error
 * message, before the callback and the theme switch. themeSwitchPending carries a switch that has
 * not been made yet over to a later save.
 */
#include "editor/SettingsMenu.h"

#include "editor/ScreenScaleFit.h"
#include "services/ConfigFile.h"
#include "themes/ThemeManager.h"

#include <utility>

namespace zyo
{
namespace
{
// Maps ids 1 to N onto entries 0 to N - 1: id 3 in the rates table gives 1024. Any other id
// returns false and leaves target untouched.
template <typename T, size_t N>
bool lookUp (int id, const T (&values)[N], T& target)
{
    if (id < 1 || id > (int) N)
        return false;
    target = values[id - 1];
    return true;
}

// For atomic settings the plain lookup fills a local first, so the atomic is stored once and only
// for a valid id.
template <typename T, size_t N>
bool lookUp (int id, const T (&values)[N], std::atomic<T>& target)
{
    T value {};
    if (! lookUp (id, values, value))
        return false;
    target.store (value);
    return true;
}
} // namespace

void SettingsMenu::saveSettings()
{
    // An empty selection (id 0) leaves a setting as it is rather than writing -1.
    const auto quality = qualityCombo->getSelectedId();
    if (quality == kManualQualityId)
    {
        // -1 marks manual mode, while the branch below stores a preset as id - 1, so id 3 becomes
        // 2. The slider values are written only here, so choosing a preset keeps the earlier
        // manual values.
        config.chaosGraphPresetQuality = -1;
        config.chaosGraphArraySize = (int) manualSliders[0]->getValue();
        config.chaosGraphRefreshRate = (int) manualSliders[1]->getValue();
        config.chaosGraphAlpha = (float) manualSliders[2]->getValue();
        config.chaosGraphPseudoOscilloscopePoints = (int) manualSliders[3]->getValue();
    }
    else if (quality > 0)
    {
        config.chaosGraphPresetQuality = quality - 1;
    }

    if (oversamplingCombo->getSelectedId() > 0)
        config.generalOversamplingFactor = oversamplingCombo->getSelectedId() - 1;
    config.aggressiveOscillatorsBypass = bypassToggle->getToggleState();
    config.sparksAndGlitter = sparksToggle->getToggleState();
    config.openGLEnabled = openGLToggle->getToggleState();
    config.username = usernameEditor->getText();
    config.godMode = godModeToggle->getToggleState();
    config.showDemoBanks = demoBanksToggle->getToggleState();

    // The record takes the name now, so a switch asked for by a save that fails is remembered
    // for the next save rather than read back from the record.
    const auto themeIndex = themeCombo->getSelectedItemIndex();
    if (themeIndex >= 0)
    {
        const auto chosen = themeCombo->getItemText (themeIndex);
        themeSwitchPending = themeSwitchPending || chosen != config.themeName;
        config.themeName = chosen;
    }

    static constexpr int rates[] = { 256, 512, 1024, 2048 };
    static constexpr int classicRanges[] = { 1, 2, 7, 12, 24 };
    static constexpr int mpeRanges[] = { 12, 24, 48 };
    static constexpr int slideModes[] = { 0, 1, 2 };
    lookUp (scaleCombo->getSelectedId(), kListedScreenScales, config.screenScale);
    lookUp (modulationRateCombo->getSelectedId(), rates, config.modulationSampleRate);
    lookUp (classicBendCombo->getSelectedId(), classicRanges, config.classicMidiPitchBendRange);
    lookUp (mpeBendCombo->getSelectedId(), mpeRanges, config.mpePitchBendRange);
    // lookUp deduces one type from both the table and the target, so a local int receives the
    // value and the assignment converts it if needed.
    int slideMode = 0;
    if (lookUp (slideModeCombo->getSelectedId(), slideModes, slideMode))
        config.slideMode = slideMode;
    config.slideDynamicFullRange = dynamicRangeToggle->getToggleState();

    // The file first: a theme switch rebuilds the editor, and with it this panel, so an error
    // shown after it would be lost. A failed write switches nothing.
    if (! config.save())
    {
        statusLabel.setText ("Error: Failed to save settings to file.", juce::dontSendNotification);
        statusLabel.setColour (juce::Label::textColourId, errorColour);
        return;
    }

    // The callback may destroy this panel. The SafePointer then turns null, and no member may be
    // touched.
    juce::Component::SafePointer<SettingsMenu> self (this);
    if (onSettingsSaved)
        onSettingsSaved();
    if (self == nullptr)
        return;

    // This function does not update the captured values, so the restart notice returns on later
    // saves until the setting is back at its captured value.
    const auto rateChanged = config.modulationSampleRate != capturedModulationSampleRate;
    const auto oversamplingChanged = config.generalOversamplingFactor != capturedOversamplingFactor;
    juce::String text ("Settings saved!");
    if (rateChanged || oversamplingChanged)
        text << " "
             << (rateChanged && oversamplingChanged ? "Modulation sample rate and oversampling changes require"
                 : rateChanged                      ? "Modulation sample rate change requires"
                                                    : "Oversampling change requires")
             << " restart.";
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, statusColour);

    // The flag is cleared before setTheme runs, since no member may be touched once the switch has
    // rebuilt the editor.
    if (std::exchange (themeSwitchPending, false))
        ThemeManager::getInstance().setTheme (config.themeName);
}
} // namespace zyo
