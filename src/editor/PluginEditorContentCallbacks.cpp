/*
 * Carries out what the top bar and the settings panel ask for: switching MPE, cycling the overlay,
 * showing or hiding the settings, and applying saved settings. Each action changes the synth, the
 * overlay or the views first-hand and, for MPE, stores the choice in the singleton's config. The
 * two static update methods only recolour buttons from the state held in the bar, so mpeEnabled
 * and overlayMode must be set before they are called.
 */
#include "editor/PluginEditorContent.h"

#include "presets/PresetManager.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"

namespace zyo
{
namespace
{
// The MPE instrument's legacy mode accepts 0 to 96 semitones only.
constexpr int kMaxPitchbendRange = 96;
// The end of a juce::Range is exclusive, so 1 to 17 covers MIDI channels 1 to 16.
constexpr int kLegacyChannelsEnd = 17;

juce::Colour scaleChannels (juce::Colour c, bool lighten)
{
    return lighten ? lightenForHover (c) : darkenForPress (c);
}
} // namespace

//==============================================================================
void PluginEditorContent::updateMpeButton (Menu& bar)
{
    auto& lookAndFeel = bar.getLookAndFeel();
    const auto background = lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId);
    const auto text = bar.mpeEnabled ? lookAndFeel.findColour (juce::TextButton::buttonOnColourId)
                                     : lookAndFeel.findColour (juce::TextButton::textColourOffId);
    auto& button = bar.mpeButton;
    if (button.getButtonText() != "MPE")
        button.setButtonText ("MPE");
    button.setColour (juce::TextButton::buttonColourId, background);
    // Both text colours get the same value, so the look follows bar.mpeEnabled and not the
    // button's own toggle state.
    button.setColour (juce::TextButton::textColourOffId, text);
    button.setColour (juce::TextButton::textColourOnId, text);
    button.setColour (juce::ComboBox::outlineColourId, text);
    button.repaint();
}

void PluginEditorContent::updateOverlayButton (Menu& bar)
{
    auto& button = bar.overlayButton;
    auto* icon = button.getIcon();
    if (icon == nullptr)
        return;

    auto& lookAndFeel = bar.getLookAndFeel();
    const auto background = lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId);
    const auto off = lookAndFeel.findColour (juce::TextButton::textColourOffId);
    const auto on = lookAndFeel.findColour (juce::TextButton::buttonOnColourId);

    const auto mode = bar.overlayMode;
    // An unknown mode keeps the colours from the last valid one.
    if (mode < 0 || mode > 2)
    {
        icon->repaint();
        button.repaint();
        return;
    }

    // Mode 0 lights neither trace, mode 1 the left one and mode 2 both; the border is lit in modes
    // 1 and 2.
    icon->setGroupStroke ("leftTrace", mode >= 1 ? on : off);
    icon->setGroupStroke ("rightTrace", mode == 2 ? on : off);
    button.normalColour = background;
    button.hoverColour = scaleChannels (background, true);
    button.pressedColour = scaleChannels (background, false);
    button.borderColour = mode == 0 ? off : on;
    icon->repaint();
    button.repaint();
}

//==============================================================================
void PluginEditorContent::setMpeEnabled (bool on)
{
    auto& synth = processor.synth;
    // Setting the mode stops every voice, so a call that changes nothing must not reach the synth.
    if (on != synth.isMpeMode())
        synth.setMpeMode (on);   // stops every voice without tails, then the zone layout or legacy mode

    auto* singleton = ZYOSingleton::getInstance();
    if (singleton == nullptr)
        return;
    singleton->config.mpeMode = on;
    singleton->config.save();

    // mpePopupShown lasts as long as this content, while dontShowMpePopup is saved and holds for
    // later sessions.
    if (on && ! mpePopupShown && ! singleton->config.dontShowMpePopup)
    {
        juce::Component::SafePointer<PluginEditorContent> self (this);
        showMpeInfoPopup();
        if (self != nullptr)
            mpePopupShown = true;
    }
}

void PluginEditorContent::showMpeInfoPopup()
{
    // Not leaked: the last argument of enterModalState() below has the window deleted when it is
    // dismissed.
    auto* window = new juce::AlertWindow ("MPE Mode Enabled",
                                          "Some DAWs require additional configuration for MPE with VST3 plugins.\n\n"
                                          "For more information, see User Manual Appendix 3: MPE Configuration.",
                                          juce::MessageBoxIconType::InfoIcon);
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Don't show again", 2);

    const auto corner = menu.localPointToGlobal (juce::Point<int> (menu.mpeButton.getRight(), menu.mpeButton.getBottom()));
    window->setVisible (true);
    // Right-aligned with the button and 5 pixels below it: for a corner at (1600, 30) and a window
    // 400 wide, the window starts at (1200, 35).
    window->setBounds (corner.x - window->getWidth(), corner.y + 5, window->getWidth(), window->getHeight());

    // The answer reaches only the settings record: the content may be gone by then.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([] (int result)
    {
        if (result != 2)
            return;
        if (auto* singleton = ZYOSingleton::getInstance())
        {
            singleton->config.dontShowMpePopup = true;
            singleton->config.save();
        }
    }), true);
}

//==============================================================================
void PluginEditorContent::showSettings()
{
    if (settingsMenu == nullptr)
        return;

    // The animated views are frozen while the settings cover them; hideSettings() must undo each
    // of these steps.
    sourceRow.pim2Gui.showStaticImage (true);
    lissajouModUi.showStaticImage (true);
    if (chaosGraph != nullptr && ! chaosGraphHiddenForSettings)
    {
        // Records that the graph was hidden from here, so a repeated call does nothing more and
        // hideSettings() shows it again only in that case.
        chaosGraphHiddenForSettings = true;
        chaosGraph->setVisible (false);
    }

    // Added to the tree on first use only; later calls just resize it, show it and bring it to the
    // front with focus.
    if (settingsMenu->getParentComponent() != this)
        addAndMakeVisible (*settingsMenu);
    settingsMenu->setBounds (getLocalBounds());
    settingsMenu->setVisible (true);
    settingsMenu->toFront (true);
}

void PluginEditorContent::hideSettings()
{
    // Restores the views only; the visibility of the settings panel itself is not changed here.
    sourceRow.pim2Gui.showStaticImage (false);
    lissajouModUi.showStaticImage (false);
    if (chaosGraph != nullptr && chaosGraphHiddenForSettings)
    {
        chaosGraphHiddenForSettings = false;
        chaosGraph->setVisible (true);
        chaosGraph->repaint();
    }
}

void PluginEditorContent::setOverlayMode (int mode)
{
    if (mode < 0 || mode > 2 || connectionOverlay == nullptr)
        return;

    auto& overlay = *connectionOverlay;
    auto& component = overlay.getOverlayComponent();
    if (mode == 0)
    {
        if (overlay.isOverlayEnabled())
        {
            overlay.setOverlayEnabled (false);
            component.setVisible (false);
            component.repaint();
        }
        return;
    }

    // The numbering differs between bar and overlay: bar mode 1 is display mode 1, bar mode 2 is
    // display mode 0.
    const auto displayMode = mode == 1 ? 1 : 0;
    if (overlay.getDisplayMode() != displayMode)
    {
        // The display mode is set before the overlay is enabled, so it first appears in the right
        // one. Going from 1 to 2 ends here with a refresh, as the overlay is already on.
        overlay.setDisplayMode (displayMode);
        if (overlay.isOverlayEnabled())
        {
            overlay.markRoutesDirty();
            component.repaint();
        }
    }
    if (! overlay.isOverlayEnabled())
    {
        overlay.setOverlayEnabled (true);
        component.setVisible (true);
        overlay.markRoutesDirty();
        component.repaint();
    }
}

void PluginEditorContent::applyClassicPitchBend()
{
    auto* singleton = ZYOSingleton::getInstance();
    // Without a singleton the range is 2 semitones. A stored 200 is limited to 96 and a negative
    // value to 0.
    const auto stored = singleton != nullptr ? singleton->config.classicMidiPitchBendRange.load() : 2;
    const auto range = juce::jlimit (0, kMaxPitchbendRange, stored);
    processor.mpeInstrument.enableLegacyMode (range, juce::Range<int> (1, kLegacyChannelsEnd));
    // Set separately as well, so that the range holds even if legacy mode was already on.
    processor.mpeInstrument.setLegacyModePitchbendRange (range);
}

void PluginEditorContent::onSettingsSaved()
{
    // Emptied and rescanned under the library lock, so a host's program query in between never
    // walks a half-emptied index; the program list is marked for rebuilding.
    if (auto* presets = processor.presetManager.get())
        presets->rescanLibrary();

    // Follows the rescan, so the explorer is reset against the new library and not the old one.
    menu.presetManagerUi.presetsExplorer.resetAfterRescan();

    // Reapplies the settings of the mode in use, so saved changes take effect without toggling
    // MPE.
    if (processor.synth.isMpeMode())
        processor.synth.applyMpeZoneLayout();
    else
        applyClassicPitchBend();
}
} // namespace zyo
