/*
 * Shows the preset list as a sortable, filterable table beside a details pane, and loads a preset
 * when its row is selected. The manager's XML is the source: rebuildColumns reads the headers,
 * rebuildEntries sorts the list and copies what passes the filters into entries, and resetLookups
 * maps paths to rows. They run in that order, because sorting needs the column names and the
 * lookup needs the final rows. refresh() queues one rebuild for later, while resetAfterRescan
 * drops pending work and rebuilds at once.
 */
#include "browser/PresetsExplorer.h"

#include "browser/BrowserLookAndFeel.h"
#include "browser/FilterPanel.h"
#include "browser/PresetSortOrder.h"
#include "browser/PresetsExplorerCells.h"
#include "presets/PresetFileIO.h"
#include "presets/PresetPaths.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
constexpr int columnMinimumWidth = 75;
constexpr int columnMaximumWidth = 600;
constexpr int descriptionAutoWidth = 5000;
constexpr float oddRowTint = 0.03f;
const juce::Colour hintColour { 0xff808080 };
} // namespace

PresetsExplorer::PresetsExplorer (PresetManager& manager, std::function<void()> presetLoaded)
    : presetManager (manager), onPresetLoaded (std::move (presetLoaded))
{
    tableFont = browserFont (14.0f);

    if (auto* laf = presetExplorerLookAndFeel())
        table.setLookAndFeel (laf);

    table.setColour (juce::ListBox::outlineColourId, juce::Colours::white.withAlpha (0.0f));
    table.setOutlineThickness (0);
    table.setOpaque (false);

    filterIconButton.tooltip = "Filter presets by bank";
    filterIconButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    filterIconButton.onClick = [this] { showFilterMenu(); };
    addAndMakeVisible (filterIconButton);

    if (auto* laf = presetExplorerLookAndFeel())
        setLookAndFeel (laf);

    // Set before the model, because setModel asks for the row count and getNumRows may then build
    // the entries from this XML.
    headerXml = &presetManager.headers;
    presetListXml = &presetManager.presetsData;
    addAndMakeVisible (table);
    table.setModel (this);
    table.setBufferedToImage (true);

    rebuildColumns();
    // The table's first row count may have built the entries while columnNames was still empty;
    // now they are sorted by the real column.
    rebuildEntries();
    resetLookups();

    // The columns always fill the table's width, so the last one (Description) ends where the
    // details pane starts and no horizontal scroll bar appears; the padlock column keeps its width.
    for (const auto& column : columns)
    {
        const auto fixed = column.name == "Protected";
        table.getHeader().addColumn (fixed ? juce::String() : column.name, column.columnId, column.width,
                                     fixed ? column.width : columnMinimumWidth, fixed ? column.width : columnMaximumWidth,
                                     column.flags);
    }

    table.getHeader().setStretchToFitActive (true);
    table.getHeader().setSortColumnId (sortColumnId, sortForwards);
    applyHeaderTextColour();
    table.setMultipleSelectionEnabled (false);

    selectCurrentPreset();

    configureDetailsBox (nameBox, "Preset Name", false);
    configureDetailsBox (genreBox, "Genre", false);
    configureDetailsBox (descriptionBox, "Description", true);

    noPresetLabel.setText ("No Preset Selected.", juce::dontSendNotification);
    addAndMakeVisible (noPresetLabel);
}

PresetsExplorer::~PresetsExplorer()
{
    // Typing not yet written to its file is written now; the focus loss that
    // would write it comes too late, while the members are going.
    for (auto* box : { &nameBox, &genreBox, &descriptionBox })
        box->editor.removeListener (this);

    if (detailsEdit.has_value() || editCommitPending)
    {
        commitPendingEdit();
        writeEditedPreset();
    }

    // Done while this object is still whole, so the table lets go of its model and look and feel
    // before the members are destroyed.
    table.setModel (nullptr);
    table.updateContent();
    table.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void PresetsExplorer::configureDetailsBox (MyTexEd& box, const juce::String& title, bool multiLine)
{
    // One flag sets both line wrapping and what Return does: the description takes new lines,
    // while name and genre stay on one line.
    box.editor.setMultiLine (multiLine, multiLine);
    box.editor.setReturnKeyStartsNewLine (multiLine);
    box.editor.addListener (this);
    box.editor.setTextToShowWhenEmpty (title, hintColour);
    box.title = title;
    box.titleJustification = juce::Justification::centredLeft;
    box.titleHeight = 16.0f;
    box.titleGap = 5.0f;
    box.resized();
    addChildComponent (box);
}

//==============================================================================
void PresetsExplorer::rebuildColumns()
{
    columns.clear();
    columnNames.clear();

    if (headerXml != nullptr)
    {
        for (auto* child : headerXml->getChildIterator())
        {
            columns.push_back (ColumnSpec::fromElement (*child));
            columnNames[columns.back().columnId] = columns.back().name;
        }
    }

    columnsValid = true;
}

void PresetsExplorer::sortPresetList()
{
    if (presetListXml == nullptr)
        return;

    const auto nameIt = columnNames.find (sortColumnId);
    // An unknown column id leaves the key empty. The comparator then reads empty text from both
    // elements and falls through to the names, so the list is ordered by name.
    const auto key = nameIt != columnNames.end() ? nameIt->second : juce::String();

    // The sort reorders the manager's own list, not a copy, so it holds the library lock. JUCE
    // relinks the existing elements, which keeps the item pointers held by entries valid.
    const juce::ScopedLock lock (presetManager.getLibraryLock());
    PresetSortOrder order (key, sortForwards);
    // With false the sort need not be stable: presets equal in both column and name may change
    // places.
    presetListXml->sortChildElements (order, false);
}

void PresetsExplorer::rebuildEntries()
{
    entries.clear();

    // The rows always follow the header's sort column and direction: presets added by a save
    // or a rescan take their place among the others instead of trailing at the end.
    sortPresetList();

    if (presetListXml != nullptr)
    {
        entries.reserve ((size_t) presetListXml->getNumChildElements());
        const auto filtering = anyFilterActive();

        // An empty set means no filter for that category. A preset needs a match in every category
        // that has choices, but any one choice will do: with bank "User" and genres "Bass" and
        // "Pad" chosen, a "User" preset of genre "Lead" is left out.
        const auto passes = [] (const std::set<juce::String>& set, const juce::String& value)
        { return set.empty() || set.count (value) > 0; };

        for (auto* child : presetListXml->getChildIterator())
        {
            auto entry = PresetEntry::fromItem (*child);

            if (filtering
                && ! (passes (selectedBanks, entry.bank) && passes (selectedOscTypes, entry.oscType)
                      && passes (selectedFilterTypes, entry.filterType) && passes (selectedAuthors, entry.author)
                      && passes (selectedGenres, entry.genre)))
                continue;

            entries.push_back (std::move (entry));
        }
    }

    // Vouches for the entries alone: pathToRow keeps the old row numbers until resetLookups runs.
    entriesValid = true;
}

void PresetsExplorer::resetLookups()
{
    pathToRow.clear();

    if (! entriesValid)
        rebuildEntries();

    // Row numbers count filtered entries, as the table does. If two entries share a path, the
    // later row wins.
    for (size_t row = 0; row < entries.size(); ++row)
        pathToRow[entries[row].path] = (int) row;

    rowIndexValid = true;
}

void PresetsExplorer::selectCurrentPreset()
{
    const auto path = presetManager.currentPresetPath;

    if (! rowIndexValid)
        resetLookups();

    const auto found = pathToRow.find (path);

    if (found != pathToRow.end() && juce::isPositiveAndBelow (found->second, entries.size()))
    {
        const auto row = found->second;
        table.selectRow (row, false, true);
        // Set here as well, because JUCE sends no selection callback for a row that is already
        // selected, while a rebuild may have given that row a new entry.
        selectedRow = row;
        selectedItem = entries[(size_t) row].item;
        showPresetDetails (row);
        return;
    }

    // A current preset that is filtered out or no longer listed has no row. The selection is
    // cleared, but currentPresetPath stays as it is.
    selectedRow = -1;
    selectedItem = nullptr;

    if (table.getNumSelectedRows() > 0)
        table.deselectAllRows();

    showPresetDetails (-1);
}

void PresetsExplorer::runFullRebuild()
{
    // Committed first, before the rows around the edit are replaced.
    commitPendingEdit();
    rebuildColumns();
    rebuildEntries();
    resetLookups();
    // The table must recount before the selection: if the list grew from 10 to 11 rows, it would
    // not accept row 10 under its old count.
    table.updateContent();
    selectCurrentPreset();
}

void PresetsExplorer::handleAsyncUpdate()
{
    if (! refreshPending)
        return;

    // Cleared before the rebuild, so a refresh() called during it queues another one instead of
    // being swallowed.
    refreshPending = false;
    runFullRebuild();
}

void PresetsExplorer::refresh()
{
    // Several calls before the message loop gets its turn end in one rebuild.
    if (refreshPending)
        return;

    refreshPending = true;
    table.renewBufferedImage();
    triggerAsyncUpdate();
}

void PresetsExplorer::resetAfterRescan()
{
    // The full rebuild below covers any queued refresh. Unlike runFullRebuild, this drops an edit
    // in progress instead of committing it.
    cancelPendingUpdate();
    refreshPending = false;
    stopTimer();
    editCommitPending = false;
    detailsEdit.reset();

    headerXml = &presetManager.headers;
    presetListXml = &presetManager.presetsData;

    // Emptied before the rebuild, so the whole library is listed again; the filter panel and the
    // icon's active state are brought into line at the end.
    for (auto* set : { &selectedBanks, &selectedOscTypes, &selectedFilterTypes, &selectedAuthors, &selectedGenres })
        set->clear();

    entriesValid = columnsValid = rowIndexValid = cellColoursCached = false;
    // This points into the preset list, whose elements a rescan may have replaced.
    // selectCurrentPreset sets it again from the new entries.
    selectedItem = nullptr;

    rebuildColumns();
    rebuildEntries();
    resetLookups();
    table.renewBufferedImage();
    table.updateContent();
    selectCurrentPreset();

    if (filterPanel != nullptr)
    {
        filterPanel->expandedSections.clear();
        filterPanel->buildSections();
        filterPanel->resized();
        filterPanel->repaintContent();
    }

    filterIconButton.filtersActive = false;
    filterIconButton.repaint();
}

//==============================================================================
int PresetsExplorer::getNumRows()
{
    if (! entriesValid)
        rebuildEntries();

    return (int) entries.size();
}

void PresetsExplorer::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
    {
        g.fillAll (lookAndFeelColour (*this, CustomLookAndFeel::selectedRowColourId));
        return;
    }

    const auto base = lookAndFeelColour (*this, CustomLookAndFeel::listBoxCellBackground);
    // Odd rows move 3% from the base towards the text colour, so the stripes turn slightly lighter
    // on a dark theme and slightly darker on a light one.
    g.fillAll (row % 2 == 0 ? base : base.interpolatedWith (lookAndFeelColour (*this, juce::ListBox::textColourId), oddRowTint));
}

void PresetsExplorer::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    // The table may still paint by its earlier row count after entries has shrunk.
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;

    // Looked up once and reused by the cells painted after it, until cellColoursCached is cleared,
    // as resetAfterRescan does.
    if (! cellColoursCached)
    {
        cellTextColour = lookAndFeelColour (*this, juce::ListBox::textColourId);
        cellLineColour = lookAndFeelColour (*this, juce::ListBox::backgroundColourId);
        cellColoursCached = true;
    }

    g.setColour (cellTextColour);
    g.setFont (tableFont);

    const auto name = columnNames.find (columnId);

    // The padlock column is drawn by its own cell component, so it gets neither text nor the
    // dividing line below.
    if (name == columnNames.end() || name->second == "Protected")
        return;

    const auto text = getEntryField (entries[(size_t) row], name->second);

    if (text.isNotEmpty())
        g.drawText (text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);

    g.setColour (cellLineColour);
    g.fillRect (width - 1, 0, 1, height);
}

// The table hands back the cell's previous component; one of another kind is deleted.
template <typename Cell>
Cell* PresetsExplorer::reuseOrCreate (juce::Component* existing)
{
    // A null component fails the cast too, and deleting null does nothing, so a first request
    // simply creates a cell.
    if (auto* cell = dynamic_cast<Cell*> (existing))
        return cell;

    delete existing;
    return new Cell (*this);
}

juce::Component* PresetsExplorer::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    const auto nameIt = columnNames.find (columnId);
    const auto name = nameIt != columnNames.end() ? nameIt->second : juce::String();
    const auto rowValid = juce::isPositiveAndBelow (row, entries.size());

    if (name == "Protected")
    {
        auto* cell = reuseOrCreate<LockCustomComponent> (existing);
        cell->row = row;
        cell->columnId = columnId;
        // A row outside the entries still gets its cell, shown as unlocked; the editable cells
        // below show empty text in that case.
        cell->locked = rowValid && entries[(size_t) row].isProtected;
        cell->repaint();
        return cell;
    }

    if (! columnsValid)
        rebuildColumns();

    const auto column = std::find_if (columns.begin(), columns.end(), [columnId] (const ColumnSpec& c) { return c.columnId == columnId; });

    if (column != columns.end() && column->editable)
    {
        auto* cell = reuseOrCreate<EditableTextCustomComponent> (existing);
        cell->row = row;
        cell->columnId = columnId;
        // Filling in the text is not an edit by the user, so no change message is sent.
        cell->setText (rowValid ? getEntryField (entries[(size_t) row], name) : juce::String(), juce::dontSendNotification);
        return cell;
    }

    // The table hands a component it no longer wants back to the model.
    delete existing;
    return nullptr;
}

void PresetsExplorer::sortOrderChanged (int newColumnId, bool forwards)
{
    // JUCE passes 0 when no column is sorted; the last order is then kept.
    if (newColumnId == 0)
        return;

    commitPendingEdit();
    sortColumnId = newColumnId;
    sortForwards = forwards;
    runFullRebuild();
}

int PresetsExplorer::getColumnAutoSizeWidth (int columnId)
{
    const auto nameIt = columnNames.find (columnId);
    const auto name = nameIt != columnNames.end() ? nameIt->second : juce::String();

    // Nothing is measured here: 5000 is far above columnMaximumWidth, so the header's limit of 600
    // decides the width.
    if (name == "Description")
        return descriptionAutoWidth;

    if (! entriesValid)
        rebuildEntries();

    if (entries.empty())
        return 40;

    auto widest = 32;

    for (const auto& entry : entries)
        widest = juce::jmax (widest, (int) std::ceil (tableFont.getStringWidthFloat (getEntryField (entry, name))));

    // The 8 pixels leave room for the 2-pixel text margins in paintCell. A widest text of 50.3 is
    // rounded up to 51 and gives 59; short texts stop at 32 + 8 = 40, the same as an empty list.
    return widest + 8;
}

void PresetsExplorer::selectedRowsChanged (int lastRowSelected)
{
    commitPendingEdit();

    if (lastRowSelected < 0)
    {
        selectedRow = -1;
        selectedItem = nullptr;
        showPresetDetails (-1);
        return;
    }

    selectedRow = lastRowSelected;

    if (! entriesValid)
        rebuildEntries();

    if (! juce::isPositiveAndBelow (lastRowSelected, entries.size()))
        return;

    // A copy on purpose: the load below runs code outside this class, and a rebuild of entries
    // during it would leave a reference dangling.
    const auto entry = entries[(size_t) lastRowSelected];

    // Selecting the current preset again, as selectCurrentPreset does after a rebuild, ends here:
    // the details are shown, but nothing is loaded and onPresetLoaded is not called.
    if (entry.path == presetManager.currentPresetPath)
    {
        selectedItem = entry.item;
        showPresetDetails (lastRowSelected);
        return;
    }

    juce::XmlElement* rewrittenEntry = nullptr;
    // juce::File asserts on a path that is not absolute, so such an entry gets an empty File
    // instead.
    const auto file = juce::File::isAbsolutePath (entry.path) ? juce::File (entry.path) : juce::File();

    if (PresetPaths::isUsablePresetFile (file))
    {
        // A file that no longer reads as a preset leaves the current preset alone.
        const auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);

        if (xml != nullptr && (xml->hasTagName ("PRESET") || xml->hasTagName ("PARAMETERS")))
        {
            // Set before the load, so code that runs during loadPreset already sees the new path.
            presetManager.currentPresetPath = entry.path;
            rewrittenEntry = presetManager.loadPreset (juce::ValueTree::fromXml (*xml), entry.path, file);
        }
        else
        {
            showDetailsNotice ("\"" + entry.name + "\" could not be read as a preset.");
        }
    }

    if (rewrittenEntry != nullptr)
    {
        selectedItem = rewrittenEntry;
        // Queued rather than run here, because a rebuild would change rows and selection inside
        // the table's own selection callback.
        refresh();
    }
    else
    {
        selectedItem = entry.item;
    }

    // Set again in case the load ran code that moved the selection.
    selectedRow = lastRowSelected;
    showPresetDetails (lastRowSelected);

    if (onPresetLoaded)
        onPresetLoaded();
}

//==============================================================================
juce::String PresetsExplorer::getEntryField (const PresetEntry& entry, const juce::String& columnName)
{
    if (columnName == "Name") return entry.name;
    if (columnName == "Genre") return entry.genre;
    if (columnName == "Description") return entry.description;
    if (columnName == "Path") return entry.path;
    if (columnName == "OscType") return entry.oscType;
    if (columnName == "FilterType") return entry.filterType;
    if (columnName == "Bank") return entry.bank;
    if (columnName == "Author") return entry.author;

    if (columnName.isEmpty() || columnName == "Protected" || entry.item == nullptr)
        return {};

    // Columns without a field in PresetEntry are read straight from the list XML, so item must
    // still point to a live element.
    return entry.item->getStringAttribute (columnName);
}

void PresetsExplorer::setEntryField (int row, const juce::String& field, const juce::String& value)
{
    // Changes only the copy held in entries, not the XML or the preset file. Without valid
    // entries, or with a row out of range, nothing happens.
    if (! entriesValid || ! juce::isPositiveAndBelow (row, entries.size()))
        return;

    auto& entry = entries[(size_t) row];

    if (field == "Name") entry.name = value;
    else if (field == "Genre") entry.genre = value;
    else if (field == "Description") entry.description = value;
    else if (field == "OscType") entry.oscType = value;
    else if (field == "FilterType") entry.filterType = value;
    else if (field == "Bank") entry.bank = value;
    else if (field == "Author") entry.author = value;
    else if (field == "Path")
    {
        entry.path = value;
        // pathToRow still has the old path as its key; the next selectCurrentPreset sees the flag
        // and builds the map anew.
        rowIndexValid = false;
    }
    else if (field == "Protected")
    {
        // Any number other than 0 means protected; empty text or a word reads as 0, so not
        // protected.
        entry.isProtected = value.getIntValue() != 0;
    }
}

//==============================================================================
void PresetsExplorer::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);

    const auto right = table.getRight();
    const auto W = getWidth();
    const auto H = getHeight();
    // F and C split the strip right of the table into a dividing line and the "Info" header band.
    // At width 1000 the table ends at 775, giving F = 1 and C = 224; with no strip left, both are
    // 0.
    const auto F = W - right > 0 ? 1 : 0;
    const auto C = juce::jmax (W - right, 1) - 1;
    const auto Hh = juce::jmin (H, table.getHeaderHeight());
    const auto line = juce::jmin (Hh, 1);

    g.setColour (lookAndFeelColour (*this, juce::TableHeaderComponent::outlineColourId));
    g.fillRect (right, 0, F, H);
    g.setColour (lookAndFeelColour (*this, juce::TableHeaderComponent::backgroundColourId));
    g.fillRect (right + F, 0, C, Hh);
    g.setColour (lookAndFeelColour (*this, juce::TableHeaderComponent::outlineColourId));
    g.fillRect (right + F, Hh - line, C, line);

    const auto Ht = Hh - line;
    // In a very narrow band the indent shrinks with it, so the text width C - indent cannot go
    // negative.
    const auto indent = C < 4 ? C : 4;
    // Taken from the header itself, so "Info" matches the column titles, including the colour set
    // by applyHeaderTextColour.
    g.setColour (table.getHeader().findColour (juce::TableHeaderComponent::textColourId));
    g.setFont (browserFont ((float) Ht * 0.5f, juce::Font::bold));
    g.drawFittedText ("Info", right + F + indent, 0, C - indent, Ht, juce::Justification::centredLeft, 1);
}

void PresetsExplorer::lookAndFeelChanged()
{
    // A colour set on the header itself outranks the one from its look and feel, so it has to be
    // worked out again when that changes.
    applyHeaderTextColour();
}

void PresetsExplorer::applyHeaderTextColour()
{
    table.getHeader().setColour (juce::TableHeaderComponent::textColourId, readableHeaderTextColour (table.getLookAndFeel()));
}

void PresetsExplorer::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto Tw = juce::jmin (W, (int) ((float) W * 0.775f));
    const auto Rw = W - Tw;

    if (filterPanelVisible && filterPanel != nullptr)
    {
        // The panel takes its width from the table's share, so the details pane does not move. At
        // width 1000 the panel gets 280 and the table 495, and the table still ends at 775.
        const auto P = juce::jmin (Tw, 280);
        filterPanel->setBounds (0, 0, P, H);
        table.setBounds (P, 0, Tw - P, H);
    }
    else
    {
        table.setBounds (0, 0, Tw, H);
    }

    const auto Hh = juce::jmin (H, table.getHeaderHeight());
    const auto x = Tw + 15;
    const auto w = juce::jmax (0, Rw - 30);
    const auto y = Hh + 15;
    // Each box and gap takes at most what is left, so a low window squeezes the pane from the
    // bottom and no height goes negative. With 100 free, the name gets 48, the gap 20, the genre
    // 32 and the description 0.
    auto free = juce::jmax (0, H - Hh - 30);

    const auto nameH = juce::jmin (free, 48);
    nameBox.setBounds (x, y, w, nameH);
    noPresetLabel.setBounds (x, y, w, nameH);

    if (auto* laf = defaultLookAndFeel())
        noPresetLabel.setColour (juce::Label::textColourId, lookAndFeelColour (*laf, juce::Label::textColourId));

    free -= nameH;
    const auto gap = juce::jmin (free, 20);
    free -= gap;
    const auto genreH = juce::jmin (free, 48);
    genreBox.setBounds (x, y + nameH + gap, w, genreH);
    free -= genreH;
    const auto gap2 = juce::jmin (free, 20);
    free -= gap2;
    descriptionBox.setBounds (x, y + nameH + gap + genreH + gap2, w, free);

    if (filterPanelVisible && filterPanel != nullptr)
    {
        filterIconButton.setVisible (false);
    }
    else
    {
        auto& header = table.getHeader();
        // The icon covers the header of the first visible column. With no visible column there is
        // no id to ask about, and the width is 0.
        const auto firstWidth = header.getNumColumns (true) > 0 ? header.getColumnWidth (header.getColumnIdOfIndex (0, true)) : 0;
        filterIconButton.setBounds (0, 0, firstWidth, table.getHeaderHeight());
        filterIconButton.setVisible (true);
        // The table was added after the icon and would cover it; false raises the icon without
        // activating it.
        filterIconButton.toFront (false);
    }

    layoutDetailsNotice();
}

//==============================================================================
void PresetsExplorer::showDetailsNotice (const juce::String& message)
{
    // The notice is owned here, so its callback cannot outlive the explorer.
    detailsNotice = std::make_unique<InWindowNotice> (message, [this] { detailsNotice.reset(); });
    addAndMakeVisible (*detailsNotice);
    layoutDetailsNotice();
}

void PresetsExplorer::layoutDetailsNotice()
{
    if (detailsNotice == nullptr)
        return;

    // The same 77.5% split as in resized(); the two must stay equal for the notice to lie over the
    // details pane. At width 1000 it starts at 783 and is 209 wide, up to 96 high, 8 above the
    // bottom edge.
    const auto Tw = juce::jmin (getWidth(), (int) ((float) getWidth() * 0.775f));
    auto area = juce::Rectangle<int> (Tw + 8, 0, juce::jmax (0, getWidth() - Tw - 16), getHeight()).reduced (0, 8);
    detailsNotice->setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), 96)));
    detailsNotice->toFront (false);
}
} // namespace zyo
