#pragma once

#include "browser/PresetsExplorer.h"

namespace zyo
{
// The padlock of a protected preset in the table's lock column. It swallows
// presses: a click on a lock cell does not select the row.
class PresetsExplorer::LockCustomComponent : public juce::Component
{
public:
    explicit LockCustomComponent (PresetsExplorer& owner);
    ~LockCustomComponent() override;

    void paint (juce::Graphics&) override;

    PresetsExplorer& owner;
    int row = -1;
    int columnId = -1;
    bool locked = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockCustomComponent)
};

// A table cell edited in place, for columns the index marks editable. The edit
// changes the index entry only, never the preset file.
class PresetsExplorer::EditableTextCustomComponent : public juce::Label
{
public:
    explicit EditableTextCustomComponent (PresetsExplorer& owner);
    ~EditableTextCustomComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void textWasEdited() override;

    PresetsExplorer& owner;
    int row = -1;
    int columnId = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableTextCustomComponent)
};
} // namespace zyo
