#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "browser/FilterIconButton.h"
#include "browser/InWindowNotice.h"
#include "browser/MyTexEd.h"
#include "browser/PresetEntry.h"
#include "browser/PresetsExplorerTableListBox.h"
#include "presets/PresetManager.h"

namespace zyo
{
class FilterPanel;

// The preset browser's main component: a sortable, filterable table of every
// preset in the manager's index and, beside it, the selected preset's details.
// Selecting a row loads that preset. The index elements stay the manager's: the
// table sorts, edits and removes ITEM elements in place, under the library lock.
// Members are public for the preset bar, the filter panel and the editor's rescan.
class PresetsExplorer : public juce::Component,
                        public juce::TableListBoxModel,
                        public juce::TextEditor::Listener,
                        public juce::Timer,
                        public juce::AsyncUpdater
{
public:
    using FilterIconButton = zyo::FilterIconButton;
    class LockCustomComponent;
    class EditableTextCustomComponent;

    PresetsExplorer (PresetManager& manager, std::function<void()> onPresetLoaded);
    ~PresetsExplorer() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    //==============================================================================
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
    void sortOrderChanged (int newColumnId, bool forwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    //==============================================================================
    // The table's steps; the full rebuild runs all of them and updates the table.
    void rebuildColumns();
    void rebuildEntries();
    void resetLookups();
    void selectCurrentPreset();
    void runFullRebuild();

    // One asynchronous full rebuild, however often it is asked for before it runs.
    void refresh();

    // After the manager rebuilt its index: points the table at it again, drops the
    // filters and every cached lookup, rebuilds and reselects the current preset.
    void resetAfterRescan();

    void setEntryField (int row, const juce::String& field, const juce::String& value);
    static juce::String getEntryField (const PresetEntry& entry, const juce::String& columnName);

    void showPresetDetails (int row);
    void applyBoxOutline (MyTexEd& box);

    // Commits typed details to the index entry they were typed for, at once.
    void commitPendingEdit();

    //==============================================================================
    // Filtering.
    void showFilterMenu();
    void refreshAfterFilterChange();
    bool anyFilterActive() const;
    juce::StringArray getUniqueAuthors() const;
    juce::StringArray getUniqueGenres() const;
    juce::StringArray getUniqueOscTypes() const;
    juce::StringArray getUniqueFilterTypes() const;

    // A message in the details area, for failures the user must hear about.
    void showDetailsNotice (const juce::String& message);
    InWindowNotice* getDetailsNotice() const noexcept { return detailsNotice.get(); }

    //==============================================================================
    std::vector<PresetEntry> entries;
    std::vector<ColumnSpec> columns;
    std::unordered_map<juce::String, int> pathToRow;
    std::unordered_map<int, juce::String> columnNames;
    bool entriesValid = false;
    bool columnsValid = false;
    bool rowIndexValid = false;
    juce::Colour cellTextColour;
    juce::Colour cellLineColour;
    bool cellColoursCached = false;
    bool editCommitPending = false;
    bool refreshPending = false;
    juce::Font tableFont;
    int sortColumnId = 2;
    bool sortForwards = true;
    int selectedRow = -1;
    juce::XmlElement* headerXml = nullptr;
    juce::XmlElement* presetListXml = nullptr;
    juce::XmlElement* selectedItem = nullptr;
    PresetsExplorerTableListBox table;
    FilterIconButton filterIconButton;
    std::set<juce::String> selectedBanks;
    std::set<juce::String> selectedOscTypes;
    std::set<juce::String> selectedFilterTypes;
    std::set<juce::String> selectedAuthors;
    std::set<juce::String> selectedGenres;
    std::unique_ptr<FilterPanel> filterPanel;
    bool filterPanelVisible = false;
    juce::Label noPresetLabel;
    MyTexEd nameBox;
    MyTexEd genreBox;
    MyTexEd descriptionBox;
    PresetManager& presetManager;
    std::function<void()> onPresetLoaded;

private:
    // The entry that typing changes, captured when the typing starts: its element,
    // its file and its values before the edit, so a commit never lands in another
    // row and a failed write can be undone.
    struct DetailsEdit
    {
        juce::XmlElement* item = nullptr;
        juce::String path;
        juce::String name, genre, description;
    };

    template <typename Cell>
    Cell* reuseOrCreate (juce::Component* existing);
    // Sorts the manager's list by sortColumnId and sortForwards.
    void sortPresetList();
    bool isListedItem (const juce::XmlElement* item) const;
    int rowOfItem (const juce::XmlElement* item) const;
    void setItemDetails (juce::XmlElement& item, const juce::String& name, const juce::String& genre,
                         const juce::String& description);
    void writeEditedPreset();
    void configureDetailsBox (MyTexEd& box, const juce::String& title, bool multiLine);
    void layoutDetailsNotice();
    void applyHeaderTextColour();
    juce::StringArray uniqueValues (const char* attribute) const;

    std::optional<DetailsEdit> detailsEdit;
    std::unique_ptr<InWindowNotice> detailsNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsExplorer)
};
} // namespace zyo
