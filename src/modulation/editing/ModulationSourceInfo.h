#pragma once

#include <juce_graphics/juce_graphics.h>

#include "common/CircularBuffer.h"

#include <functional>
#include <vector>

namespace zyo
{
class DisplayData;

// The description of one modulator kind (MPE, MLFO1, MLFO2, PIM2, DSLOPE1), independent of the
// voice: output count, labels, colours, editor order and display rings.
class ModulationSourceInfo
{
public:
    using BufferProvider = std::function<std::vector<CircularBuffer<float>*> (DisplayData*)>;
    using NameProvider = std::function<juce::String (int)>;

    ModulationSourceInfo() = default;
    ModulationSourceInfo (juce::String kindName, int outputs, juce::String group, juce::Colour kindColour,
                          std::vector<juce::Colour> colours, int kind, std::vector<int> order,
                          BufferProvider buffers, NameProvider names);

    juce::String name;
    int numOutputs = 0;
    bool enabled = true;
    juce::String groupName;
    juce::Colour colour;
    std::vector<juce::Colour> outputColours;
    int kindIndex = 0;
    std::vector<int> displayOrder;
    BufferProvider bufferProvider;
    NameProvider nameProvider;
};

namespace modulation_kinds
{
// Colour of position p in a theme's modulation-output list; opaque magenta when it is empty.
juce::Colour colourAtPosition (const std::vector<juce::Colour>& themeColours, int position);

// The colour positions of a kind's outputs (empty for an unknown kind).
std::vector<int> colourPositions (const juce::String& kindName);

// The five descriptions, in the order MPE, MLFO1, MLFO2, PIM2, DSLOPE1.
std::vector<ModulationSourceInfo> createModulationSourceInfos (const std::vector<juce::Colour>& themeColours);
} // namespace modulation_kinds
} // namespace zyo
