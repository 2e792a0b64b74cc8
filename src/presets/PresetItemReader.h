#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zyo
{
// Summarises one preset file into the "ITEM" record the browser and the host
// program list show.
class PresetItemReader
{
public:
    // A new ITEM, or null for a wrong extension or a file that cannot be read or parsed.
    static std::unique_ptr<juce::XmlElement> readPresetItem (const juce::File& file);

    static juce::String oscillatorTypeName (int index);
    static juce::String filterTypeName (int index);

    // "7 Mar 2026": day without leading zero, English month abbreviation, year; local time.
    static juce::String formatDate (juce::Time time);

private:
    PresetItemReader() = delete;
};
} // namespace zyo
