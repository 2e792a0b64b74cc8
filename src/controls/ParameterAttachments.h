#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterChangeHub.h"

#include <functional>

namespace zyo
{
// The framework's parameter attachments, with two differences. A change made on another thread
// (a host automates from its audio thread) only marks the parameter; the message thread shows it
// at its next pickup (the framework's own attachments post a message from the changing thread,
// which locks the message queue and may allocate). And the control follows its parameter through
// the processor's ParameterChangeHub, so making and deleting it takes no lock that the audio
// thread takes. A change made on the message thread reaches the control at once, as with the
// framework's.
//
// Every attachment is made and deleted on the message thread.
class ParameterAttachment
{
public:
    // parameterChanged receives the denormalised value, on the message thread.
    ParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> parameterChanged,
                         juce::UndoManager* undoManager = nullptr);

    // Calls parameterChanged with the parameter's current value.
    void sendInitialUpdate();

    // Control side (message thread), denormalised values.
    void setValueAsCompleteGesture (float newDenormalisedValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newDenormalisedValue);
    void endGesture();

private:
    void setIfChanged (float newDenormalisedValue);

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager = nullptr;
    std::function<void (float)> onChange;
    ParameterFollower follower;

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
