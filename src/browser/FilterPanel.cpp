/*
 * Turns the library's property values into sections of chips whose clicks edit the explorer's
 * filter sets. An empty set means the property is unfiltered, so its chips are all lit. A click
 * changes the set, relights the chips and then calls onFiltersChanged. Chips are matched to values
 * by position, so buildSections must run again when a value list changes, followed by resized to
 * place the new chips. Chip positions come from resized and section titles from the content's
 * paint; the two work out their spacing separately and have to agree.
 */
#include "browser/FilterPanel.h"

#include "browser/BrowserLookAndFeel.h"
#include "browser/FilterColours.h"
#include "browser/FilterIconButton.h"
#include "browser/PresetsExplorer.h"
#include "themes/CustomLookAndFeel.h"

#include <algorithm>

namespace zyo
{
namespace
{
constexpr int margin = 12;
constexpr int chipGap = 6;
constexpr int rowPitch = 32;
constexpr int firstSectionTop = 60;
// A section with r rows of chips takes 10 + 32 * (r - 1) + 48 pixels in resized, which equals the
// 26 + 32 * r that the title painting advances. Changing a gap without adjusting the 26 there
// makes the titles drift from their chips.
constexpr int sectionTopGap = 10;
constexpr int sectionBottomGap = 48;
constexpr int firstTitleTop = 48;
constexpr int titleHeight = 22;
constexpr int clearButtonHeight = 26;
const juce::Colour moreChipColour { 0xff808080 };

// buildSections and refreshChipStates both need this same order, because chips are found by
// position. The stable sort keeps banks that tie on order and name in the manager's sequence.
std::vector<BankInfo> orderedVisibleBanks (PresetManager& manager)
{
    auto banks = manager.getVisibleBanks();
    std::stable_sort (banks.begin(), banks.end(), [] (const BankInfo& a, const BankInfo& b)
    {
        if (a.order != b.order)
            return a.order < b.order;

        return a.displayName.compareIgnoreCase (b.displayName) < 0;
    });
    return banks;
}

juce::Colour fixedTypeColour (const juce::String& value)
{
    static const std::pair<const char*, juce::uint32> fixed[] { { "Ladder", 0xff91d686 },
                                                                 { "Xpander", 0xff3d6cc1 },
                                                                 { "West Coast", 0xff94230f },
                                                                 { "VPS Oscillator", 0xff33bf4f } };

    if (value == juce::CharPointer_UTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93"))
        return juce::Colour (0xff86bccf);

    for (const auto& [name, argb] : fixed)
        if (value == name)
            return juce::Colour (argb);

    return colourFromNameHash (value);
}

juce::Colour colourOrHash (const juce::String& colourText, const juce::String& value)
{
    // Zero alpha stands for no usable colour text. Text that spells out a zero alpha, such as
    // "00FF0000", therefore falls back to the hash too.
    const auto colour = parseColourString (colourText);
    return colour.getAlpha() == 0 ? colourFromNameHash (value) : colour;
}

juce::String mapText (const std::map<juce::String, juce::String>& map, const juce::String& name)
{
    const auto found = map.find (name);
    return found != map.end() ? found->second : juce::String();
}
} // namespace

//==============================================================================
FilterPanel::FilterPanel (PresetsExplorer& owner) : explorer (owner)
{
    setLookAndFeel (&explorer.getLookAndFeel());
    // Has to exist before buildSections, which adds the chips to it.
    content = std::make_unique<ContentComponent> (*this);

    clearButton.setButtonText ("Clear All Filters");
    clearButton.onClick = [this] { clearAllFilters(); };
    content->addAndMakeVisible (clearButton);

    // Passing false leaves ownership with the content pointer; the viewport must not delete it.
    viewport.setViewedComponent (content.get(), false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    addAndMakeVisible (viewport);

    buildSections();
}

FilterPanel::~FilterPanel()
{
    // The chips go while their parent still exists, then the viewport lets go of the content
    // before the members are destroyed.
    sections.clear();
    viewport.setViewedComponent (nullptr, false);
    setLookAndFeel (nullptr);
}

// colours needs an entry for each value, in the same order. The chip handlers capture set by
// reference, so it must outlive the chips, and the count they carry is fixed at build time.
void FilterPanel::addSection (const juce::String& title, const juce::StringArray& values,
                              const std::vector<juce::Colour>& colours, std::set<juce::String>& set, bool keepWhenEmpty)
{
    if (values.isEmpty() && ! keepWhenEmpty)
        return;

    Section section;
    section.title = title;
    const auto count = values.size();

    for (int i = 0; i < count; ++i)
    {
        const auto value = values[i];
        auto chip = std::make_unique<FilterChip> (value, colours[(size_t) i], set.empty() || set.count (value) > 0);
        chip->onClick = [this, &set, value, count] { chipClicked (set, value, count); };
        content->addAndMakeVisible (*chip);
        section.chips.push_back (std::move (chip));
    }

    if (count > collapsedChipCount)
    {
        section.moreChip = std::make_unique<FilterChip> ("+" + juce::String (count - collapsedChipCount), moreChipColour, true);
        section.moreChip->onClick = [this, title] { expandSection (title); };
        content->addAndMakeVisible (*section.moreChip);
    }

    sections.push_back (std::move (section));
}

void FilterPanel::buildSections()
{
    // expandedSections is left alone, so a section opened earlier stays open after a rebuild.
    sections.clear();

    {
        juce::StringArray names;
        std::vector<juce::Colour> colours;

        for (const auto& bank : orderedVisibleBanks (explorer.presetManager))
        {
            names.add (bank.displayName);
            colours.push_back (colourOrHash (bank.color, bank.displayName));
        }

        // The last argument keeps the Bank section in place even with no banks; refreshChipStates
        // looks for it at the front.
        addSection ("Bank", names, colours, explorer.selectedBanks, true);
    }

    const auto typeColours = [] (const juce::StringArray& values)
    {
        std::vector<juce::Colour> colours;

        for (const auto& value : values)
            colours.push_back (fixedTypeColour (value));

        return colours;
    };

    const auto mappedColours = [] (const juce::StringArray& values, const std::map<juce::String, juce::String>& map)
    {
        std::vector<juce::Colour> colours;

        for (const auto& value : values)
            colours.push_back (colourOrHash (mapText (map, value), value));

        return colours;
    };

    const auto oscTypes = explorer.getUniqueOscTypes();
    addSection ("Oscillator", oscTypes, typeColours (oscTypes), explorer.selectedOscTypes, false);

    const auto filterTypes = explorer.getUniqueFilterTypes();
    addSection ("Filter", filterTypes, typeColours (filterTypes), explorer.selectedFilterTypes, false);

    const auto authors = explorer.getUniqueAuthors();
    addSection ("Author", authors, mappedColours (authors, explorer.presetManager.authorColours), explorer.selectedAuthors, false);

    const auto genres = explorer.getUniqueGenres();
    addSection ("Genre", genres, mappedColours (genres, explorer.presetManager.genreColours), explorer.selectedGenres, false);
}

//==============================================================================
void FilterPanel::toggleFilterValue (std::set<juce::String>& set, const juce::String& value, int count)
{
    // Traced for values A, B and C (count 3): from empty, where everything is lit, A gives {A}, B
    // gives {A, B}, and C completes the set, which is cleared because choosing all values equals
    // no filter. Clicking B in {A, B} gives {A}; clicking A then empties the set and lights all
    // chips again.
    if (set.empty())
    {
        set.insert (value);
        return;
    }

    if (set.count (value) == 0)
    {
        set.insert (value);

        if ((int) set.size() == count)
            set.clear();

        return;
    }

    if (set.size() > 1)
        set.erase (value);
    else
        set.clear();
}

void FilterPanel::chipClicked (std::set<juce::String>& set, const juce::String& value, int count)
{
    // The set changes first, since the chips are lit from it; the handler comes last, so it meets
    // both up to date.
    toggleFilterValue (set, value, count);
    refreshChipStates();

    if (onFiltersChanged)
        onFiltersChanged();
}

void FilterPanel::clearAllFilters()
{
    for (auto* set : { &explorer.selectedBanks, &explorer.selectedOscTypes, &explorer.selectedFilterTypes,
                       &explorer.selectedAuthors, &explorer.selectedGenres })
        set->clear();

    refreshChipStates();

    if (onFiltersChanged)
        onFiltersChanged();
}

void FilterPanel::expandSection (const juce::String& title)
{
    expandedSections.insert (title);
    // Called directly because the panel's size has not changed, so nothing else would trigger a
    // layout. The repaint then moves the titles of the sections below.
    resized();
    repaintContent();
}

void FilterPanel::refreshChipStates()
{
    const auto light = [] (FilterChip& chip, bool lit)
    {
        if (chip.selected != lit)
        {
            chip.selected = lit;
            chip.repaint();
        }
    };

    // Chip i is taken to show value i, so the list must come in the order buildSections saw. The
    // loop stops at the shorter of the two.
    const auto lightByPosition = [&light] (Section& section, const juce::StringArray& values, const std::set<juce::String>& set)
    {
        for (size_t i = 0; i < section.chips.size() && (int) i < values.size(); ++i)
            light (*section.chips[i], set.empty() || set.count (values[(int) i]) > 0);
    };

    if (! sections.empty() && sections.front().title == "Bank")
    {
        juce::StringArray names;

        for (const auto& bank : orderedVisibleBanks (explorer.presetManager))
            names.add (bank.displayName);

        lightByPosition (sections.front(), names, explorer.selectedBanks);
    }

    for (auto& section : sections)
    {
        if (section.title == "Oscillator")
            lightByPosition (section, explorer.getUniqueOscTypes(), explorer.selectedOscTypes);
        else if (section.title == "Filter")
            lightByPosition (section, explorer.getUniqueFilterTypes(), explorer.selectedFilterTypes);
        else if (section.title == "Author")
            lightByPosition (section, explorer.getUniqueAuthors(), explorer.selectedAuthors);
        else if (section.title == "Genre")
            lightByPosition (section, explorer.getUniqueGenres(), explorer.selectedGenres);
    }

    const auto active = explorer.anyFilterActive();
    clearButton.setEnabled (active);
    clearButton.setAlpha (active ? 1.0f : 0.4f);
    // The panel's own header needs this: its funnel colour depends on anyFilterActive.
    repaint();
}

//==============================================================================
std::vector<FilterChip*> FilterPanel::chipsToShow (const Section& section) const
{
    std::vector<FilterChip*> shown;

    if (expandedSections.count (section.title) > 0)
    {
        for (const auto& chip : section.chips)
            shown.push_back (chip.get());

        return shown;
    }

    // Collapsed: the lit chips first, then the others, each in value order.
    const auto n = juce::jmin ((size_t) collapsedChipCount, section.chips.size());

    // Example with 8 chips of which 2 and 7 are lit: the first pass takes 2 and 7, the second 1, 3
    // and 4. With more than five lit, the later ones stay hidden.
    for (const auto wantLit : { true, false })
        for (const auto& chip : section.chips)
            if (chip->selected == wantLit && shown.size() < n)
                shown.push_back (chip.get());

    return shown;
}

std::vector<juce::Rectangle<int>> FilterPanel::flowChips (const std::vector<FilterChip*>& chips, int contentWidth, int top) const
{
    std::vector<juce::Rectangle<int>> placed;
    auto x = margin;
    auto y = top;

    for (auto* chip : chips)
    {
        const auto w = chip->getIdealWidth();

        // The x > margin test puts a chip wider than the row at the row's start without leaving an
        // empty row above it. At contentWidth 200 the limit is 188: chips 80 and 70 wide take
        // 12..92 and 98..168; a third of 60 would reach 234, so it moves to x 12, 32 pixels lower.
        if (x > margin && x + w > contentWidth - margin)
        {
            x = margin;
            y += rowPitch;
        }

        placed.emplace_back (x, y, w, FilterChip::chipHeight);
        x += w + chipGap;
    }

    return placed;
}

int FilterPanel::countRows (const Section& section, int contentWidth) const
{
    // Must pick the same chips as resized, more-chip included, or the titles below end up at the
    // wrong height. As the flow starts at 0, a last chip at y 64 means 64 / 32 + 1 = 3 rows.
    auto shown = chipsToShow (section);
    const auto expanded = expandedSections.count (section.title) > 0;

    if (section.moreChip != nullptr && ! expanded)
        shown.push_back (section.moreChip.get());

    // An empty section still takes one row, as in resized, where y then stays at the section's
    // top.
    if (shown.empty())
        return 1;

    const auto placed = flowChips (shown, contentWidth, 0);
    return placed.back().getY() / rowPitch + 1;
}

void FilterPanel::resized()
{
    const auto W = getWidth();
    const auto Hp = getHeight();
    const auto m = juce::jmin (Hp, headerHeight);
    viewport.setBounds (0, m, W, Hp - m);

    // The scroll bar's width is reserved whether or not it shows, so the wrapping does not change
    // when it appears.
    const auto E = W - scrollBarThickness;
    clearButton.setBounds (margin, margin, E - 2 * margin, clearButtonHeight);

    auto y = firstSectionTop;

    for (auto& section : sections)
    {
        y += sectionTopGap;

        const auto expanded = expandedSections.count (section.title) > 0;
        auto shown = chipsToShow (section);

        // Chips visible from an earlier layout but not picked now have to be hidden, or they would
        // stay at their old place.
        for (const auto& chip : section.chips)
            if (std::find (shown.begin(), shown.end(), chip.get()) == shown.end())
                chip->setVisible (false);

        const auto showMore = section.moreChip != nullptr && ! expanded;

        if (section.moreChip != nullptr)
            section.moreChip->setVisible (showMore);

        if (showMore)
            shown.push_back (section.moreChip.get());

        const auto placed = flowChips (shown, E, y);

        for (size_t i = 0; i < shown.size(); ++i)
        {
            shown[i]->setBounds (placed[i]);
            shown[i]->setVisible (true);
        }

        if (! placed.empty())
            y = placed.back().getY();

        y += sectionBottomGap;
    }

    content->setSize (E, y);
    refreshChipStates();
}

void FilterPanel::repaintContent()
{
    content->repaint();
}

//==============================================================================
void FilterPanel::ContentComponent::paint (juce::Graphics& g)
{
    auto* laf = defaultLookAndFeel();
    g.setColour (laf != nullptr ? lookAndFeelColour (*laf, juce::Label::textColourId) : juce::Colours::white);
    g.setFont (browserFont (12.0f, juce::Font::bold));

    auto y = firstTitleTop;

    for (const auto& section : panel.sections)
    {
        g.drawText (section.title.toUpperCase(), margin, y, getWidth() - 2 * margin, titleHeight,
                    juce::Justification::centredLeft, true);
        // getWidth() is the width resized gave the content, so the rows wrap the same way as
        // there.
        y += 26 + rowPitch * panel.countRows (section, getWidth());
    }
}

//==============================================================================
void FilterPanel::setHeaderHovered (bool hovered)
{
    headerHovered = hovered;
    setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void FilterPanel::mouseMove (const juce::MouseEvent& event)
{
    // Acts only when the pointer crosses the header's lower edge, so ordinary movement causes no
    // repaint.
    const auto inHeader = event.y < headerHeight;

    if (inHeader != headerHovered)
        setHeaderHovered (inHeader);
}

void FilterPanel::mouseEnter (const juce::MouseEvent& event)
{
    if (event.y < headerHeight)
        setHeaderHovered (true);
}

void FilterPanel::mouseExit (const juce::MouseEvent&)
{
    if (headerHovered)
        setHeaderHovered (false);
}

void FilterPanel::mouseUp (const juce::MouseEvent& event)
{
    if (event.y < headerHeight && onClose)
        onClose();
}

void FilterPanel::paint (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto Hp = getHeight();
    const auto H = headerHeight;
    const auto d = juce::jmin (Hp, H);
    const auto h = (float) H;

    g.setColour (lookAndFeelColour (*this, juce::TableHeaderComponent::backgroundColourId));
    g.fillRect (0, 0, W, d);
    g.setColour (lookAndFeelColour (*this, juce::TableHeaderComponent::outlineColourId));
    g.fillRect (0, d - 1, W, 1);

    const auto funnel = explorer.anyFilterActive() ? lookAndFeelColour (*this, CustomLookAndFeel::selectedRowColourId)
                                                   : readableHeaderTextColour (getLookAndFeel());
    drawThemedFilterIcon (getLookAndFeel(), g, 0.25f * h, 0.5f * h, 0.5f * h, funnel);

    g.setColour (readableHeaderTextColour (getLookAndFeel()));
    g.setFont (browserFont (14.0f));
    // For W 220 and H 24 the title runs from 28 to 216: past the square funnel area, with 4 pixels
    // free on the right.
    const auto titleX = juce::jmin (W, H) + 4;
    g.drawText ("FILTER", titleX, 0, juce::jmax (0, W - juce::jmin (W, H) - 8), juce::jmax (0, d),
                juce::Justification::centredLeft, true);

    if (headerHovered)
    {
        g.setColour (lookAndFeelColour (*this, CustomLookAndFeel::selectedRowColourId));
        // Pointing left, the tips lie left of the given x. With h 24 the chevrons start at W - 8
        // and W - 15.2 and have their tips at W - 12.2 and W - 19.4.
        strokeDoubleChevron (g, (float) W - 8.0f, (float) W - 11.0f - 0.35f * h + 0.175f * h, h, false);
    }

    g.setColour (lookAndFeelColour (*this, juce::ResizableWindow::backgroundColourId));
    g.fillRect (0, d, W, Hp - d);
    g.setColour (lookAndFeelColour (*this, juce::TableHeaderComponent::outlineColourId));
    g.fillRect (W - 1, 0, 1, Hp);
}
} // namespace zyo
