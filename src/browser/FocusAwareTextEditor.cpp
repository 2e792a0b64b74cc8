/*
 * Registers a global mouse listener while the editor has focus and removes it when focus goes or
 * the editor is destroyed. The watching flag pairs the two calls, and both press handlers decide
 * by the same screen-position test.
 */
#include "browser/FocusAwareTextEditor.h"

namespace zyo
{
FocusAwareTextEditor::FocusAwareTextEditor() = default;

FocusAwareTextEditor::~FocusAwareTextEditor()
{
    stopWatching();
}

void FocusAwareTextEditor::stopWatching()
{
    if (watching)
    {
        // The desktop keeps a plain pointer to the watcher, so this must happen before the watcher
        // is destroyed.
        juce::Desktop::getInstance().removeGlobalMouseListener (&watcher);
        watching = false;
    }
}

bool FocusAwareTextEditor::isOnEditor (const juce::MouseEvent& event) const
{
    // Screen coordinates, because a watched press may belong to another component.
    return getScreenBounds().contains (event.getScreenPosition());
}

void FocusAwareTextEditor::focusGained (FocusChangeType cause)
{
    if (! watching)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (&watcher);
        watching = true;
    }

    juce::TextEditor::focusGained (cause);
}

void FocusAwareTextEditor::focusLost (FocusChangeType cause)
{
    stopWatching();
    juce::TextEditor::focusLost (cause);
}

void FocusAwareTextEditor::mouseDown (const juce::MouseEvent& event)
{
    if (isOnEditor (event))
        juce::TextEditor::mouseDown (event);
    else
        giveAwayKeyboardFocus();
}

void FocusAwareTextEditor::OutsidePressWatcher::mouseDown (const juce::MouseEvent& event)
{
    if (! editor.isOnEditor (event) && editor.hasKeyboardFocus (true))
        editor.giveAwayKeyboardFocus();
}

void FocusAwareTextEditor::paint (juce::Graphics& g)
{
    getLookAndFeel().fillTextEditorBackground (g, getWidth(), getHeight(), *this);
}
} // namespace zyo
