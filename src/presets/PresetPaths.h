#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Where the preset library lives, and the checks that keep every path the
// library reads or writes inside it.
class PresetPaths
{
public:
    static const juce::String presetFileExtension;   // "noodle", without the dot
    static const juce::String indexFileExtension;    // "bowl", without the dot
    static const juce::String factoryBankName;       // "Factory"
    static const juce::String userBankName;          // "User"

    // Process-wide folders, fixed on first use.
    static const juce::File& presetsRootFolder();
    static const juce::File& factoryFolder();
    static const juce::File& userFolder();

    // The index file "noodles.bowl" directly in the presets root.
    static juce::File indexFile();

    // A name as exactly one file-name component: every character but path separators and
    // control characters, or an empty text when nothing usable is left ("", ".", "..").
    static juce::String toSingleFileNameComponent (const juce::String& name);

    // The preset file of a preset name in a bank folder directly below the root;
    // an empty File when either name cannot be one file-name component.
    static juce::File presetFileInBank (const juce::String& bankFolderName, const juce::String& presetName);

    // True when the file, with symbolic links resolved, lies below the presets root.
    static bool isInsidePresetsRoot (const juce::File& file);

    // True for an existing regular file with the ".noodle" extension inside the root.
    static bool isUsablePresetFile (const juce::File& file);

    // A path read from a preset, the index or a host state, turned into a preset
    // file only when it names a usable preset file. Paths written on Windows are
    // split on both separators and looked up as bank folder and file name below
    // this platform's presets root. Anything else gives an empty File.
    static juce::File resolvePresetPath (const juce::String& path);

private:
    PresetPaths() = delete;
};
} // namespace zyo
