#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zyo
{
// The knob values that themes set, by their ids in the look-and-feel's table.
enum class KnobValue
{
    relativeDiameter = 0,
    relativeSpacing = 1,
    relativeTrackThickness = 2,
    tickSize = 6
};

// The controls' view of the program's look-and-feels: whether a look-and-feel is one of them,
// its knob values, its own colour ids and the knob drawing it offers.
bool isCustomLookAndFeel (juce::LookAndFeel& lookAndFeel);
std::optional<float> getKnobValue (juce::LookAndFeel& lookAndFeel, KnobValue id);

int negativeSliderFillerColourId();
int sliderTickColourId();

void drawKnobBody (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::Point<float> centre, float diameter,
                   float diameterFactor, float startAngle, float endAngle, float valueProportion, bool nonModulatable);
void drawKnobTrackBackground (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, float centreX, float centreY,
                              float trackWidth, float trackRadius, float startAngle, float endAngle);
} // namespace zyo
