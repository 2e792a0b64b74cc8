#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zyo
{
// One program the host sees: a preset's name, its file and its bank.
struct PresetListEntry
{
    juce::String name;
    juce::String path;
    juce::String bank;
};

// Factory first, then banks and names without regard to case; exact-text ties
// are broken with case and finally by path, so the order is strict and total.
bool comesBeforeInProgramList (const PresetListEntry& a, const PresetListEntry& b);

// The program list from the ITEM children of the library index, sorted.
std::vector<PresetListEntry> buildProgramList (const juce::XmlElement& index);
} // namespace zyo
