#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>

namespace zyo
{
// The preset side of the modulation routing tree ("MODULATION_SYSTEM"): the
// migration of version "1.0" amounts, the reduction of any form to one
// synth-wide list, the comparison of two routings and the merge that keeps
// connections to locked targets across a preset load.
class PresetModulation
{
public:
    using AmountMap = std::map<juce::String, float>;
    using LockQuery = std::function<bool (const juce::String&)>;

    // "MODULATION_SYSTEM" with one empty "MODULATION_CONNECTIONS" of version "1.0".
    static juce::ValueTree createEmptyModulationState();

    // A new tree in the synth-wide form; a per-voice tree is represented by voice 0.
    static juce::ValueTree normaliseModulationState (const juce::ValueTree& routing);

    // "sourceId->targetId" to amount; zero and non-finite amounts are left out,
    // the last duplicate wins.
    static AmountMap collectConnectionAmounts (const juce::ValueTree& routing);

    static bool connectionsEqual (const juce::ValueTree& routing, const juce::ValueTree& reference);

    // Converts version "1.0" amounts (target units) to "1.1" (normalised
    // differences) in place, using the preset's parameter values as the base.
    // The routing handle shares its object with the caller's tree.
    static bool migrateConnections (const juce::ValueTree& routing, const juce::ValueTree& parameterTree,
                                    const juce::AudioProcessorValueTreeState& parameters);

    // The parameter ID of a target slot name ("LFO1_RATE@3" gives "LFO1_RATE").
    static juce::String targetParameterId (const juce::String& targetId);

    // The routing to hand to the processor: the incoming connections to unlocked
    // targets in file order, then the live connections to locked targets.
    static juce::ValueTree mergeLockedConnections (const juce::ValueTree& incoming, const juce::ValueTree& live,
                                                   const LockQuery& isLocked);

private:
    PresetModulation() = delete;
};
} // namespace zyo
