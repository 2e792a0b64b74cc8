#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/BeatDivisionComboBox.h"
#include "controls/Extender.h"
#include "controls/LockableToggleButton.h"
#include "controls/MyComboBox.h"
#include "controls/SyncDrawerConfig.h"

#include <functional>
#include <memory>

namespace zyo
{
// A modulator's tempo-sync settings in a floating rounded box above its "SYNC" button: tempo sync
// and keyboard trigger toggles, and, while tempo sync is on, the beat division and sync mode.
// While open it lives in the component that holds the connection overlay, closes on a release
// anywhere else and names the undo step after the control being pressed.
class GenericSyncDrawer : public juce::Component,
                          public Extender,
                          public juce::Button::Listener
{
public:
    static constexpr int kBoxWidth = 160;

    // lookAndFeel may be null: the singleton's tempo-drawer look-and-feel is used then.
    GenericSyncDrawer (const SyncDrawerConfig& config, juce::AudioProcessorValueTreeState& state,
                       juce::UndoManager* undoManager, juce::LookAndFeel* laf);
    ~GenericSyncDrawer() override;

    // Opens above the anchor (nothing when already open or when no overlay host is found).
    void showDrawerAt (juce::Component* anchor);
    void hideDrawer();

    bool isAnySyncActive() const;
    void setControlsLocked (bool shouldBeLocked);
    void randomizeControls();

    // The painted box's height: with every present control when countAll, else as shown now.
    int getContentHeight (bool countAll = false) const;

    LockableToggleButton* getTempoSyncToggle() const noexcept { return tempoSyncToggle.get(); }
    LockableToggleButton* getKeyboardToggle() const noexcept { return keyboardToggle.get(); }
    BeatDivisionComboBox* getBeatDivisionBox() const noexcept { return beatDivisionBox.get(); }
    MyComboBox* getSyncModeBox() const noexcept { return syncModeBox.get(); }

    // Called after either toggle reported a click.
    std::function<void()> onSyncStateChanged;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::Component* getExtendedComponent() override { return this; }
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<LockableToggleButton> makeToggle (const juce::String& label, const juce::String& id,
                                                      std::unique_ptr<ButtonParameterAttachment>& attachment);
    void updateVisibility();
    bool isTempoSyncOn() const;
    juce::String transactionNameFor (juce::Component* pressed) const;

    SyncDrawerConfig config;
    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager* undoManager;
    std::unique_ptr<LockableToggleButton> tempoSyncToggle, keyboardToggle;
    std::unique_ptr<BeatDivisionComboBox> beatDivisionBox;
    std::unique_ptr<MyComboBox> syncModeBox;
    std::unique_ptr<ButtonParameterAttachment> tempoSyncAttachment, keyboardAttachment;
    std::unique_ptr<ComboBoxChoiceAttachment> syncModeAttachment;
    juce::DropShadowEffect shadow;
    juce::Component::SafePointer<juce::Component> anchor;
    juce::Component::SafePointer<juce::Component> homeParent;
    juce::Component::SafePointer<juce::Component> listenedTopLevel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericSyncDrawer)
};
} // namespace zyo
