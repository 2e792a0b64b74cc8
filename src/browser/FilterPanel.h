#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "browser/FilterChip.h"

namespace zyo
{
class PresetsExplorer;

// The preset table's filter panel: one section of chips per property (bank,
// oscillator, filter, author, genre). It holds no filter state of its own: the
// chips edit the explorer's five filter sets, then onFiltersChanged asks the
// explorer to rebuild its rows.
class FilterPanel : public juce::Component
{
public:
    static constexpr int collapsedChipCount = 5;
    static constexpr int scrollBarThickness = 8;

    // Destroyed in reverse member order: the more-chip first, then the chips.
    struct Section
    {
        juce::String title;
        std::vector<std::unique_ptr<FilterChip>> chips;
        std::unique_ptr<FilterChip> moreChip;
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (FilterPanel& owner) : panel (owner) {}
        void paint (juce::Graphics&) override;

    private:
        FilterPanel& panel;
    };

    explicit FilterPanel (PresetsExplorer& explorer);
    ~FilterPanel() override;

    // Deletes every chip and builds the sections again from the library; the
    // caller lays out and repaints afterwards.
    void buildSections();

    // Recomputes which chips are lit from the filter sets.
    void refreshChipStates();

    // The click rule of a chip: the set of a section and its number of values.
    static void toggleFilterValue (std::set<juce::String>& set, const juce::String& value, int count);

    void repaintContent();
    ContentComponent& getContent() noexcept { return *content; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onFiltersChanged;
    std::function<void()> onClose;
    PresetsExplorer& explorer;
    bool headerHovered = false;
    juce::TextButton clearButton;
    std::vector<Section> sections;
    std::set<juce::String> expandedSections;
    juce::Viewport viewport;
    std::unique_ptr<ContentComponent> content;
    int headerHeight = 24;

private:
    // Where the chips of one section are placed, row by row, as the layout flows them.
    std::vector<juce::Rectangle<int>> flowChips (const std::vector<FilterChip*>& chips, int contentWidth, int top) const;
    void addSection (const juce::String& title, const juce::StringArray& values, const std::vector<juce::Colour>& colours,
                     std::set<juce::String>& set, bool keepWhenEmpty);
    void chipClicked (std::set<juce::String>& set, const juce::String& value, int count);
    void clearAllFilters();
    void expandSection (const juce::String& title);
    std::vector<FilterChip*> chipsToShow (const Section& section) const;
    int countRows (const Section& section, int contentWidth) const;
    void setHeaderHovered (bool hovered);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterPanel)
};
} // namespace zyo
