#include "controls/MyRotarySliderFilledTracks.h"

namespace zyo
{
MyRotarySlider::CustomGlowSlider::MyRotarySliderFilledTracks::MyRotarySliderFilledTracks()
{
    setInterceptsMouseClicks (false, false);
}

void MyRotarySlider::CustomGlowSlider::MyRotarySliderFilledTracks::setBand (bool show, juce::Colour colour,
                                                                          float startValue, float endValue,
                                                                          float startProportion, float endProportion)
{
    showBand = show;
    bandColour = colour;
    bandStartValue = startValue;
    bandEndValue = endValue;
    bandStartProportion = startProportion;
    bandEndProportion = endProportion;
    repaint();
}

void MyRotarySlider::CustomGlowSlider::MyRotarySliderFilledTracks::resized()
{
    diameter = (float) juce::jmin (getWidth(), getHeight());
    centre = { (float) (getWidth() / 2), (float) (getHeight() / 2) };
}

void MyRotarySlider::CustomGlowSlider::MyRotarySliderFilledTracks::paint (juce::Graphics&)
{
}
} // namespace zyo
