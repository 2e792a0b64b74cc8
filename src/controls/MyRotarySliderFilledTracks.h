#pragma once

#include "controls/MyRotarySlider.h"

namespace zyo
{
// The ring around a knob's body: the value arc from the main tick, or the selected source's
// band, the marker of the live modulated value and the value tick. Takes no mouse clicks.
class MyRotarySlider::CustomGlowSlider::MyRotarySliderFilledTracks : public juce::Component
{
public:
    MyRotarySliderFilledTracks();

    // Band mode (show = true) or value-arc mode; repaints.
    void setBand (bool show, juce::Colour colour, float startValue, float endValue, float startProportion,
                  float endProportion);

    void resized() override;
    void paint (juce::Graphics& g) override;

    float rotaryStartAngle = 0.0f;
    float rotaryEndAngle = 0.0f;
    bool stopAtEnd = true;
    float diameter = 0.0f;
    float valueProportion = 0.0f;
    float mainTickProportion = 0.0f;
    juce::Point<float> centre;
    bool showBand = false;
    juce::Colour bandColour { 0x00ffffff };
    float bandStartValue = 0.0f;
    float bandEndValue = 0.0f;
    float bandStartProportion = 0.0f;
    float bandEndProportion = 0.0f;
    // The marker's position in the last paint, -1 when that paint drew none.
    float drawnMarkerProportion = -1.0f;

private:
    float angleAt (float proportion) const noexcept
    {
        return rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * proportion;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyRotarySliderFilledTracks)
};
} // namespace zyo
