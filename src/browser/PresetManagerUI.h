#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "browser/CustomSaveButton.h"
#include "browser/InWindowNotice.h"
#include "browser/PluginContainedModal.h"
#include "browser/PresetsExplorer.h"
#include "browser/PseudoModalYNPrompt.h"
#include "browser/VoiceOrientationHold.h"

namespace zyo
{
// The live views that the browser overlay freezes while it covers the editor.
// The editor content sets the three pointers after building its panels (each may
// stay null) and the hooks that reach them, so the bar needs no panel classes.
struct FrozenViews
{
    juce::Component::SafePointer<juce::Component> noiseFieldPanel;
    juce::Component::SafePointer<juce::Component> lissajousPanel;
    juce::Component::SafePointer<juce::Component> chaosGraph;

    // Shows a still image of a panel's live view (true) or the live view again (false).
    std::function<void (juce::Component& panel, bool still)> showStaticImage;
    // The chaos graph's renderingPaused flag, and a request for a fresh frame.
    std::function<bool (juce::Component& graph)> isRenderingPaused;
    std::function<void (juce::Component& graph, bool paused)> setRenderingPaused;
    std::function<void (juce::Component& graph)> requestFrame;
};

// The preset bar in the editor's top bar: delete, previous, the current preset's
// name (with "*" while the sound differs from it), next and save. It owns the
// preset browser for its whole life and shows it in an overlay over the editor.
class PresetManagerUI : public juce::Component,
                        public juce::Button::Listener,
                        public juce::Timer
{
public:
    static constexpr int namePollMs = 100;

    explicit PresetManagerUI (PresetManager& manager);
    ~PresetManagerUI() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    void savePreset (bool softSave);
    void showPopupMenuCustom();
    void updateDeleteButton();
    void stepPreset (int delta);

    void openPresetBrowser();
    void closePresetBrowser();
    void showDeletePrompt();
    void confirmDeletePreset (const juce::String& path);
    void closeDeletePrompt();

    // The save dialog's answer: the typed name, or an empty text when cancelled.
    void saveDialogFinished (const juce::String& typed);

    // A message over the bar, for failures the user must hear about.
    void showNotice (const juce::String& message);
    InWindowNotice* getNotice() const noexcept { return notice.get(); }
    PseudoModalYNPrompt* getOverwritePrompt() const noexcept { return overwritePrompt.get(); }

    // Where the bar asks for a preset name. Empty: the name dialog inside the editor
    // (saveDialog). Tests answer through it; the answer may come later, on the
    // message thread.
    std::function<void (std::function<void (const juce::String&)> onNamed)> askForName;

    // How a confirmed delete removes a user preset file; true when it is gone.
    std::function<bool (const juce::File&)> removePresetFile;

    CustomSaveButton saveButton;
    juce::ShapeButton deleteButton { "deleteButton", juce::Colours::black, juce::Colours::black, juce::Colours::black };
    juce::ShapeButton nextButton { "nextButton", juce::Colours::black, juce::Colours::black, juce::Colours::black };
    juce::ShapeButton prevButton { "prevButton", juce::Colours::black, juce::Colours::black, juce::Colours::black };
    juce::TextButton presetNameButton;
    PresetsExplorer presetsExplorer;
    std::unique_ptr<PluginContainedModal> browserModal;
    // The name dialog of the last save, kept until the next save or the bar's end,
    // so no answer deletes the dialog it comes from.
    std::unique_ptr<PluginContainedModal> saveDialog;
    std::unique_ptr<PseudoModalYNPrompt> deletePrompt;
    PresetManager& presetManager;
    FrozenViews frozenViews;

private:
    // Still images and a paused chaos graph while the browser covers the editor.
    void freezeViews (bool frozen);
    void setShapeButtonColours (juce::ShapeButton& button, int normal, int over, int pressed);
    void writeUserPreset (const juce::String& name, const juce::File& target);
    void openNameDialog();
    void closeOverwritePrompt();
    juce::Rectangle<int> overlayStripBounds() const;
    juce::Component& findHost();

    VoiceOrientationHold orientationHold { presetManager };
    std::unique_ptr<PseudoModalYNPrompt> overwritePrompt;
    std::unique_ptr<InWindowNotice> notice;
    juce::String typedName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerUI)
};
} // namespace zyo
