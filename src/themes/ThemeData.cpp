/*
 * Looks up a theme's section styles by name; getModuleStyle inserts a missing section, while
 * findModuleStyle leaves the map unchanged.
 */
#include "themes/ThemeData.h"

namespace zyo
{
ThemeModuleStyle& ThemeData::getModuleStyle (const juce::String& sectionName)
{
    return modules[sectionName];
}

const ThemeModuleStyle* ThemeData::findModuleStyle (const juce::String& sectionName) const
{
    const auto found = modules.find (sectionName);
    return found != modules.end() ? &found->second : nullptr;
}

} // namespace zyo
