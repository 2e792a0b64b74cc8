/*
 * Drives the filter panel through a real explorer: which sections and chips it builds, how they
 * are laid out, and how clicks change the visible rows. A click on a chip changes the explorer's
 * set of selected values for that section, after which the rows, the lit chips, the clear button
 * and the funnel follow. An empty set means that the section does not filter, and its chips are
 * then all lit. The fixture opens the panel over eight presets; the bank order test uses a bare
 * one, since its files must exist before the manager scans.
 */
#include "BrowserTestSupport.h"

#include "browser/FilterColours.h"
#include "browser/FilterPanel.h"
#include "browser/PresetsExplorer.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Lists the names in stored order and includes hidden chips, so it tells nothing about what a
// collapsed section shows.
juce::StringArray chipNames (const FilterPanel::Section& section)
{
    juce::StringArray names;

    for (const auto& chip : section.chips)
        names.add (chip->name);

    return names;
}

// Returns null for a title that was not built. The pointer leads into panel.sections and holds
// only while that vector is left alone.
const FilterPanel::Section* findSection (const FilterPanel& panel, const juce::String& title)
{
    for (const auto& section : panel.sections)
        if (section.title == title)
            return &section;

    return nullptr;
}

// Eight authors, three filter types, two oscillators, two genres, in two banks.
std::vector<PresetSpec> eightAuthors()
{
    std::vector<PresetSpec> specs;
    const char* authors[] { "Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal" };

    // i = 5 gives Extra, P5, Fay, Bass, oscillator 1 and filter 2. The counts used below follow
    // from this: four presets per bank, four per genre and one per author.
    for (int i = 0; i < 8; ++i)
        specs.emplace_back (PresetSpec { i < 4 ? "User" : "Extra", juce::String ("P") + juce::String (i), authors[i], i % 2 == 0 ? "Pad" : "Bass",
                           "", i % 2, i % 3 });

    return specs;
}
} // namespace

class FilterPanelTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        makeLibrary (eightAuthors());
        // The library comes first because the explorer is built on the manager that makeLibrary
        // creates.
        explorer = std::make_unique<PresetsExplorer> (manager(), [] {});
        explorer->setSize (1000, 600);
        explorer->showFilterMenu();
        panel = explorer->filterPanel.get();
        ASSERT_NE (panel, nullptr);
    }

    // Destroyed before the base class's rig, so the manager outlives the explorer that uses it.
    std::unique_ptr<PresetsExplorer> explorer;
    // Owned by the explorer; null until SetUp has opened the panel.
    FilterPanel* panel = nullptr;
};

TEST_F (FilterPanelTest, SectionsInOrderWithFixedAndHashedColours)
{
    juce::StringArray titles;

    for (const auto& section : panel->sections)
        titles.add (section.title);

    EXPECT_EQ (titles, juce::StringArray ({ "Bank", "Oscillator", "Filter", "Author", "Genre" }));

    const auto* filters = findSection (*panel, "Filter");
    ASSERT_NE (filters, nullptr);
    EXPECT_EQ (chipNames (*filters), juce::StringArray ({ "Ladder", "West Coast", "Xpander" }));
    // Filter and oscillator colours are fixed per name, while authors, checked last, get theirs
    // from the name hash.
    EXPECT_EQ (filters->chips[0]->colour.getARGB(), 0xff91d686u);
    EXPECT_EQ (filters->chips[1]->colour.getARGB(), 0xff94230fu);
    EXPECT_EQ (filters->chips[2]->colour.getARGB(), 0xff3d6cc1u);

    const auto* oscillators = findSection (*panel, "Oscillator");
    ASSERT_NE (oscillators, nullptr);
    ASSERT_EQ (oscillators->chips.size(), 2u);
    EXPECT_EQ (oscillators->chips[0]->name, "VPS Oscillator");
    EXPECT_EQ (oscillators->chips[0]->colour.getARGB(), 0xff33bf4fu);
    // The name is given as UTF-8 bytes and must be wrapped, because a juce::String made from a
    // plain char pointer expects ASCII.
    EXPECT_EQ (oscillators->chips[1]->name, juce::String (juce::CharPointer_UTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93")));
    EXPECT_EQ (oscillators->chips[1]->colour.getARGB(), 0xff86bccfu);

    const auto* authors = findSection (*panel, "Author");
    ASSERT_NE (authors, nullptr);
    EXPECT_EQ (authors->chips[0]->colour, colourFromNameHash ("Ann"));
}

TEST_F (FilterPanelTest, EightValuesShowFiveChipsAndPlusThree)
{
    const auto* authors = findSection (*panel, "Author");
    ASSERT_NE (authors, nullptr);
    // All eight chips exist even while collapsed; the surplus 8 - 5 = 3 is only hidden, and that
    // is the number on the extra chip.
    ASSERT_EQ (authors->chips.size(), 8u);
    ASSERT_NE (authors->moreChip, nullptr);
    EXPECT_EQ (authors->moreChip->name, "+3");
    EXPECT_TRUE (authors->moreChip->isVisible());

    int visible = 0;

    for (const auto& chip : authors->chips)
        visible += chip->isVisible() ? 1 : 0;

    EXPECT_EQ (visible, 5);

    // Five or fewer values: no more-chip.
    EXPECT_EQ (findSection (*panel, "Filter")->moreChip, nullptr);

    authors->moreChip->onClick();
    EXPECT_FALSE (authors->moreChip->isVisible());

    for (const auto& chip : authors->chips)
        EXPECT_TRUE (chip->isVisible());

    // Showing the panel again collapses it.
    explorer->showFilterMenu();
    // showFilterMenu toggles: the call before hid the open panel and this one shows it. The
    // authors pointer is still in use afterwards, so the test relies on the sections being kept.
    explorer->showFilterMenu();
    EXPECT_TRUE (authors->moreChip->isVisible());
}

TEST_F (FilterPanelTest, CollapsedSectionShowsLitChipsFirst)
{
    explorer->selectedAuthors = { "Fay", "Hal" };
    // Layout puts lit chips first, so the lit states must be brought up to date before resized
    // runs.
    panel->refreshChipStates();
    panel->resized();

    const auto* authors = findSection (*panel, "Author");
    std::vector<std::pair<int, juce::String>> shown;

    for (const auto& chip : authors->chips)
        if (chip->isVisible())
            shown.push_back ({ chip->getY() * 10000 + chip->getX(), chip->name });

    std::sort (shown.begin(), shown.end());
    juce::StringArray order;

    for (const auto& [position, name] : shown)
        order.add (name);

    // The two lit chips take the first of the five places, and the first three unlit ones in the
    // usual order fill the rest.
    EXPECT_EQ (order, juce::StringArray ({ "Fay", "Hal", "Ann", "Bob", "Cid" }));
}

TEST (FilterToggle, ClickRuleOnOneSection)
{
    using Set = std::set<juce::String>;
    // count is the number of values in the section. Adding the last missing value to a set that
    // already filters empties it, since all lit and no filter mean the same: with a and b set, c
    // would make 3 of 3. A first click on an empty set skips that rule, so a lone value can still
    // be selected.
    const struct { Set before; const char* value; int count; Set after; } cases[] {
        { {}, "a", 3, { "a" } },                 // first click keeps only that value
        { {}, "a", 1, { "a" } },                 // even when it is the only value
        { { "a" }, "a", 1, {} },                 // second click on it empties the set
        { { "a" }, "b", 3, { "a", "b" } },
        { { "a", "b" }, "c", 3, {} },            // the last unlit chip lights them all
        { { "a", "b" }, "a", 3, { "b" } },
        { { "a" }, "a", 3, {} },                 // the only lit chip: all lit again
    };

    for (const auto& c : cases)
    {
        // The toggle changes the set in place, so it works on a copy of the table's entry.
        auto set = c.before;
        FilterPanel::toggleFilterValue (set, c.value, c.count);
        EXPECT_EQ (set, c.after) << c.value;
    }
}

TEST_F (FilterPanelTest, ChipClicksFilterRowsAndClearAllRestores)
{
    auto& clear = panel->getClearButton();
    EXPECT_FALSE (clear.isEnabled());
    EXPECT_FLOAT_EQ (clear.getAlpha(), 0.4f);
    EXPECT_EQ (explorer->getNumRows(), 8);

    const auto* genres = findSection (*panel, "Genre");
    ASSERT_NE (genres, nullptr);
    genres->chips[0]->onClick();   // "Bass"

    EXPECT_EQ (explorer->selectedGenres, (std::set<juce::String> { "Bass" }));
    EXPECT_TRUE (genres->chips[0]->selected);
    EXPECT_FALSE (genres->chips[1]->selected);
    EXPECT_TRUE (clear.isEnabled());
    EXPECT_FLOAT_EQ (clear.getAlpha(), 1.0f);
    EXPECT_TRUE (explorer->filterIconButton.filtersActive);
    // The Bass presets are P1, P3, P5 and P7.
    EXPECT_EQ (explorer->getNumRows(), 4);

    for (const auto& entry : explorer->entries)
        EXPECT_EQ (entry.genre, "Bass");

    findSection (*panel, "Author")->chips[1]->onClick();   // "Bob": a Bass preset
    // Sections narrow each other: a row must match the genre and the author, and Bob's only preset
    // is P1.
    EXPECT_EQ (explorer->getNumRows(), 1);

    clear.onClick();
    EXPECT_EQ (explorer->getNumRows(), 8);
    EXPECT_FALSE (explorer->anyFilterActive());
    EXPECT_FALSE (explorer->filterIconButton.filtersActive);
    EXPECT_FALSE (clear.isEnabled());

    // Clearing empties the sets, and an unfiltered section shows its chips as lit, not dark.
    for (const auto& section : panel->sections)
        for (const auto& chip : section.chips)
            EXPECT_TRUE (chip->selected);
}

TEST_F (FilterPanelTest, HeaderClickClosesAndKeepsFilters)
{
    explorer->selectedBanks = { "User" };
    panel->onFiltersChanged();
    // Closing hides the panel and brings the funnel button back but leaves the sets alone, so the
    // four User presets stay filtered.
    panel->onClose();

    EXPECT_FALSE (explorer->filterPanelVisible);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_TRUE (explorer->filterIconButton.isVisible());
    EXPECT_EQ (explorer->getNumRows(), 4);

    explorer->showFilterMenu();
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (explorer->selectedBanks, (std::set<juce::String> { "User" }));
}

TEST_F (FilterPanelTest, LayoutOfPanelButtonAndTableWhileOpen)
{
    // The height changes from 600 to 400, so resized runs inside this call and no messages need
    // pumping.
    explorer->setSize (1000, 400);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 280, 400));
    // The table starts where the 280 wide panel ends and stops at 775, leaving 225 of the 1000
    // pixels to its right.
    EXPECT_EQ (explorer->table.getBounds(), juce::Rectangle<int> (280, 0, 495, 400));
    EXPECT_FALSE (explorer->filterIconButton.isVisible());
    EXPECT_EQ (panel->headerHeight, 28);
    // The viewport fills what the header leaves: 400 - 28 = 372.
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (0, 28, 280, 372));
    EXPECT_EQ (panel->getClearButton().getBounds(), juce::Rectangle<int> (12, 12, 248, 26));

    // The first section's chips start at y 70, rows 32 apart, chips 6 apart.
    const auto* banks = findSection (*panel, "Bank");
    // At least two, not exactly: the library writes two banks, but others may be listed as well.
    ASSERT_GE (banks->chips.size(), 2u);
    EXPECT_EQ (banks->chips[0]->getBounds(), juce::Rectangle<int> (12, 70, banks->chips[0]->getIdealWidth(), 26));
    EXPECT_EQ (banks->chips[1]->getX(), 12 + banks->chips[0]->getIdealWidth() + 6);
}

// Has no SetUp of its own, unlike FilterPanelTest, so the test can write its bank files before
// makeLibrary builds the manager that scans them.
class FilterBankOrderTest : public BrowserTest
{
};

TEST_F (FilterBankOrderTest, BanksByOrderThenNameIgnoringCase)
{
    // b and A share order 1, so their names decide between them; z comes first through its order 0
    // although its name is last.
    writeFile (presetsRoot().getChildFile ("b/.bankinfo.bowl"), "<BankInfo><DisplayName>b</DisplayName><Order>1</Order></BankInfo>");
    writeFile (presetsRoot().getChildFile ("A/.bankinfo.bowl"),
               "<BankInfo><DisplayName>A</DisplayName><Order>1</Order><Metadata><Color>#102030</Color></Metadata></BankInfo>");
    writeFile (presetsRoot().getChildFile ("z/.bankinfo.bowl"),
               "<BankInfo><DisplayName>z</DisplayName><Order>0</Order><Metadata><Color>#abc</Color></Metadata></BankInfo>");
    makeLibrary ({});

    PresetsExplorer explorer (manager(), [] {});
    explorer.setSize (1000, 400);
    explorer.showFilterMenu();
    const auto& banks = explorer.filterPanel->sections.front();

    ASSERT_EQ (banks.title, "Bank");
    auto names = chipNames (banks);
    // The two names are taken out so that only the banks written above are compared; removing one
    // that is not there does nothing.
    names.removeString ("Factory");
    names.removeString ("User");
    EXPECT_EQ (names, juce::StringArray ({ "z", "A", "b" }));

    // b is left unchecked because its file gives no colour. A's six digits read as an opaque
    // colour and are used as they are.
    for (const auto& chip : banks.chips)
    {
        if (chip->name == "A")
        {
            EXPECT_EQ (chip->colour.getARGB(), 0xff102030u);
        }
        else if (chip->name == "z")
        {
            // Three digits read with alpha 0: the hash colour.
            EXPECT_EQ (chip->colour, colourFromNameHash ("z"));
        }
    }

    // Without presets only the Bank section is built.
    EXPECT_EQ (explorer.filterPanel->sections.size(), 1u);
}
