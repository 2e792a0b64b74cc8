#pragma once

#include <juce_core/juce_core.h>

#include <functional>

#include "dsp/filters/XpanderFilterMode.h"

namespace zyo
{
// Reads the custom filter-bank files (*.json) of a folder and appends their
// valid modes to a filter-mode table: finite numbers, and a gain and feedback
// within what the built-in modes span. Creates the folder with an example bank
// when nothing exists at its path. Every problem skips only what failed and
// is reported through the log callback.
class FilterBankLoader
{
public:
    using Log = std::function<void (const juce::String&)>;

    static constexpr const char* kExampleFileName = "_example_custom_filters.json";
    static constexpr juce::int64 kMaxFileBytes = 4 * 1024 * 1024;

    static void load (const juce::File& folder, juce::Array<XpanderFilterMode>& table, const Log& log);

    // The example bank's text, with LF line ends (written with CR LF).
    static juce::String getExampleBankText();

private:
    static void createFolderWithExample (const juce::File& folder, const Log& log);
    static void loadFile (const juce::File& file, juce::Array<XpanderFilterMode>& table, const Log& log);
};
} // namespace zyo
