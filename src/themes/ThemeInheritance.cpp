/*
 * Decides which themes can load and in what order, then fills each theme's gaps from its parents.
 * Planning first finds the themes whose whole ancestry exists and has no cycle, gives the rest a
 * failure text, and then sorts the good ones so that parents precede children. Merging relies on
 * that order: a parent is already complete when a child copies from it, so values of grandparents
 * arrive through the parent.
 */
#include "themes/ThemeInheritance.h"

#include <deque>
#include <set>

namespace zyo
{
ThemeLoadPlan planThemeLoad (const std::map<juce::String, juce::StringArray>& discovered)
{
    ThemeLoadPlan plan;

    // Passes: a theme is ready when every parent was resolved before the pass began. Nothing
    // loops: at most one pass more than there are themes.
    std::set<juce::String> resolved;
    std::set<juce::String> unresolved;
    for (const auto& entry : discovered)
        unresolved.insert (entry.first);

    for (size_t pass = 0; pass <= discovered.size() && ! unresolved.empty(); ++pass)
    {
        // Collected apart, since erasing from unresolved while the loop walks it would invalidate
        // the iterator. With C under B under A, the passes resolve A, then B, then C.
        std::vector<juce::String> ready;

        for (const auto& name : unresolved)
        {
            bool allResolved = true;
            for (const auto& parent : discovered.at (name))
                allResolved = allResolved && resolved.count (parent) > 0;

            if (allResolved)
                ready.push_back (name);
        }

        // A pass without progress means that the rest wait on a missing parent, a cycle or each
        // other.
        if (ready.empty())
            break;

        for (const auto& name : ready)
        {
            resolved.insert (name);
            unresolved.erase (name);
        }
    }

    for (const auto& name : unresolved)
    {
        juce::String reason = "Is part of an inheritance cycle or depends on another failed theme.";

        // The first missing parent in listed order is reported. A child of such a theme has an
        // existing parent and so keeps the general reason.
        for (const auto& parent : discovered.at (name))
            if (discovered.count (parent) == 0)
            {
                reason = "Parent theme '" + parent + "' does not exist.";
                break;
            }

        plan.failures[name] = reason;
    }

    // Kahn's method over the resolved themes, first in first out.
    std::map<juce::String, int> inDegree;
    std::map<juce::String, juce::StringArray> children;

    for (const auto& name : resolved)
    {
        const auto& parents = discovered.at (name);
        // A parent listed twice counts twice here and also adds the child twice below, so the
        // count still reaches 0.
        inDegree[name] = parents.size();
        for (const auto& parent : parents)
            children[parent].add (name);
    }

    std::deque<juce::String> queue;
    for (const auto& entry : inDegree)
        if (entry.second == 0)
            queue.push_back (entry.first);

    while (! queue.empty())
    {
        const auto name = queue.front();
        queue.pop_front();
        plan.loadOrder.add (name);

        for (const auto& child : children[name])
            if (--inDegree[child] == 0)
                queue.push_back (child);
    }

    return plan;
}

void inheritFromParents (ThemeData& record, const std::map<juce::String, ThemeData>& loaded)
{
    // Backwards, because the first value inserted stays: with parents "A, B", B fills the gaps
    // before A.
    for (int i = record.parents.size(); --i >= 0;)
    {
        const auto found = loaded.find (record.parents[i]);
        if (found == loaded.end())
            continue;

        const auto& parent = found->second;

        // insert() keeps an existing key: the record's own values win.
        record.colours.insert (parent.colours.begin(), parent.colours.end());
        record.floatValues.insert (parent.floatValues.begin(), parent.floatValues.end());
        record.fonts.insert (parent.fonts.begin(), parent.fonts.end());

        for (const auto& [sectionName, parentSection] : parent.modules)
        {
            auto& section = record.getModuleStyle (sectionName);
            section.colours.insert (parentSection.colours.begin(), parentSection.colours.end());
            section.floatValues.insert (parentSection.floatValues.begin(), parentSection.floatValues.end());

            // A gradient is taken whole, never mixed field by field; the two colour lists below
            // work the same way.
            if (! section.gradient.present && parentSection.gradient.present)
                section.gradient = parentSection.gradient;
        }

        if (record.modulationOutputColors.isEmpty())
            record.modulationOutputColors = parent.modulationOutputColors;

        if (record.texturePadColors.isEmpty())
            record.texturePadColors = parent.texturePadColors;
    }
}

} // namespace zyo
