/*
 * Replays one parameter edit: perform and undo both go through setTo, which writes only when the
 * parameter holds another value.
 */
#include "processor/ParameterChangeAction.h"

namespace zyo
{
ParameterChangeAction::ParameterChangeAction (juce::AudioProcessorParameter& parameterToChange, float valueBefore,
                                              float valueAfter)
    : parameter (parameterToChange), before (valueBefore), after (valueAfter)
{
}

bool ParameterChangeAction::setTo (float value)
{
    // The first perform finds the value already set by the edit itself.
    if (parameter.getValue() != value)
        parameter.setValueNotifyingHost (value);
    // True even when nothing was written, since UndoManager takes false as a failed action.
    return true;
}

juce::UndoableAction* ParameterChangeAction::createCoalescedAction (juce::UndoableAction* next)
{
    // Two steps, 0.2 to 0.3 and 0.3 to 0.5, become one from 0.2 to 0.5.
    if (auto* change = dynamic_cast<ParameterChangeAction*> (next); change != nullptr && &change->parameter == &parameter)
        return new ParameterChangeAction (parameter, before, change->after);
    return nullptr;
}
} // namespace zyo
