/*
 * Builds the sorted program list for the host from the library index; the order depends on nothing
 * but the entries' bank, name and path, so equal indexes give equal lists.
 */
#include "presets/PresetListEntry.h"

#include <algorithm>

namespace zyo
{
bool comesBeforeInProgramList (const PresetListEntry& a, const PresetListEntry& b)
{
    const bool aFactory = a.bank == "Factory";
    const bool bFactory = b.bank == "Factory";

    // "Factory" comes before "Ambient", but the match is with case: "factory" sorts like other
    // banks.
    if (aFactory != bFactory)
        return aFactory;

    if (const auto bankOrder = a.bank.compareIgnoreCase (b.bank); bankOrder != 0)
        return bankOrder < 0;

    // Keeps "Pads" and "pads" apart as two groups; without this step their presets would mix by
    // name.
    if (const auto bankOrder = a.bank.compare (b.bank); bankOrder != 0)
        return bankOrder < 0;

    if (const auto nameOrder = a.name.compareIgnoreCase (b.name); nameOrder != 0)
        return nameOrder < 0;

    if (const auto nameOrder = a.name.compare (b.name); nameOrder != 0)
        return nameOrder < 0;

    return a.path.compare (b.path) < 0;
}

std::vector<PresetListEntry> buildProgramList (const juce::XmlElement& index)
{
    std::vector<PresetListEntry> list;

    for (auto* item : index.getChildIterator())
    {
        PresetListEntry entry { item->getStringAttribute ("Name"), item->getStringAttribute ("Path"),
                                item->getStringAttribute ("Bank") };

        if (entry.name.isNotEmpty() && entry.path.isNotEmpty())
            list.push_back (std::move (entry));
    }

    std::sort (list.begin(), list.end(), comesBeforeInProgramList);
    return list;
}
} // namespace zyo
