#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace zyo::xy_mapping
{
// The two value ranges of a pad, in parameter units.
struct Ranges
{
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
};

inline constexpr int squareArea = 1;
inline constexpr int circleArea = 2;

// The (X, Y) values of a pad position. Linear areas: X grows to the right, Y upward. The circle
// maps the disc onto the square of values by concentric squares; there Y grows downward.
// Nothing for a value area without width or height (the press has no meaning then).
std::optional<juce::Point<double>> positionToValues (int areaMode, juce::Rectangle<float> valueArea, const Ranges& ranges,
                                                     juce::Point<float> position);

// The pad position of (X, Y) values, the exact inverse of positionToValues. Ranges without
// extent map to the area's centre.
juce::Point<float> valuesToPosition (int areaMode, juce::Rectangle<float> valueArea, const Ranges& ranges, double x,
                                     double y);

// The pad's body inside a component of the given size: a square (areas 1 and 2) placed by the
// justification flags, or the whole component.
juce::Rectangle<float> padBoundsFor (int areaMode, int justificationFlags, float width, float height);
} // namespace zyo::xy_mapping
