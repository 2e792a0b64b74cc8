#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zyo
{
// The rules for the preset files the browser creates and deletes: both only
// ever touch a ".noodle" file directly in, or below, the library's User folder.
class UserPresetFiles
{
public:
    // The preset name a text typed in the save dialog stands for: the text
    // without a ".noodle" extension (other dots belong to the name).
    static juce::String presetNameFromTyped (const juce::String& typed);

    // Why a typed name cannot become one file-name component; empty when it can.
    static juce::String problemWithName (const juce::String& name);

    // The User folder's file for a preset name, trailing white space removed.
    // Creates the User folder when it is missing. Fails when the name breaks the
    // rules, or when the file would lie outside User once links are resolved.
    static juce::Result saveTarget (const juce::String& name, juce::File& target);

    // True for an existing regular ".noodle" file inside User, links resolved.
    static bool isDeletableUserPreset (const juce::File& file);

    // Moves the file to the trash, or deletes it when there is no trash; true
    // only when the file is gone.
    static bool moveToTrashOrDelete (const juce::File& file);

private:
    UserPresetFiles() = delete;
};
} // namespace zyo
