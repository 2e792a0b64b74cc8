#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ParameterAttachments.h"

namespace zyo
{
// Binds a combo box to a choice parameter item by item: the item with id k + 1 stands for
// choice k, however many items the box shows. (The framework's attachment spreads the items
// over the parameter's range by count, which maps a box without the placeholder choice to the
// wrong choices.) A choice without an item shows an empty box.
class ComboBoxChoiceAttachment : private juce::ComboBox::Listener
{
public:
    // Shows the parameter's current choice; writes nothing to the parameter.
    ComboBoxChoiceAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBox,
                              juce::UndoManager* undoManager = nullptr);
    ~ComboBoxChoiceAttachment() override;

private:
    void setValue (float choice);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& box;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxChoiceAttachment)
};
} // namespace zyo
