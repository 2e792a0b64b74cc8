#pragma once

#include "themes/ThemeData.h"

#include <map>

namespace zyo
{
// Which discovered themes load, in which order (every parent before its children), and why the
// others fail. Input: theme name -> parent names as listed.
struct ThemeLoadPlan
{
    juce::StringArray loadOrder;
    std::map<juce::String, juce::String> failures; // name -> reason text
};

ThemeLoadPlan planThemeLoad (const std::map<juce::String, juce::StringArray>& discovered);

// Completes record from the already loaded themes named in its own parents field, the last
// listed first: values the record defines win, then the last-listed parent's.
void inheritFromParents (ThemeData& record, const std::map<juce::String, ThemeData>& loaded);

} // namespace zyo
