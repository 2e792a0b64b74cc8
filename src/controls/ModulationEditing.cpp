/*
 * Gives the modulation controls one shared way to look up source names, colours, mute flags and
 * amounts, to clear connections with or without undo, and to reach the parts of the shared data
 * object. Every pointer argument may be null and then leads to a fallback value or to nothing
 * being done, so the getters can be chained without checks in between. Clearing reads the current
 * amounts first, because the undo actions are handed the old values.
 */
#include "controls/ModulationEditing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "modulation/editing/ModulationUndoActions.h"
#include "processor/SharedDataObject.h"

#include <cmath>

namespace zyo
{
juce::String formatModulationAmount (float amount)
{
    // juce::String writes the minus sign itself, so only the plus is added here: 0.25 gives
    // "+0.250", -0.5 gives "-0.500" and 0 gives "0.000".
    return (amount > 0.0f ? "+" : "") + juce::String (amount, 3);
}

juce::String getSourceDisplayName (const ModulationSystem* system, const juce::String& sourceId)
{
    if (system != nullptr)
    {
        const auto it = system->registry.find (sourceId);
        if (it != system->registry.end())
            return it->second.displayName;
    }
    return "Unknown";
}

juce::Colour getSourceColour (const ModulationSystem* system, const juce::String& sourceId)
{
    if (system != nullptr)
    {
        const auto it = system->registry.find (sourceId);
        if (it != system->registry.end())
            return it->second.colour;
    }
    return kUnregisteredSourceGrey;
}

bool isSourceMuted (const ModulationSystem* system, const juce::String& sourceId)
{
    if (system == nullptr)
        return false;
    const auto it = system->mutedSourceKeys.find (sourceId);
    // A source with no entry in the map counts as unmuted.
    return it != system->mutedSourceKeys.end() && it->second;
}

juce::StringArray getModulatingSourceIds (const ModulationSystem* system, const juce::String& parameterID)
{
    juce::StringArray ids;
    if (system == nullptr || parameterID.isEmpty())
        return ids;

    // The loop runs over a copy, so its iterators do not depend on the live map while the amounts
    // are looked up.
    const auto registry = system->registry;
    for (const auto& entry : registry)
        if (entry.second.enabled && std::abs (system->getConnectionAmount (parameterID, entry.first, 0)) > kNoConnectionAmount)
            ids.add (entry.first);
    return ids;
}

void clearConnectionWithUndo (ModulationSystem* system, const juce::String& targetID, const juce::String& sourceID,
                              juce::UndoManager* undoManager, const juce::String& transactionName)
{
    if (system == nullptr)
        return;

    const auto amount = system->getConnectionAmount (targetID, sourceID, 0);
    if (std::abs (amount) < kNoConnectionAmount)
        return;

    if (undoManager == nullptr)
    {
        system->setConnectionAmount (targetID, sourceID, 0.0f);
        return;
    }

    // Starting a transaction first keeps this clear from joining the previous edit in one undo
    // step. perform() takes ownership of the action and runs it at once.
    undoManager->beginNewTransaction (transactionName);
    undoManager->perform (new ModulationAmountAction (system, targetID, sourceID, amount, 0.0f));
}

void clearTargetModulations (ModulationSystem* system, const juce::String& targetID, const juce::StringArray& sourceIDs,
                             juce::UndoManager* undoManager)
{
    if (system == nullptr)
        return;

    // The old amounts are gathered before anything is written, since they are gone once set to 0.
    // With amounts 0.5, 0.00005 and -0.2, the first and third become entries.
    std::vector<BulkClearEntry> entries;
    for (const auto& source : sourceIDs)
    {
        const auto amount = system->getConnectionAmount (targetID, source, 0);
        if (std::abs (amount) > kNoConnectionAmount)
            entries.push_back ({ targetID, source, amount });
    }
    // Leaving here avoids an undo step that would change nothing.
    if (entries.empty())
        return;

    if (undoManager == nullptr)
    {
        for (const auto& source : sourceIDs)
            system->setConnectionAmount (targetID, source, 0.0f);
        return;
    }

    undoManager->beginNewTransaction ("Clear All Modulation: " + targetID);
    undoManager->perform (new ModulationBulkClearAction (system, targetID, std::move (entries)));
}

ModulationUIManager* getUIManager (const SharedDataObject* shared)
{
    return shared != nullptr ? shared->modulationUIManager.get() : nullptr;
}

ModulationSystem* getModulationSystem (const SharedDataObject* shared)
{
    return shared != nullptr ? shared->modulationSystem : nullptr;
}

juce::UndoManager* getUndoManager (const SharedDataObject* shared)
{
    return shared != nullptr ? shared->undoManager : nullptr;
}

juce::String getSelectedSourceId (const SharedDataObject* shared)
{
    auto* manager = getUIManager (shared);
    return manager != nullptr ? manager->selectedSourceId : juce::String();
}

int getDisplayedVoice (const SharedDataObject* shared)
{
    return shared != nullptr ? shared->monitoredVoice.load (std::memory_order_relaxed) : 0;
}

juce::ChangeBroadcaster* listenToUIManager (juce::ChangeListener& listener, juce::ChangeBroadcaster* previous,
                                            const SharedDataObject* shared)
{
    // Unregistering comes first, so an unchanged manager ends up with the listener registered
    // once. previous is dereferenced and must still be alive; the returned pointer is what to pass
    // as previous on the next call.
    if (previous != nullptr)
        previous->removeChangeListener (&listener);
    auto* manager = getUIManager (shared);
    if (manager != nullptr)
        manager->addChangeListener (&listener);
    return manager;
}

juce::Point<int> getMenuPosition()
{
    // The raw position is in screen pixels; getScreenPosition() is already divided by the scale.
    auto position = juce::Desktop::getInstance().getMainMouseSource().getRawScreenPosition();
    // At scale 1.5 a raw position of (300, 150) becomes (200, 100); toInt() then cuts off any
    // fraction.
    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    if (scale != 1.0f)
        position /= scale;
    return position.toInt();
}
} // namespace zyo
