#pragma once

#include <juce_events/juce_events.h>

#include <vector>

namespace zyo
{
class ModulationSystem;
class DisplayData;

// Survives editor windows: the sorted list of modulation sources the editor shows, the selected
// source, and the re-broadcast of the modulation system's change messages. Message thread only.
class ModulationUIManager : public juce::ChangeBroadcaster,
                            public juce::ChangeListener
{
public:
    ModulationUIManager() = default;
    ~ModulationUIManager() override;

    // Rebuilds sourceIds from the available registry records, sorted by their order key.
    void refreshSourceList();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Selecting the selected source again deselects it; an unknown id changes nothing.
    void setSelectedSource (const juce::String& id);

    juce::String selectedSourceId;
    std::vector<juce::String> sourceIds;
    ModulationSystem* modulationSystem = nullptr;
    DisplayData* sharedData = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationUIManager)
};
} // namespace zyo
