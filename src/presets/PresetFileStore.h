#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace zyo
{
// The four components of a voice's main-oscillator rotation.
struct VoiceQuaternion
{
    float l = 1.0f;
    float i = 0.0f;
    float j = 0.0f;
    float k = 0.0f;
};

// Preset files as trees: the PRESET layout with its own attributes, the legacy PARAMETERS
// layout, writing a preset from the live state, writing a migrated routing back, and
// storing the voices' rotations into their parameters before a save.
namespace PresetFileStore
{
// A voice's rotation by voice index; nothing for a voice that does not exist.
using VoiceQuaternionReader = std::function<std::optional<VoiceQuaternion> (int voiceIndex)>;

// The parameters (with the preset's own attributes) and the routing of a preset tree.
struct PresetParts
{
    juce::ValueTree parameters;
    juce::ValueTree modulation;
};

extern const juce::Identifier presetType;      // "PRESET"
extern const juce::Identifier parametersType;  // "PARAMETERS"
extern const juce::Identifier modulationType;  // "MODULATION_SYSTEM"

// Splits a PRESET or PARAMETERS tree; nothing for any other tree. The parameters are
// invalid for a PRESET without them; the routing is an empty MODULATION_SYSTEM when the
// preset has none.
std::optional<PresetParts> splitPreset (const juce::ValueTree& preset);

// The tree a save writes: the legacy layout for versions before 1.2.0.0, else a PRESET
// with the preset's attributes, the parameters and the routing (an empty one when invalid).
juce::ValueTree composePreset (juce::ValueTree parameterCopy, juce::ValueTree modulation);

// Why path cannot take a preset file; empty when it can.
juce::String reasonPathIsNotWritable (const juce::String& path);

// The preset file at file as a tree; invalid when unreadable.
juce::ValueTree readPresetTree (const juce::File& file);

// Replaces the routing of the preset file with migratedModulation (a legacy file becomes a
// PRESET); files outside the library are left alone.
void rewriteMigratedPreset (const juce::File& file, const juce::ValueTree& migratedModulation);

// Writes each existing voice's rotation into its ZYOSC_QUAT_ parameters.
void storeVoiceQuaternions (juce::AudioProcessorValueTreeState& parameters, int numVoices,
                            const VoiceQuaternionReader& readVoiceQuaternion);
} // namespace PresetFileStore
} // namespace zyo
