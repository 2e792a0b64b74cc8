/*
 * Draws the padlock cells and takes edits typed straight into the table. A finished edit goes
 * first into the preset's index element, under the library lock, and then into the row's entry.
 * The editable cell finds its target through row and columnId, which start at -1.
 */
#include "browser/PresetsExplorerCells.h"

#include "browser/BrowserLookAndFeel.h"

namespace zyo
{
PresetsExplorer::LockCustomComponent::LockCustomComponent (PresetsExplorer& o) : owner (o) {}
PresetsExplorer::LockCustomComponent::~LockCustomComponent() = default;

void PresetsExplorer::LockCustomComponent::paint (juce::Graphics& g)
{
    if (! locked)
        return;

    // The padlock is two thirds as wide as it is high: in a 22 pixel row it is 12 by 18, drawn 2
    // pixels from the top and centred.
    const auto s = (float) getHeight() - 4.0f;
    const auto image = padlockImage (PadlockUse::tableCell, (int) (s * 2.0f / 3.0f), (int) s);

    if (image.isValid())
        g.drawImageAt (image, (int) ((float) (getWidth() / 2) - s / 3.0f), 2);
}

//==============================================================================
PresetsExplorer::EditableTextCustomComponent::EditableTextCustomComponent (PresetsExplorer& o) : owner (o)
{
    // A single or a double click opens the editor; the third flag discards the typed text when the
    // focus is lost.
    setEditable (true, true, true);
}

PresetsExplorer::EditableTextCustomComponent::~EditableTextCustomComponent() = default;

void PresetsExplorer::EditableTextCustomComponent::mouseDown (const juce::MouseEvent& event)
{
    // The label receives the press instead of the row beneath it, so the row has to be selected
    // here.
    owner.table.selectRowsBasedOnModifierKeys (row, event.mods, false);
    juce::Label::mouseDown (event);
}

void PresetsExplorer::EditableTextCustomComponent::paint (juce::Graphics& g)
{
    juce::Label::paint (g);
}

void PresetsExplorer::EditableTextCustomComponent::textWasEdited()
{
    if (! juce::isPositiveAndBelow (row, owner.entries.size()))
        return;

    const auto field = owner.table.getHeader().getColumnName (columnId);
    auto* item = owner.entries[(size_t) row].item;

    if (item != nullptr && field.isNotEmpty())
    {
        const juce::ScopedLock lock (owner.presetManager.getLibraryLock());
        item->setAttribute (field, getText());
    }

    owner.setEntryField (row, field, getText());
}
} // namespace zyo
