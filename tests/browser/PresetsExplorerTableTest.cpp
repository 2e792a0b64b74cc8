/*
 * Drives the preset browser's table from outside: a test writes preset files, has the library
 * indexed, builds a PresetsExplorer over the manager and then compares rows, columns, selection
 * and pixels with fixed values. The index in manager().presetsData is the shared state: the
 * table's rows, its sorting and its filters all work from it, and the preset file itself matters
 * again when a selected row loads. So the library comes before the explorer, and files written
 * later need a rescan or a hand-made index entry before they can show. Some updates are
 * synchronous and others wait for the message loop, which is why certain checks follow
 * pumpMessages and others deliberately do not.
 */
#include "BrowserTestSupport.h"

#include "browser/FilterPanel.h"
#include "browser/PresetSortOrder.h"
#include "browser/PresetsExplorer.h"
#include "browser/PresetsExplorerCells.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Reads the explorer's entries in display order, after filtering and sorting, so one comparison
// checks both which rows are there and their order.
juce::StringArray rowNames (const PresetsExplorer& explorer)
{
    juce::StringArray names;

    for (const auto& entry : explorer.entries)
        names.add (entry.name);

    return names;
}
} // namespace

class PresetsExplorerTableTest : public BrowserTest
{
protected:
    // Call after makeLibrary, and after loadPreset when a test expects a row to be selected from
    // the start. onLoaded runs when selecting a row has loaded a preset, which lets a test count
    // loads.
    void makeExplorer (std::function<void()> onLoaded = [] {})
    {
        explorer = std::make_unique<PresetsExplorer> (manager(), std::move (onLoaded));
        explorer->setSize (1000, 400);
        pumpMessages (20);   // the header reports its sort column asynchronously
    }

    // Null until the test builds it, through makeExplorer or by hand when the state before the
    // first size or message matters.
    std::unique_ptr<PresetsExplorer> explorer;
};

TEST_F (PresetsExplorerTableTest, ColumnsFromTheIndexHeaders)
{
    makeLibrary ({});
    // The widths as added, before the table's width stretches them to fit.
    explorer = std::make_unique<PresetsExplorer> (manager(), [] {});
    auto& header = explorer->table.getHeader();

    // Column ids start at 1 while positions start at 0, so position i holds id i + 1. The other
    // tests use these ids as bare numbers: 2 is Name, 3 is Author, 7 is Genre and 8 is
    // Description.
    const struct { int id; const char* title; int width; bool sortable; } expected[] {
        { 1, "", 40, false }, { 2, "Name", 180, true }, { 3, "Author", 100, true }, { 4, "OscType", 100, true },
        { 5, "FilterType", 110, true }, { 6, "Date", 90, true }, { 7, "Genre", 90, true }, { 8, "Description", 300, false },
    };

    ASSERT_EQ (header.getNumColumns (true), 8);

    for (int i = 0; i < 8; ++i)
    {
        const auto& e = expected[i];
        EXPECT_EQ (header.getColumnIdOfIndex (i, true), e.id);
        EXPECT_EQ (header.getColumnName (e.id), e.title);
        EXPECT_EQ (header.getColumnWidth (e.id), e.width);
        // The sortable flag is the bit worth 16, so the masked value is either 16 or 0, never 1.
        EXPECT_EQ (explorer->columns[(size_t) i].flags & juce::TableHeaderComponent::sortable, e.sortable ? 16 : 0) << e.id;
    }

    explorer->setSize (1000, 400);
    pumpMessages (20);
    EXPECT_EQ (header.getColumnWidth (1), 40);   // the padlock column keeps its width
    // 9 is visible (1) plus appearsOnColumnMenu (8). Without the resizable bit (2), stretching to
    // fit leaves this column alone.
    EXPECT_EQ (explorer->columns[0].flags, 9);
    // 15 is visible, resizable, draggable and appearsOnColumnMenu (1 + 2 + 4 + 8), with no
    // sortable bit.
    EXPECT_EQ (explorer->columns[7].flags, 15);
    EXPECT_EQ (explorer->getColumnAutoSizeWidth (8), 5000);
    EXPECT_EQ (explorer->getColumnAutoSizeWidth (2), 40);   // no rows
    EXPECT_EQ (explorer->filterIconButton.getTooltip(), "Filter presets by bank");
    EXPECT_EQ (explorer->filterIconButton.getBounds(), juce::Rectangle<int> (0, 0, 40, 28));
}

TEST_F (PresetsExplorerTableTest, RowsOpenSortedByNameInNaturalOrder)
{
    // Natural order compares digit runs as numbers and ignores case: "preset 9" goes between
    // "Preset 1" and "Preset 10", where a plain character comparison would put 10 before 9 and the
    // lower-case name last.
    makeLibrary ({ { "User", "Preset 10" }, { "User", "preset 9" }, { "User", "Preset 1" }, { "Factory", "Alpha" } });
    makeExplorer();

    EXPECT_EQ (explorer->sortColumnId, 2);
    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "Alpha", "Preset 1", "preset 9", "Preset 10" }));

    // The manager's own list follows the sort, for every reader of it.
    EXPECT_EQ (manager().presetsData.getFirstChildElement()->getStringAttribute ("Name"), "Alpha");

    // Called directly, as the header would call it, and it re-sorts at once, so no messages are
    // pumped before the check.
    explorer->sortOrderChanged (2, false);
    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "Preset 10", "preset 9", "Preset 1", "Alpha" }));
}

// The rows agree with the header's sort mark from the first paint on, and presets that a save or
// a rescan adds take their place instead of trailing at the end.
TEST_F (PresetsExplorerTableTest, RowsKeepTheHeadersOrderAfterSavesAndRescans)
{
    makeLibrary ({ { "User", "My Test Pad" }, { "User", "Zed" }, { "User", "Bright Lead" } });
    explorer = std::make_unique<PresetsExplorer> (manager(), [] {});
    explorer->setSize (1000, 400);

    // Before the header's asynchronous report arrives.
    EXPECT_TRUE (explorer->table.getHeader().isSortedForwards());
    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "Bright Lead", "My Test Pad", "Zed" }));

    // Saving updates the index but not the rows. refresh() only schedules the rebuild, so the
    // messages have to be pumped before the new row can be seen.
    manager().savePresetToFile ("Aardvark", presetFile ({ "User", "Aardvark" }).getFullPathName(), false);
    explorer->refresh();
    pumpMessages (20);
    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "Aardvark", "Bright Lead", "My Test Pad", "Zed" }));

    explorer->sortOrderChanged (2, false);
    // This only puts a file on disk. The rescan brings it into the index, and resetAfterRescan
    // then rebuilds the rows synchronously, still in the descending order chosen above.
    writePreset ({ "User", "Nine" });
    manager().rescanLibrary();
    explorer->resetAfterRescan();
    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "Zed", "Nine", "My Test Pad", "Bright Lead", "Aardvark" }));
}

TEST_F (PresetsExplorerTableTest, EqualKeysFallBackToNameAscendingInBothDirections)
{
    makeLibrary ({ { "User", "Cello", "Ann" }, { "User", "Bass", "Ann" }, { "User", "Zither", "Bob" }, { "User", "Alto", "Ann" } });
    makeExplorer();

    // Column 3 is Author. Descending is not the ascending list reversed: Bob's Zither moves to the
    // front, but Ann's three presets stay Alto, Bass, Cello.
    explorer->sortOrderChanged (3, true);
    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "Alto", "Bass", "Cello", "Zither" }));
    explorer->sortOrderChanged (3, false);
    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "Zither", "Alto", "Bass", "Cello" }));
}

TEST (PresetSortOrder, DatesSortByCalendarDay)
{
    // The key is year * 10000 + month * 100 + day, so 7 March 2026 gives 20260000 + 300 + 7.
    // Comparing keys as integers then follows the calendar.
    EXPECT_EQ (PresetSortOrder::dateKey ("7 Mar 2026"), 20260307);
    EXPECT_EQ (PresetSortOrder::dateKey ("31 Dec 1999"), 19991231);
    // Text that is not in day, month, year order gives -1, as does an empty date, which is below
    // the key of any real date.
    EXPECT_EQ (PresetSortOrder::dateKey ("Mar 7 2026"), -1);
    EXPECT_EQ (PresetSortOrder::dateKey (""), -1);

    juce::XmlElement list ("PRESETS_DATA");
    // The keys are 20270109, 20260210, 20260302 and 20260210. B and D tie on purpose.
    const std::pair<const char*, const char*> items[] { { "A", "9 Jan 2027" }, { "B", "10 Feb 2026" }, { "C", "2 Mar 2026" }, { "D", "10 Feb 2026" } };

    for (const auto& [name, date] : items)
    {
        auto* item = list.createNewChildElement ("ITEM");
        item->setAttribute ("Name", name);
        item->setAttribute ("Date", date);
    }

    PresetSortOrder order ("Date", true);
    // False means the sort need not keep the original order of equal elements, so B before D has
    // to come from the comparator's own fallback to the name.
    list.sortChildElements (order, false);
    juce::StringArray names;

    for (auto* item : list.getChildIterator())
        names.add (item->getStringAttribute ("Name"));

    EXPECT_EQ (names, juce::StringArray ({ "B", "D", "C", "A" }));
}

TEST_F (PresetsExplorerTableTest, FilterSetsCombineWithAndAcrossSections)
{
    // One preset passes per bank, and the others each miss on one point: u-bass on genre, t-pad on
    // bank, and e-lower because "pad" is not "Pad", as genres match by exact case.
    makeLibrary ({ { "User", "u-pad", "", "Pad" }, { "User", "u-bass", "", "Bass" }, { "Extra", "e-pad", "", "Pad" },
                   { "Third", "t-pad", "", "Pad" }, { "Extra", "e-lower", "", "pad" } });
    makeExplorer();
    EXPECT_EQ (explorer->getNumRows(), 5);

    // Values within one set are alternatives, while the sets must all match. Writing to the sets
    // does not touch the rows, so refreshAfterFilterChange has to follow.
    explorer->selectedBanks = { "User", "Extra" };
    explorer->selectedGenres = { "Pad" };
    explorer->refreshAfterFilterChange();

    EXPECT_EQ (rowNames (*explorer), juce::StringArray ({ "e-pad", "u-pad" }));
}

TEST_F (PresetsExplorerTableTest, LayoutOfTableAndDetails)
{
    makeLibrary ({});
    makeExplorer();

    // The details pane takes the 225 pixels right of the table. Its boxes keep a margin of 15, so
    // they start at x = 775 + 15 = 790 and are 225 - 30 = 195 wide. Below the 28-pixel header they
    // start at y = 43, with gaps of 20, and the description ends at 385, 15 above the bottom.
    EXPECT_EQ (explorer->table.getBounds(), juce::Rectangle<int> (0, 0, 775, 400));
    EXPECT_EQ (explorer->table.getHeaderHeight(), 28);
    EXPECT_EQ (explorer->nameBox.getBounds(), juce::Rectangle<int> (790, 43, 195, 48));
    EXPECT_EQ (explorer->genreBox.getBounds(), juce::Rectangle<int> (790, 111, 195, 48));
    EXPECT_EQ (explorer->descriptionBox.getBounds(), juce::Rectangle<int> (790, 179, 195, 206));
    EXPECT_EQ (explorer->noPresetLabel.getBounds(), explorer->nameBox.getBounds());
    EXPECT_EQ (explorer->noPresetLabel.getText(), "No Preset Selected.");
    EXPECT_TRUE (explorer->noPresetLabel.isVisible());
    EXPECT_FALSE (explorer->nameBox.isVisible());
}

// The columns fill the table's width: Description ends at the table's right edge, before the
// details pane, and no horizontal scroll bar appears, with the filter panel closed or open.
TEST_F (PresetsExplorerTableTest, ColumnsFillTheTableWithoutAHorizontalScrollBar)
{
    std::vector<PresetSpec> specs;
    for (int i = 0; i < 40; ++i)
        specs.emplace_back (PresetSpec { "User", "Preset " + juce::String (i), "Ann", "Pad", "A long description of the sound" });
    makeLibrary (specs);
    makeExplorer();

    // Both passes use one explorer. In the second the size does not change, so setSize causes no
    // new layout and opening the panel has to have arranged the table itself.
    for (const auto filterPanelOpen : { false, true })
    {
        SCOPED_TRACE (filterPanelOpen ? "filter panel open" : "filter panel closed");
        if (filterPanelOpen)
            explorer->showFilterMenu();
        explorer->setSize (1336, 816);   // the browser in an editor of 1670 x 960
        pumpMessages (20);

        auto& header = explorer->table.getHeader();
        auto* viewport = explorer->table.getViewport();
        ASSERT_NE (viewport, nullptr);
        // This width already leaves out a vertical scroll bar, so columns that fit the table's
        // full width could still be too wide here.
        const auto visibleWidth = viewport->getMaximumVisibleWidth();

        EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible());
        // getColumnPosition takes a position, while getColumnWidth below takes a column id.
        EXPECT_LE (header.getColumnPosition (header.getNumColumns (true) - 1).getRight(), visibleWidth);
        EXPECT_GE (header.getColumnWidth (8), 75);
        for (int id = 2; id <= 7; ++id)
            EXPECT_GE (header.getColumnWidth (id), 75) << id;
    }
}

TEST_F (PresetsExplorerTableTest, InfoTitlePaintsInTheDetailsHeaderStrip)
{
    makeLibrary ({});
    makeExplorer();

    juce::LookAndFeel_V4 look;
    look.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (0xff203040));
    look.setColour (juce::TableHeaderComponent::outlineColourId, juce::Colour (0xffff0000));
    look.setColour (juce::TableHeaderComponent::textColourId, juce::Colour (0xffffffff));
    explorer->setLookAndFeel (&look);

    const auto image = explorer->createComponentSnapshot (explorer->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (775, 200), juce::Colour (0xffff0000));   // the line right of the table
    EXPECT_EQ (image.getPixelAt (990, 5), juce::Colour (0xff203040));     // the strip
    EXPECT_EQ (image.getPixelAt (900, 27), juce::Colour (0xffff0000));    // its bottom line

    // "Info": some white pixels in the strip, left-aligned.
    int white = 0;

    // The loops stop short of row 27 and start after column 775 because both lines are pure red,
    // whose brightness is 1.0 and would count as white. The strip's own colour is about 0.25.
    for (int y = 0; y < 27; ++y)
        for (int x = 776; x < 820; ++x)
            white += image.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;

    EXPECT_GT (white, 10);
    // The explorer belongs to the fixture and outlives the local look, so it must let go of it
    // before the test returns.
    explorer->setLookAndFeel (nullptr);
}

TEST_F (PresetsExplorerTableTest, SelectingRowsLoadsPresetsAndShowsDetails)
{
    // The two presets carry different LADDER_FREQ values, 2000 and 300, so the parameter shows
    // which one was really loaded.
    const auto warm = writePreset ({ "User", "Warm", "Ann", "Pad", "soft", 0, 0, "", 2000.0f });
    makeLibrary ({ { "User", "Cold", "Bob", "Lead", "hard", 0, 0, "", 300.0f } });
    int loads = 0;
    makeExplorer ([&loads] { ++loads; });

    ASSERT_EQ (rowNames (*explorer), juce::StringArray ({ "Cold", "Warm" }));
    explorer->table.selectRow (1);

    EXPECT_EQ (manager().currentPresetPath, warm.getFullPathName());
    EXPECT_NEAR (rig->processor.plainValue ("LADDER_FREQ"), 2000.0f, 0.5f);
    EXPECT_EQ (loads, 1);
    EXPECT_EQ (explorer->selectedItem, itemNamed ("Warm"));
    EXPECT_EQ (explorer->nameBox.editor.getText(), "Warm");
    EXPECT_EQ (explorer->genreBox.editor.getText(), "Pad");
    EXPECT_EQ (explorer->descriptionBox.editor.getText(), "soft");
    EXPECT_TRUE (explorer->nameBox.isVisible());
    EXPECT_FALSE (explorer->noPresetLabel.isVisible());

    // The current preset's row again: details only, no second load.
    explorer->selectedRowsChanged (1);
    EXPECT_EQ (loads, 1);

    explorer->table.deselectAllRows();
    EXPECT_EQ (explorer->selectedRow, -1);
    EXPECT_TRUE (explorer->noPresetLabel.isVisible());
}

TEST_F (PresetsExplorerTableTest, CurrentPresetSelectedOrNoneWhenFilteredOut)
{
    const auto warm = writePreset ({ "User", "Warm", "", "Pad" });
    makeLibrary ({ { "User", "Cold", "", "Lead" } });
    // The preset is loaded before the explorer exists, so the selection comes from the explorer
    // finding the current path among its rows: Cold is row 0 and Warm is row 1.
    loadPreset (warm);
    makeExplorer();

    EXPECT_EQ (explorer->selectedRow, 1);
    EXPECT_EQ (explorer->table.getSelectedRow(), 1);

    // Only Cold is left, now at row 0. The selection has to be cleared rather than moved to a row
    // that is not the current preset.
    explorer->selectedGenres = { "Lead" };
    explorer->refreshAfterFilterChange();
    EXPECT_EQ (explorer->selectedRow, -1);
    EXPECT_EQ (explorer->table.getNumSelectedRows(), 0);
    EXPECT_TRUE (explorer->noPresetLabel.isVisible());
}

TEST_F (PresetsExplorerTableTest, UnreadablePresetFileLeavesTheCurrentPresetAlone)
{
    const auto warm = writePreset ({ "User", "Warm", "", "", "", 0, 0, "", 2000.0f });
    const auto broken = writePreset ({ "User", "Broken", "", "Noise", "was fine", 0, 0, "", 300.0f });
    makeLibrary ({});
    loadPreset (warm);
    makeExplorer();

    // The index was built from the intact file, so the row and its details still exist while
    // loading fails. That is why the genre below is still "Noise".
    broken.replaceWithText ("<PRESET presetName=\"Broken\"><PARAMETERS>");   // truncated since the scan
    ASSERT_EQ (rowNames (*explorer), juce::StringArray ({ "Broken", "Warm" }));
    explorer->table.selectRow (0);

    EXPECT_EQ (manager().currentPresetPath, warm.getFullPathName());
    EXPECT_NEAR (rig->processor.plainValue ("LADDER_FREQ"), 2000.0f, 0.5f);
    // The row stays selected although its preset did not load, so the selected row and the
    // manager's current preset can differ.
    EXPECT_EQ (explorer->selectedRow, 0);
    EXPECT_EQ (explorer->genreBox.editor.getText(), "Noise");
    ASSERT_NE (explorer->getDetailsNotice(), nullptr);
    EXPECT_TRUE (explorer->getDetailsNotice()->getMessage().contains ("Broken"));
}

TEST_F (PresetsExplorerTableTest, RefreshCoalescesIntoOneRebuild)
{
    makeLibrary ({ { "User", "One" } });
    makeExplorer();

    writePreset ({ "User", "Two" });
    // release() hands the element to presetsData, which owns its children and deletes them.
    manager().presetsData.addChildElement (PresetManager::readPresetItem (presetFile ({ "User", "Two" })).release());

    explorer->refresh();
    explorer->refresh();
    // No message has run since the two calls, so the rebuild is still pending and the table shows
    // the old single row.
    EXPECT_TRUE (explorer->refreshPending);
    EXPECT_EQ (explorer->getNumRows(), 1);

    pumpMessages (20);
    EXPECT_FALSE (explorer->refreshPending);
    EXPECT_EQ (explorer->getNumRows(), 2);
}

TEST_F (PresetsExplorerTableTest, RescanPointsTheTableAtTheNewIndex)
{
    makeLibrary ({ { "User", "One", "Ann" } });
    makeExplorer();
    // Opened before the rescan so that its chips, built from Ann alone, have to be rebuilt too:
    // two chips at the end stand for Ann and Bob.
    explorer->showFilterMenu();
    explorer->selectedAuthors = { "Ann" };
    explorer->refreshAfterFilterChange();

    writePreset ({ "User", "Two", "Bob" });
    manager().rescanLibrary();
    explorer->resetAfterRescan();

    EXPECT_FALSE (explorer->anyFilterActive());
    EXPECT_FALSE (explorer->filterIconButton.filtersActive);
    EXPECT_EQ (explorer->getNumRows(), 2);
    ASSERT_EQ (explorer->filterPanel->sections.back().title, "Author");
    EXPECT_EQ (explorer->filterPanel->sections.back().chips.size(), 2u);
}

TEST_F (PresetsExplorerTableTest, TwoRowsWithOnePathSelectTheLaterOne)
{
    const auto file = writePreset ({ "User", "Twin" });
    makeLibrary ({});
    // The copy is deep and carries the same path, so both rows match the current preset and row 1
    // wins over row 0.
    manager().presetsData.addChildElement (new juce::XmlElement (*manager().presetsData.getFirstChildElement()));
    loadPreset (file);
    makeExplorer();

    EXPECT_EQ (explorer->getNumRows(), 2);
    EXPECT_EQ (explorer->selectedRow, 1);
}

TEST_F (PresetsExplorerTableTest, EditableColumnsGetEditableCellsThatChangeOnlyTheIndex)
{
    const auto file = writePreset ({ "User", "Cell", "", "Pad" });
    makeLibrary ({});
    // Set before the explorer is built, so its Genre column is editable from the start.
    manager().headers.getChildByAttribute ("name", "Genre")->setAttribute ("editable", "1");
    makeExplorer();
    const auto text = file.loadFileAsString();

    // With no existing component passed in, the call returns a new one that the caller owns, hence
    // the unique_ptr.
    std::unique_ptr<juce::Component> lock (explorer->refreshComponentForCell (0, 1, false, nullptr));
    EXPECT_NE (dynamic_cast<PresetsExplorer::LockCustomComponent*> (lock.get()), nullptr);
    EXPECT_EQ (explorer->refreshComponentForCell (0, 2, false, nullptr), nullptr);   // painted, not a component

    std::unique_ptr<juce::Component> cell (explorer->refreshComponentForCell (0, 7, false, nullptr));
    auto* editable = dynamic_cast<PresetsExplorer::EditableTextCustomComponent*> (cell.get());
    ASSERT_NE (editable, nullptr);
    EXPECT_EQ (editable->getText(), "Pad");

    // Setting a label's text from code does not count as a user's edit, so textWasEdited is called
    // by hand to store the value.
    editable->setText ("Drone", juce::sendNotificationSync);
    editable->textWasEdited();
    EXPECT_EQ (itemNamed ("Cell")->getStringAttribute ("Genre"), "Drone");
    // Entries hold their own genre besides the index attribute, and an edit has to reach both, or
    // the row would show the old text.
    EXPECT_EQ (explorer->entries[0].genre, "Drone");
    EXPECT_EQ (file.loadFileAsString(), text);
}
