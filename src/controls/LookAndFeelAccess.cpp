/*
 * Answers every query with a fixed fallback: no look-and-feel is custom, no knob value is set, two
 * constant colour ids, and drawing calls that paint nothing.
 */
#include "controls/LookAndFeelAccess.h"

namespace zyo
{
bool isCustomLookAndFeel (juce::LookAndFeel&)
{
    return false;
}

std::optional<float> getKnobValue (juce::LookAndFeel&, KnobValue)
{
    return std::nullopt;
}

int negativeSliderFillerColourId()
{
    return 5462;
}

int sliderTickColourId()
{
    return 5463;
}

void drawKnobBody (juce::LookAndFeel&, juce::Graphics&, juce::Point<float>, float, float, float, float, float, bool) {}

void drawKnobTrackBackground (juce::LookAndFeel&, juce::Graphics&, float, float, float, float, float, float) {}
} // namespace zyo
