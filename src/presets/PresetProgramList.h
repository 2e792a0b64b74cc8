#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

#include "presets/PresetListEntry.h"

namespace zyo
{
// The programs the host sees, built from the library index on the first query after it
// was marked dirty. Safe from any thread: every query takes the library lock.
class PresetProgramList
{
public:
    PresetProgramList (const juce::XmlElement& libraryIndex, juce::CriticalSection& libraryLock);

    void rebuild();
    int getNumPrograms();
    juce::String getProgramName (int index);
    void markDirty() noexcept { programListDirty = true; }

    std::vector<PresetListEntry> programList;
    std::atomic<bool> programListDirty { true };

private:
    const juce::XmlElement& index;
    juce::CriticalSection& lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetProgramList)
};
} // namespace zyo
