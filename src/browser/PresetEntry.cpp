/*
 * Turns XML elements of the preset index into plain row and column records. Missing attributes
 * become empty strings, zero or false, so neither function fails on an incomplete element.
 */
#include "browser/PresetEntry.h"

namespace zyo
{
PresetEntry PresetEntry::fromItem (juce::XmlElement& element)
{
    PresetEntry entry;
    entry.name = element.getStringAttribute ("Name");
    entry.genre = element.getStringAttribute ("Genre");
    entry.description = element.getStringAttribute ("Description");
    entry.path = element.getStringAttribute ("Path");
    entry.oscType = element.getStringAttribute ("OscType");
    entry.filterType = element.getStringAttribute ("FilterType");
    entry.bank = element.getStringAttribute ("Bank");
    entry.author = element.getStringAttribute ("Author");
    entry.isProtected = element.getBoolAttribute ("Protected", false);
    // Borrowed, not copied: the entry must be dropped once this element is deleted, while its
    // strings stay valid.
    entry.item = &element;
    return entry;
}

ColumnSpec ColumnSpec::fromElement (const juce::XmlElement& element)
{
    ColumnSpec column;
    // Lower case here, unlike "Name" in fromItem(); attribute lookup is case-sensitive.
    column.name = element.getStringAttribute ("name");
    column.columnId = element.getIntAttribute ("columnId", 0);
    column.width = element.getIntAttribute ("width", 0);
    column.editable = element.getBoolAttribute ("editable", false);

    if (column.name == "Protected")
        column.flags = lockColumnFlags;
    else if (column.name == "Description")
        column.flags = unsortableFlags;
    else
        column.flags = sortableFlags;

    return column;
}
} // namespace zyo
