/*
 * Carries out the undoable edits of modulation connections by calling the modulation system's edit
 * operations. Each action stores the amounts from before the edit, so undo writes them back and
 * perform can run again as redo. Without a system they return false, which makes juce::UndoManager
 * drop a new action or clear its history on a failed undo.
 */
#include "modulation/editing/ModulationUndoActions.h"

#include "modulation/editing/ModulationSystem.h"

namespace zyo
{
ModulationAmountAction::ModulationAmountAction (ModulationSystem* s, const juce::String& parameter,
                                                const juce::String& source, float previous, float next)
    : system (s), parameterID (parameter), sourceKey (source), oldAmount (previous), newAmount (next)
{
}

bool ModulationAmountAction::perform()
{
    if (system == nullptr)
        return false;
    system->setConnectionAmount (parameterID, sourceKey, newAmount);
    return true;
}

bool ModulationAmountAction::undo()
{
    if (system == nullptr)
        return false;
    system->setConnectionAmount (parameterID, sourceKey, oldAmount);
    return true;
}

//==============================================================================
ModulationBulkClearAction::ModulationBulkClearAction (ModulationSystem* s, const juce::String& parameter,
                                                      std::vector<BulkClearEntry>&& cleared)
    : system (s), parameterID (parameter), entries (std::move (cleared))
{
}

// Uses the pairs stored in the entries, not the action's own parameterID. An amount of 0 removes
// the connection.
bool ModulationBulkClearAction::perform()
{
    if (system == nullptr)
        return false;
    for (const auto& entry : entries)
        system->setConnectionAmount (entry.parameterID, entry.sourceKey, 0.0f);
    return true;
}

bool ModulationBulkClearAction::undo()
{
    if (system == nullptr)
        return false;
    for (const auto& entry : entries)
        system->setConnectionAmount (entry.parameterID, entry.sourceKey, entry.amount);
    return true;
}

//==============================================================================
ModulationSourceClearAction::ModulationSourceClearAction (ModulationSystem* s, const juce::String& source,
                                                          std::vector<SourceClearEntry> cleared)
    : system (s), sourceKey (source), entries (std::move (cleared))
{
}

// Clears whatever the source drives at the moment of the call, also on redo, while undo restores
// only the connections listed in entries. The list must therefore be collected before the first
// perform.
bool ModulationSourceClearAction::perform()
{
    if (system == nullptr)
        return false;
    system->clearSourceConnections (sourceKey);
    return true;
}

bool ModulationSourceClearAction::undo()
{
    if (system == nullptr)
        return false;
    for (const auto& entry : entries)
        system->setConnectionAmount (entry.parameterID, sourceKey, entry.amount);
    return true;
}
} // namespace zyo
