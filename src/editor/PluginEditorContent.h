#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "processor/ParameterChangeHub.h"
#include "services/MessageThreadPickup.h"
#include "controls/ModulationSelectorRow.h"
#include "editor/AudioDeviceNotice.h"
#include "editor/IConnectionOverlay.h"
#include "editor/Menu.h"
#include "editor/ModulationSourceRow.h"
#include "editor/SettingsMenu.h"
#include "editor/Spacer.h"
#include "panels/LadderGUI.h"
#include "panels/LissajouModUI.h"
#include "panels/NoiseOscUI.h"
#include "panels/OutGUI.h"
#include "panels/PolyvoksFilterGUI.h"
#include "panels/VCAGUI.h"
#include "panels/VPSUI.h"
#include "panels/VoicesSelectorGUI.h"
#include "panels/WestCoastFilterGUI.h"
#include "panels/XpanderFilterGUI.h"
#include "panels/ZYOGUI.h"

namespace zyo
{
class ZYOAudioProcessor;
class ZYOAudioProcessorEditor;
class IParameterControl;

// The editor window's one child: the top bar, every module panel, the selector and source rows,
// the connection overlay, the settings panel and the tooltip window. Built anew when the editor
// opens and after every theme change.
class PluginEditorContent : public juce::Component
{
public:
    using OverlayFactory = std::function<std::unique_ptr<IConnectionOverlay> (SharedDataObject*, ModulationSelectorRow&,
                                                                              PluginEditorContent&)>;

    static constexpr int kEditorWidth = 1670;
    static constexpr int kTopBarHeight = 35;
    static constexpr int kSelectorRowHeight = 80;
    static constexpr int kOutWidth = 110;
    static constexpr int kEnvelopeWidth = 180;
    static constexpr int kFilterWidth = 300;
    static constexpr int kVoicesWidth = 40;
    static constexpr int kLissajousWidth = 260;
    static constexpr int kMpePopupDelayMs = 100;
    static constexpr int kRandomizeAllId = 1, kLockAllId = 2, kUnlockAllId = 3, kSettingsId = 4;

    PluginEditorContent (ZYOAudioProcessor& processor, ZYOAudioProcessorEditor* editor);
    ~PluginEditorContent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    // Any thread: only records the oscillator or filter type (plain choice index); the message
    // thread switches the panels at its next pickup. The type parameters are followed through
    // the processor's hub, which calls this on the message thread.
    void parameterChanged (const juce::String& parameterID, float newValue);
    // Message thread: switches to the types recorded since the last pickup, at once.
    void applyRequestedTypes();

    // Whole-editor commands and the lock queries behind the context menu.
    bool areAllModulesLocked() const;
    bool isAnyModuleLocked() const;
    void setAllModulesLocked (bool locked);
    void randomizeAll();
    ControlMenu buildContextMenu() const;
    void handleContextMenuResult (int result);

    // Callbacks of the top bar and the settings panel.
    void showSettings();
    void hideSettings();
    void setMpeEnabled (bool on);
    void showMpeInfoPopup();
    void setOverlayMode (int mode);
    void onSettingsSaved();

    // Recolour the top bar's MPE button and overlay-cycle icon from its look-and-feel.
    static void updateMpeButton (Menu& bar);
    static void updateOverlayButton (Menu& bar);

    // The panels shown in the oscillator area for a type, in order (none for unknown types).
    std::vector<juce::Component*> oscillatorPanels (int type);
    juce::Component* filterPanel (int type);

    // How an overlay is made; when empty the content makes the real one (tests put a stand-in here).
    static OverlayFactory& overlayFactory();

    ZYOAudioProcessor& processor;
    ZYOAudioProcessorEditor* editor;
    Menu menu;
    ZYOGUI zyoGui;
    VPSUI vpsUi;
    NoiseOscUI noiseOscUi;
    LissajouModUI lissajouModUi;
    VoicesSelectorGUI voicesSelector;
    LadderGUI ladderGui;
    XpanderFilterGUI xpanderFilterGui;
    WestCoastFilterGUI westCoastFilterGui;
    PolyvoksFilterGUI polyvoksFilterGui;
    VCAGUI vcaGui;
    OutGUI outGui;
    spacer spacerPanel;
    ModulationSelectorRow selectorRow;
    ModulationSourceRow sourceRow;
    std::unique_ptr<SettingsMenu> settingsMenu;
    std::unique_ptr<IConnectionOverlay> connectionOverlay;
    int currentOscillatorType = 0;
    int currentFilterType = 0;
    std::vector<IGUIModule*> modules;
    int collapsedHeight = 537, expandedHeight = 960;
    bool mpePopupShown = false;
    juce::TooltipWindow tooltipWindow { this, 500 };
    // In the standalone: the line in the top bar while no audio output device is open.
    std::unique_ptr<AudioDeviceNotice> audioDeviceNotice;

private:
    void switchOscillator (int type);
    void switchFilter (int type);
    void takeOutPanel (juce::Component& panel);
    void refreshOverlayAfterSwitch();
    void applyClassicPitchBend();
    void showPopupMenuCustom();
    std::vector<IParameterControl*> currentFilterControls() const;
    IGUIModule* currentFilterModule() const;

    // Type changes recorded by the listener, -1 for none, and their pickup (after the panels it
    // switches, so it goes before them; the followers that trigger it go before it).
    std::atomic<int> requestedOscillatorType { -1 };
    std::atomic<int> requestedFilterType { -1 };
    MessageThreadPickup typeChangePickup { [this] { applyRequestedTypes(); } };
    std::vector<std::unique_ptr<ParameterFollower>> typeFollowers;

    // The main oscillator panel's graph (none without shared data), hidden while the settings
    // panel covers it.
    juce::Component* chaosGraph = nullptr;
    bool chaosGraphHiddenForSettings = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditorContent)
};

// The plain choice index of a type parameter, as the content reads it at construction.
int readChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);
// The user-interface scale to apply from the settings value; nothing for a value that is not
// finite or not above 0 (a hand-edited file), else the value limited to the panel's 0.5 to 1.5.
std::optional<float> sanitiseScreenScale (float stored);
} // namespace zyo
