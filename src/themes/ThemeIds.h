#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// The program's own colour ids, registered and read by the look-and-feels (CustomLookAndFeel
// inherits them, so they read as CustomLookAndFeel::padXColour and so on).
struct ThemeColourIds
{
    enum : int
    {
        negativeSliderFillerTrackId = 5462,
        SliderTickId = 5463,
        buttonNormal = 5464,
        buttonOver = 5465,
        buttonPressed = 5466,
        buttonInactive = 5467,
        toggleAltColour = 5468,
        padXColour = 5469,
        padYColour = 5470,
        joystickColour = 5471,
        padBackgroundColour = 5472,
        graphColour = 5473,
        graphBackground = 5474,
        graphXAxis = 5475,
        graphYAxis = 5476,
        popUpOutline = 5477,
        padTitleColour = 5478,
        listBoxCellBackground = 5479,
        moduleBorderColor = 5480,
        padTitleBackgroundColour = 5481,
        panelAnnotationColour = 5482,
        selectedRowColourId = 5483,
        presetButtonBackground = 5484,
        headerBackground = 5485,
        nonModulatableThumbColourId = 5486,
        nonModulatableRotarySliderFillColourId = 5487,
        nonModulatableRotarySliderOutlineColourId = 5488
    };

    static constexpr int firstOwnColourId = negativeSliderFillerTrackId;
    static constexpr int lastOwnColourId = nonModulatableRotarySliderOutlineColourId;
};

// Knob geometry values, fractions used by the knob drawing.
struct ThemeFloatIds
{
    enum : int
    {
        knobRelativeDiameterId = 0,
        KnobRelativeSpacingId = 1,
        KnobRelativeTrackThicknessId = 2,
        knobRelativeBorderSizeId = 3,
        knobThumbWidthId = 4,
        knobThumbLengthId = 5,
        knobTickSizeId = 6
    };

    static constexpr int numFloatIds = 7;
};

// Colour id of a theme-file name ("Slider_trackColourId", "padXColour", ...), exact and
// case-sensitive; -1 for an unknown name.
int colourIdFromName (const juce::String& name);

// Float id 0..6 of a theme-file name ("knobRelativeDiameterId", ...); -1 for an unknown name.
int floatValueIdFromName (const juce::String& name);

} // namespace zyo
