// Filtering of the preset table: the filter panel's place beside the table and
// the distinct values its chips offer.
#include "browser/PresetsExplorer.h"

#include "browser/FilterPanel.h"

namespace zyo
{
// Toggles the panel. It is created on the first opening and only hidden afterwards, so later
// openings reuse the same object. The panel's own onClose calls this method too, which closes it
// because the visible flag is then set.
void PresetsExplorer::showFilterMenu()
{
    const auto wasShown = filterPanelVisible;
    filterPanelVisible = ! filterPanelVisible;

    if (! wasShown)
    {
        if (filterPanel != nullptr)
        {
            filterPanel->setVisible (true);
        }
        else
        {
            filterPanel = std::make_unique<FilterPanel> (*this);
            filterPanel->headerHeight = table.getHeader().getHeight();
            filterPanel->resized();
            filterPanel->onFiltersChanged = [this] { refreshAfterFilterChange(); };
            filterPanel->onClose = [this] { showFilterMenu(); };
            addAndMakeVisible (*filterPanel);
        }

        // Every opening starts with all sections collapsed, for a new panel as for a reused one.
        filterPanel->expandedSections.clear();
        filterPanel->resized();
        filterPanel->repaintContent();
    }
    else if (filterPanel != nullptr)
    {
        filterPanel->setVisible (false);
    }

    // Needed on opening and closing alike, so the layout is computed again for the changed flag.
    resized();
}

// The rows are rebuilt from the five selection sets, and the icon then shows whether one of them
// still holds a value.
void PresetsExplorer::refreshAfterFilterChange()
{
    runFullRebuild();
    filterIconButton.filtersActive = anyFilterActive();
    filterIconButton.repaint();
}

bool PresetsExplorer::anyFilterActive() const
{
    return ! (selectedBanks.empty() && selectedOscTypes.empty() && selectedFilterTypes.empty() && selectedAuthors.empty()
              && selectedGenres.empty());
}

// The set removes duplicates and sorts, case-sensitively: "Lead", "Bass", "", "Bass" gives "Bass",
// "Lead". Values come from the whole index rather than the visible rows, so an active filter does
// not shorten the choices. Without a list the result is empty.
juce::StringArray PresetsExplorer::uniqueValues (const char* attribute) const
{
    std::set<juce::String> values;

    if (presetListXml != nullptr)
        for (auto* child : presetListXml->getChildIterator())
            if (const auto value = child->getStringAttribute (attribute); value.isNotEmpty())
                values.insert (value);

    juce::StringArray result;

    for (const auto& value : values)
        result.add (value);

    return result;
}

juce::StringArray PresetsExplorer::getUniqueAuthors() const { return uniqueValues ("Author"); }
juce::StringArray PresetsExplorer::getUniqueGenres() const { return uniqueValues ("Genre"); }
juce::StringArray PresetsExplorer::getUniqueOscTypes() const { return uniqueValues ("OscType"); }
juce::StringArray PresetsExplorer::getUniqueFilterTypes() const { return uniqueValues ("FilterType"); }
} // namespace zyo
