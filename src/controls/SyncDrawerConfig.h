#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// What a panel tells its tempo-sync drawer to build. A control is built when its flag is set and
// its parameter ID is not empty.
struct SyncDrawerConfig
{
    juce::String tempoSyncParameterID;
    juce::String keyboardParameterID;
    juce::String beatDivisionParameterID;
    juce::String syncModeParameterID;
    bool hasTempoSync = true;
    bool hasKeyboard = true;
    bool hasBeatDivision = true;
    bool hasSyncMode = true;
    juce::String tempoSyncLabel { "Tempo Sync" };
    juce::String keyboardLabel { "Keyboard" };
    juce::StringArray divisionChoices;
    juce::StringArray syncModeChoices;
    int defaultDivisionIndex = 6;
    int defaultSyncModeIndex = 0;

    // The four parameter IDs of a modulator's prefix ("LFO1_", "DSLOPE1_ENV1_", ...), every
    // control on, the usual labels and choice lists.
    static SyncDrawerConfig forPrefix (const juce::String& prefix);
};
} // namespace zyo
