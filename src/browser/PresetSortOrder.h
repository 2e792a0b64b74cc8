#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// The order of the preset list when the table is sorted by one column: the
// column's text in natural order ignoring case (digit runs by value), ties by
// name ascending in both directions. Dates compare by calendar day.
class PresetSortOrder
{
public:
    PresetSortOrder (const juce::String& columnName, bool forwards);

    int compareElements (const juce::XmlElement* a, const juce::XmlElement* b) const;

    // "7 Mar 2026" as 20260307; -1 when the text is not such a date.
    static int dateKey (const juce::String& text);

private:
    juce::String key;
    int direction;
    bool byDate;
};
} // namespace zyo
