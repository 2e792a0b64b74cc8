// The details area of the preset table: showing, editing and writing back a
// preset's name, genre and description.
#include "browser/PresetsExplorer.h"

#include "browser/BrowserLookAndFeel.h"
#include "browser/PresetDetailsWriter.h"

namespace zyo
{
namespace
{
// The delay runs from the first keystroke, because later ones do not restart the timer. Keys at 0,
// 40 and 90 ms give one commit at about 100 ms, which reads the boxes then and so includes all
// three.
constexpr int commitDelayMs = 100;
const juce::String emptyNameReplacement { "Horse" };
const juce::Colour boxOutline { 0xff78a6b5 };
const juce::Colour boxFocusedOutline { 0xffffb6c1 };
} // namespace

void PresetsExplorer::showPresetDetails (int row)
{
    // Must come before the boxes are refilled: the commit reads its values from them and would
    // otherwise store the new row's text in the old entry.
    commitPendingEdit();

    if (! entriesValid)
        rebuildEntries();

    // Row -1, meaning no selection, ends here too.
    if (! juce::isPositiveAndBelow (row, entries.size()))
    {
        for (auto* box : { &nameBox, &genreBox, &descriptionBox })
            box->setVisible (false);

        noPresetLabel.setVisible (true);
        return;
    }

    // Filling the boxes must not count as typing. The false passed to setText suppresses the
    // change message, and the name box is also detached from this listener meanwhile.
    nameBox.editor.removeListener (this);
    const auto& entry = entries[(size_t) row];
    const auto locked = entry.isProtected && ! godModeEnabled();

    for (auto* box : { &descriptionBox, &nameBox, &genreBox })
    {
        // A locked box is read-only and lets clicks pass through, so it cannot be focused with the
        // mouse.
        box->locked = locked;
        box->editor.setReadOnly (locked);
        box->editor.setInterceptsMouseClicks (! locked, ! locked);
        box->editor.setFocusContainerType (locked ? juce::Component::FocusContainerType::none
                                                  : juce::Component::FocusContainerType::keyboardFocusContainer);
        box->lockWidth = MyTexEd::padlockWidth;
        box->lockHeight = MyTexEd::padlockHeight;
        box->resized();
        applyBoxOutline (*box);
        box->repaint();
    }

    nameBox.editor.setText (entry.name, false);
    genreBox.editor.setText (entry.genre, false);
    descriptionBox.editor.setText (entry.description, false);

    for (auto* box : { &nameBox, &genreBox, &descriptionBox })
        box->setVisible (true);

    nameBox.editor.addListener (this);
    noPresetLabel.setVisible (false);
}

// A locked box takes the look-and-feel's outline again, since it may still carry the editable
// colour from the preset shown before.
void PresetsExplorer::applyBoxOutline (MyTexEd& box)
{
    if (box.locked)
    {
        box.editor.setColour (juce::TextEditor::outlineColourId, lookAndFeelColour (box, juce::TextEditor::outlineColourId));
        return;
    }

    box.editor.setColour (juce::TextEditor::outlineColourId, boxOutline);
    box.editor.setColour (juce::TextEditor::focusedOutlineColourId, boxFocusedOutline);
}

//==============================================================================
bool PresetsExplorer::isListedItem (const juce::XmlElement* item) const
{
    // Compares addresses only and never dereferences item, so a pointer kept from earlier can be
    // tested after its element has left the list.
    return item != nullptr && presetListXml != nullptr && presetListXml->containsChildElement (item);
}

// Linear search by element address; -1 means that no row currently shows the element.
int PresetsExplorer::rowOfItem (const juce::XmlElement* item) const
{
    for (size_t row = 0; row < entries.size(); ++row)
        if (entries[row].item == item)
            return (int) row;

    return -1;
}

// Changes the index element under the library lock and then the table's own copy in entries. An
// element without a row still gets its new attributes; only the copy and the repaint are skipped.
void PresetsExplorer::setItemDetails (juce::XmlElement& item, const juce::String& name, const juce::String& genre,
                                      const juce::String& description)
{
    {
        const juce::ScopedLock lock (presetManager.getLibraryLock());
        item.setAttribute ("Name", name);
        item.setAttribute ("Genre", genre);
        item.setAttribute ("Description", description);
    }

    if (const auto row = rowOfItem (&item); row >= 0)
    {
        setEntryField (row, "Name", name);
        setEntryField (row, "Genre", genre);
        setEntryField (row, "Description", description);
        table.repaintRow (row);
    }
}

void PresetsExplorer::textEditorTextChanged (juce::TextEditor&)
{
    // While a commit is pending there is nothing to do: it will read the boxes' latest text
    // anyway.
    if (! juce::isPositiveAndBelow (selectedRow, entries.size()) || selectedItem == nullptr || editCommitPending)
        return;

    if (! detailsEdit.has_value() || detailsEdit->item != selectedItem)
    {
        // Typing for another preset than the one still waiting for its file write.
        if (detailsEdit.has_value())
            writeEditedPreset();

        // The old values are captured once per edit, not once per commit. If a name goes from "A"
        // to "AB", is committed and then becomes "ABC", the edit still holds "A", which is what a
        // failed write restores.
        detailsEdit = DetailsEdit { selectedItem, selectedItem->getStringAttribute ("Path"),
                                    selectedItem->getStringAttribute ("Name"), selectedItem->getStringAttribute ("Genre"),
                                    selectedItem->getStringAttribute ("Description") };
    }

    editCommitPending = true;
    startTimer (commitDelayMs);
}

void PresetsExplorer::timerCallback()
{
    commitPendingEdit();
}

void PresetsExplorer::commitPendingEdit()
{
    // A juce timer repeats until stopped, and this method is also called directly, before the
    // timer has fired.
    stopTimer();

    if (! editCommitPending)
        return;

    editCommitPending = false;

    // The element may have left the index since the typing began; the text is then dropped.
    if (! detailsEdit.has_value() || ! isListedItem (detailsEdit->item))
        return;

    // Remembers which file the edit belongs to; writeEditedPreset looks the entry up by this path.
    presetManager.browserEditPath = detailsEdit->path;
    setItemDetails (*detailsEdit->item, nameBox.editor.getText(), genreBox.editor.getText(), descriptionBox.editor.getText());
}

// The order matters: the commit brings the typed text into the element, only then can an empty
// name be detected and replaced, and only then is the file written.
void PresetsExplorer::textEditorFocusLost (juce::TextEditor&)
{
    commitPendingEdit();

    // The edited entry takes precedence over the selected one, because the selection may have
    // moved on before the focus was lost.
    auto* target = detailsEdit.has_value() ? detailsEdit->item : selectedItem;

    if (isListedItem (target) && target->getStringAttribute ("Name").isEmpty())
    {
        setItemDetails (*target, emptyNameReplacement, target->getStringAttribute ("Genre"),
                        target->getStringAttribute ("Description"));

        if (target == selectedItem)
        {
            nameBox.editor.removeListener (this);
            nameBox.editor.setText (emptyNameReplacement, false);
            nameBox.editor.addListener (this);
        }
    }

    writeEditedPreset();
    refresh();
}

// Writes the committed values from the index element, not from the boxes, which may already show
// another preset. Typed text therefore has to be committed before this is called.
void PresetsExplorer::writeEditedPreset()
{
    // Taking the edit out ends it, so the next keystroke captures fresh old values.
    const auto edit = std::exchange (detailsEdit, std::nullopt);
    const auto path = presetManager.browserEditPath;

    if (path.isEmpty() || presetListXml == nullptr)
        return;

    juce::XmlElement* item = nullptr;

    for (auto* child : presetListXml->getChildIterator())
    {
        if (child->getStringAttribute ("Path") == path)
        {
            item = child;
            break;
        }
    }

    if (item == nullptr)
        return;

    // These are copies, so the notice at the end can still quote the typed name after the entry
    // has been set back.
    const PresetDetails details { item->getStringAttribute ("Name"), item->getStringAttribute ("Genre"),
                                  item->getStringAttribute ("Description") };
    const auto written = PresetDetailsWriter::write (path, details);

    if (written.wasOk())
    {
        // The preset in use holds its own details, which have to follow the file when it is the
        // one edited.
        if (presetManager.currentPresetPath == path)
            PresetDetailsWriter::applyToLoadedPreset (presetManager, details);

        return;
    }

    // Without the file the edit did not happen: the entry goes back to what the file holds.
    if (edit.has_value() && edit->item == item)
    {
        setItemDetails (*item, edit->name, edit->genre, edit->description);

        // The boxes are set back only if they still show this preset; otherwise they belong to
        // another selection.
        if (selectedItem == item)
        {
            nameBox.editor.removeListener (this);
            nameBox.editor.setText (edit->name, false);
            genreBox.editor.setText (edit->genre, false);
            descriptionBox.editor.setText (edit->description, false);
            nameBox.editor.addListener (this);
        }
    }

    showDetailsNotice ("The details of \"" + details.name + "\" could not be saved: " + written.getErrorMessage());
}
} // namespace zyo
