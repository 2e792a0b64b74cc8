#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zyo
{
// One edit of one parameter in the undo history, in normalised values. Undo and redo set the
// parameter as a control does, telling the host. Steps of the same parameter in one transaction
// merge into one (a drag is one step).
class ParameterChangeAction : public juce::UndoableAction
{
public:
    ParameterChangeAction (juce::AudioProcessorParameter& parameter, float before, float after);

    bool perform() override { return setTo (after); }
    bool undo() override { return setTo (before); }
    int getSizeInUnits() override { return (int) sizeof (*this); }
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override;

private:
    bool setTo (float value);

    juce::AudioProcessorParameter& parameter;
    const float before;
    const float after;
};
} // namespace zyo
