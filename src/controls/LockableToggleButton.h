#pragma once

#include "controls/IParameterControl.h"
#include "controls/LockIcon.h"
#include "controls/MyToggleButton.h"
#include "controls/OrderedListenerList.h"
#include "controls/ParameterAttachments.h"

namespace zyo
{
// A toggle bound to a lockable on/off parameter: shows a padlock while locked, reports the
// pointer to highlight listeners and takes part in randomising and locking.
class LockableToggleButton : public MyToggleButton,
                             public IParameterControl
{
public:
    LockableToggleButton (const juce::String& buttonName, int glowSize);
    ~LockableToggleButton() override;

    // Captions the toggle and binds its button through a new attachment in the holder, with the
    // given undo manager (panels pass the shared one; the sync drawer none, it names its steps).
    void bindToParameter (std::unique_ptr<ButtonParameterAttachment>& holder, const juce::String& id,
                          juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager);

    LockIcon& getLockIcon() noexcept { return lockIcon; }
    // Sends highlightStarted / highlightEnded with this toggle to every listener.
    void notifyHighlight (bool started);

    void resized() override;

    // IParameterControl
    void addHighlightListener (HighlightListener* listener) override { highlightListeners.add (listener); }
    void removeHighlightListener (HighlightListener* listener) override { highlightListeners.remove (listener); }
    juce::String getParameterID() const override { return parameterID; }
    LockableRangeAudioParameter* getParameter() override;
    double getValue() const override { return shapeButton.getToggleState() ? 1.0 : 0.0; }
    void setValue (double value, juce::NotificationType notification) override;
    juce::String getValueText() const override { return shapeButton.getToggleState() ? "On" : "Off"; }
    void randomize() override { shapeButton.randomizeState(); }
    void setLocked (bool shouldBeLocked) override;
    bool isLocked() const override { return shapeButton.isParameterLocked(); }
    std::vector<juce::Rectangle<float>> getConnectionAreas() const override;

private:
    juce::String parameterID;
    LockIcon lockIcon;
    OrderedListenerList<HighlightListener> highlightListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockableToggleButton)
};
} // namespace zyo
