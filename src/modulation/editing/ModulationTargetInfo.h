#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace juce { class AudioProcessorValueTreeState; }

namespace zyo
{
class ModulationMatrix;

// One row of the list of modulatable parameters. Registration reads the ID, the mode flag, the
// registered flag and the overrides; the range always comes from the parameter itself.
struct ModulationTargetInfo
{
    juce::String parameterID;
    juce::String category;
    juce::String displayName;
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool modeFlag = true;
    bool registered = true;
    float overrideStart = 0.0f;
    float overrideEnd = 0.0f;
};

// The 111 modulatable parameters, in slot order.
std::vector<ModulationTargetInfo> registerModulationTargets();

// Gives every listed parameter that exists in parameters a target slot "<ID>@<voice>" in matrix,
// in list order. Returns the number of slots added.
int registerVoiceTargets (ModulationMatrix& matrix, int voiceIndex, juce::AudioProcessorValueTreeState& parameters);
} // namespace zyo
