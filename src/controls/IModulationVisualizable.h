#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zyo
{
// Where connection lines may end on a control, per side, ordered along that side, in the
// coordinates of the control's getComponent. Sides are numbered 0 top, 1 right, 2 bottom, 3 left.
struct AnchorPoints
{
    std::vector<juce::Point<float>> top;
    std::vector<juce::Point<float>> right;
    std::vector<juce::Point<float>> bottom;
    std::vector<juce::Point<float>> left;
};

// A control that shows modulation: the knob and each XY pad axis. Message thread only.
class IModulationVisualizable
{
public:
    virtual ~IModulationVisualizable() = default;

    virtual AnchorPoints getAnchorPoints() const = 0;
    virtual juce::Component* getComponent() = 0;
    // At least one enabled source has a non-zero amount on the control's parameter.
    virtual bool hasActiveModulation() const = 0;
    // Ids of the enabled sources whose amount on the parameter exceeds 0.0001 in magnitude.
    virtual juce::StringArray getModulatingSources() const = 0;
    virtual juce::Colour getModulationColour() const = 0;
};
} // namespace zyo
