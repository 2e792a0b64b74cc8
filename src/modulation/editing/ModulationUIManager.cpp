/*
 * Keeps the editor's source list and selection in step with the modulation system's registry.
 * refreshSourceList must run before setSelectedSource can accept an id, since selection is checked
 * against sourceIds and not against the registry. Change messages from the system are only passed
 * on; they do not rebuild the list.
 */
#include "modulation/editing/ModulationUIManager.h"

#include "modulation/editing/ModulationSystem.h"

#include <algorithm>

namespace zyo
{
ModulationUIManager::~ModulationUIManager()
{
    // The system holds a plain listener pointer, so it must be removed here; modulationSystem must
    // still be alive or null by then.
    if (modulationSystem != nullptr)
        modulationSystem->removeChangeListener (this);
}

void ModulationUIManager::refreshSourceList()
{
    if (modulationSystem == nullptr)
        return;

    const auto& registry = modulationSystem->registry;
    std::vector<juce::String> ids;
    for (const auto& entry : registry)
        if (entry.second.available)
            ids.push_back (entry.first);

    // Sorts by module order, then output index: (order 1, output 1) comes before (order 2, output
    // 0).
    std::sort (ids.begin(), ids.end(),
               [&registry] (const juce::String& a, const juce::String& b)
               {
                   const auto ra = registry.find (a);
                   const auto rb = registry.find (b);
                   if (ra == registry.end() || rb == registry.end())
                       return a < b;
                   if (ra->second.order != rb->second.order)
                       return ra->second.order < rb->second.order;
                   return ra->second.outputIndex < rb->second.outputIndex;
               });
    sourceIds = std::move (ids);

    // A selection that is no longer listed is dropped, and only then are listeners told.
    if (selectedSourceId.isNotEmpty()
        && std::find (sourceIds.begin(), sourceIds.end(), selectedSourceId) == sourceIds.end())
    {
        selectedSourceId = {};
        sendChangeMessage();
    }
}

void ModulationUIManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != nullptr && source == modulationSystem)
        sendChangeMessage();
}

void ModulationUIManager::setSelectedSource (const juce::String& id)
{
    if (id == selectedSourceId)
    {
        selectedSourceId = {};
    }
    else
    {
        if (id.isNotEmpty() && std::find (sourceIds.begin(), sourceIds.end(), id) == sourceIds.end())
            return;
        selectedSourceId = id;
    }
    sendChangeMessage();
}
} // namespace zyo
