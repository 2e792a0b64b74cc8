#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ComboBoxChoiceAttachment.h"
#include "controls/IParameterControl.h"
#include "controls/OrderedListenerList.h"

#include <memory>

namespace zyo
{
class LockableAudioParameterChoice;
class ControlMenu;

// The drop-down of choice parameters: the framework's combo box with the control interface, a
// padlock drawn by the look-and-feel in place of the arrow while locked, and a right-click menu
// with "Randomize" and "Lock". Unbound instances serve as plain combo boxes. Message thread only.
class MyComboBox : public juce::ComboBox,
                   public IParameterControl
{
public:
    MyComboBox();
    ~MyComboBox() override;

    // Fills the box with itemTexts less its last entry (the placeholder), ids 1, 2, ...; sizes the
    // box 130 x 45; binds item k + 1 to choice k through a new attachment in attachmentHolder;
    // captions it above with the parameter's name (the caption goes into captionParent).
    void attachToParameter (juce::StringArray itemTexts, juce::Label& caption,
                            std::unique_ptr<ComboBoxChoiceAttachment>& attachmentHolder,
                            juce::Component& captionParent, const juce::String& parameterID,
                            juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager);

    // The lock and randomise target: the parameter when it is a lockable choice, else none.
    void setLockableParameter (juce::RangedAudioParameter* parameter);
    LockableAudioParameterChoice* getLockableParameter() const noexcept { return boundParameter; }

    // The right-click menu: its rows, the handler of a chosen id, and both on the desktop.
    ControlMenu buildPopupMenu() const;
    void handleMenuResult (int result);
    void showPopupMenuCustom();
    bool isMenuOpen() const noexcept { return menuOpen; }

    // Selects a random item with an asynchronous notification; nothing without items.
    void selectRandomItem();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // IParameterControl
    void addHighlightListener (HighlightListener* listener) override { highlightListeners.add (listener); }
    void removeHighlightListener (HighlightListener* listener) override { highlightListeners.remove (listener); }
    juce::String getParameterID() const override { return parameterID; }
    LockableRangeAudioParameter* getParameter() override;
    double getValue() const override;
    void setValue (double value, juce::NotificationType notification) override;
    juce::String getValueText() const override { return getText(); }
    void randomize() override;
    void setLocked (bool shouldBeLocked) override;
    bool isLocked() const override;
    std::vector<juce::Rectangle<float>> getConnectionAreas() const override;

protected:
    juce::String parameterID;

private:
    LockableAudioParameterChoice* boundParameter = nullptr;
    bool menuOpen = false;
    OrderedListenerList<HighlightListener> highlightListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyComboBox)
};
} // namespace zyo
