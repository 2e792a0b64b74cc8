#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/MessageThreadPickup.h"

#include <atomic>
#include <functional>

namespace zyo
{
// The framework's parameter attachments, with one difference: a change made on another thread
// (a host automates from its audio thread) only stores the value and marks the attachment; the
// message thread shows it at its next pickup. The framework's own attachments post a message
// from the changing thread, which locks the message queue and may allocate. A change made on
// the message thread reaches the control at once, as with the framework's.
//
// Every attachment is made and deleted on the message thread.
class ParameterAttachment : private juce::AudioProcessorParameter::Listener,
                            private MessageThreadPickup
{
public:
    // parameterChanged receives the denormalised value, on the message thread.
    ParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> parameterChanged,
                         juce::UndoManager* undoManager = nullptr);
    ~ParameterAttachment() override;

    // Calls parameterChanged with the parameter's current value.
    void sendInitialUpdate();

    // Control side (message thread), denormalised values.
    void setValueAsCompleteGesture (float newDenormalisedValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newDenormalisedValue);
    void endGesture();

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handlePickup() override;
    void setIfChanged (float newDenormalisedValue);

    juce::RangedAudioParameter& parameter;
    std::atomic<float> lastValue { 0.0f };
    juce::UndoManager* undoManager = nullptr;
    std::function<void (float)> onChange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAttachment)
};

// A slider that follows and writes a parameter, with the parameter's range, skew, interval and
// texts; dragging is one gesture.
class SliderParameterAttachment : private juce::Slider::Listener
{
public:
    SliderParameterAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider,
                               juce::UndoManager* undoManager = nullptr);
    ~SliderParameterAttachment() override;

    void sendInitialUpdate() { attachment.sendInitialUpdate(); }

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderParameterAttachment)
};

// A toggle button that follows and writes a parameter: on at 0.5 and above; a click writes 0 or 1.
class ButtonParameterAttachment : private juce::Button::Listener
{
public:
    ButtonParameterAttachment (juce::RangedAudioParameter& parameter, juce::Button& button,
                               juce::UndoManager* undoManager = nullptr);
    ~ButtonParameterAttachment() override;

    void sendInitialUpdate() { attachment.sendInitialUpdate(); }

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonParameterAttachment)
};
} // namespace zyo
