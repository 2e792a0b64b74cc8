#pragma once

#include <juce_core/juce_core.h>

#include "common/DisplayData.h"

#include <atomic>
#include <memory>

namespace juce { class UndoManager; }

namespace zyo
{
class ModulationSystem;
class ModulationUIManager;

// The processor's one handle for the editor: the display data that audio writes (handed by
// pointer to the voices and the modulation side), the modulation UI manager and the pointers
// the panels reach through.
class SharedDataObject : public DisplayData
{
public:
    // The chaos-graph ring gets the Chaos_Graph_Array_Size setting's length.
    SharedDataObject();
    // The chaos-graph ring gets chaosGraphArraySize records (at least 1).
    explicit SharedDataObject (int chaosGraphArraySize);
    ~SharedDataObject();

    std::unique_ptr<ModulationUIManager> modulationUIManager;
    ModulationSystem* modulationSystem = nullptr;
    juce::UndoManager* undoManager = nullptr;
    std::atomic<bool> modulationControlsExpanded { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedDataObject)
};
} // namespace zyo
