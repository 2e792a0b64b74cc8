#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// One row of the preset table, read from one ITEM element of the preset index.
// The element stays owned by the preset manager.
struct PresetEntry
{
    juce::String name;
    juce::String genre;
    juce::String description;
    juce::String path;
    juce::String oscType;
    juce::String filterType;
    juce::String bank;
    juce::String author;
    bool isProtected = false;
    juce::XmlElement* item = nullptr;

    static PresetEntry fromItem (juce::XmlElement& item);
};

// One table column, read from one COLUMN element of the index headers.
struct ColumnSpec
{
    // TableHeaderComponent property flags of the three kinds of column.
    static constexpr int lockColumnFlags = 9;      // visible, on the column menu
    static constexpr int unsortableFlags = 15;     // ... resizable, draggable
    static constexpr int sortableFlags = 31;       // ... sortable

    juce::String name;
    int columnId = 0;
    int width = 0;
    bool editable = false;
    int flags = sortableFlags;

    static ColumnSpec fromElement (const juce::XmlElement& element);
};
} // namespace zyo
