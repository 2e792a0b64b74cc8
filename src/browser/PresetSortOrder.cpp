/*
 * Compares two elements of the preset list by one attribute, as the comparator for an XML child
 * sort. Date columns are turned into day numbers first, other columns are compared as text, and
 * the direction is applied to the column's result but not to the name tie-break.
 */
#include "browser/PresetSortOrder.h"

namespace zyo
{
PresetSortOrder::PresetSortOrder (const juce::String& columnName, bool forwards)
    : key (columnName), direction (forwards ? 1 : -1), byDate (columnName == "Date")
{
}

int PresetSortOrder::dateKey (const juce::String& text)
{
    static const juce::StringArray months { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const auto parts = juce::StringArray::fromTokens (text.trim(), " ", {});

    if (parts.size() != 3 || ! parts[0].containsOnly ("0123456789") || ! parts[2].containsOnly ("0123456789"))
        return -1;

    const auto day = parts[0].getIntValue();
    // An unknown month gives index -1, so 0 here, which the range check below rejects.
    const auto month = months.indexOf (parts[1], true) + 1;
    const auto year = parts[2].getIntValue();

    if (month < 1 || day < 1 || day > 31 || year < 1 || year > 9999)
        return -1;

    // Number order is calendar order: 31 Dec 2025 gives 20251231, below 20260101 for 1 Jan 2026.
    return year * 10000 + month * 100 + day;
}

int PresetSortOrder::compareElements (const juce::XmlElement* a, const juce::XmlElement* b) const
{
    const auto textA = a->getStringAttribute (key);
    const auto textB = b->getStringAttribute (key);
    auto c = 0;

    if (byDate)
    {
        const auto dayA = dateKey (textA);
        const auto dayB = dateKey (textB);

        // One unreadable date is enough to compare the pair as text.
        if (dayA >= 0 && dayB >= 0)
            c = dayA < dayB ? -1 : (dayA > dayB ? 1 : 0);
        else
            c = textA.compareNatural (textB, false);
    }
    else
    {
        c = textA.compareNatural (textB, false);
    }

    if (c != 0)
        return c * direction;

    return a->getStringAttribute ("Name").compareNatural (b->getStringAttribute ("Name"), false);
}
} // namespace zyo
