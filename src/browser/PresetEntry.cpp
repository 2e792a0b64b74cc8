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
    entry.item = &element;
    return entry;
}

ColumnSpec ColumnSpec::fromElement (const juce::XmlElement& column)
{
    ColumnSpec spec;
    spec.name = column.getStringAttribute ("name");
    spec.columnId = column.getIntAttribute ("columnId", 0);
    spec.width = column.getIntAttribute ("width", 0);
    spec.editable = column.getBoolAttribute ("editable", false);

    if (spec.name == "Protected")
        spec.flags = lockColumnFlags;
    else if (spec.name == "Description")
        spec.flags = unsortableFlags;
    else
        spec.flags = sortableFlags;

    return spec;
}
} // namespace zyo
