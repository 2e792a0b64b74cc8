#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace zyo
{
class ModulationSystem;
class SharedDataObject;
class ModulationUIManager;
// Amounts at most this large in magnitude count as no connection everywhere in the editor.
inline constexpr float kNoConnectionAmount = 1.0e-4f;

// Shown for an unregistered source and wherever no source colour exists.
inline const juce::Colour kUnregisteredSourceGrey { 0xff808080 };

// The amount as the editor writes it: three decimals, "+" in front when positive.
juce::String formatModulationAmount (float amount);

// The registry's display name of a source, or "Unknown" without a system or an entry.
juce::String getSourceDisplayName (const ModulationSystem* system, const juce::String& sourceId);

// The registry colour of a source; grey when the system or the entry is missing.
juce::Colour getSourceColour (const ModulationSystem* system, const juce::String& sourceId);

// True when the system's mute map marks the source as muted.
bool isSourceMuted (const ModulationSystem* system, const juce::String& sourceId);

// Ids of the enabled sources, in registry order, whose amount on the parameter (voice 0)
// exceeds kNoConnectionAmount in magnitude. Empty without a system or parameter ID.
juce::StringArray getModulatingSourceIds (const ModulationSystem* system, const juce::String& parameterID);

// Clears one connection; with an undo manager as one step named transactionName.
// Does nothing when the connection is below kNoConnectionAmount.
void clearConnectionWithUndo (ModulationSystem* system, const juce::String& targetID, const juce::String& sourceID,
                              juce::UndoManager* undoManager, const juce::String& transactionName);

// Clears the listed sources' connections to one target; with an undo manager as one step
// named "Clear All Modulation: " + targetID.
void clearTargetModulations (ModulationSystem* system, const juce::String& targetID, const juce::StringArray& sourceIDs,
                             juce::UndoManager* undoManager);

// Pieces of the shared data object, each null when the object or the piece is missing.
ModulationUIManager* getUIManager (const SharedDataObject* shared);
ModulationSystem* getModulationSystem (const SharedDataObject* shared);
juce::UndoManager* getUndoManager (const SharedDataObject* shared);
// The selected source id; empty when nothing (or no manager) is there.
juce::String getSelectedSourceId (const SharedDataObject* shared);
// The voice whose modulation the editor shows.
int getDisplayedVoice (const SharedDataObject* shared);

// Moves listener from the manager it listened to (may be null) to the shared object's manager;
// returns the new one (null when there is none).
juce::ChangeBroadcaster* listenToUIManager (juce::ChangeListener& listener, juce::ChangeBroadcaster* previous,
                                            const SharedDataObject* shared);

// The desktop position at which a control's menu opens: the main mouse position in screen pixels
// divided by the desktop's global scale factor when that differs from 1 (the pointer, in the
// editor's units).
juce::Point<int> getMenuPosition();
} // namespace zyo
