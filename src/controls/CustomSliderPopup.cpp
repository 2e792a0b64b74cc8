/*
 * Draws a value bubble: paint derives the body, the arrow tip and the text box from the
 * component's size and contentHeight, then leaves fill and outline to paintBubble. That one is
 * static and takes the component to read colours from, so the XY pad's bubble shares the same
 * drawing.
 */
#include "controls/CustomSliderPopup.h"

namespace zyo
{
CustomSliderPopup::CustomSliderPopup() : ValueBubble (80.0f, 24.0f) {}

void CustomSliderPopup::paintBubble (juce::Graphics& g, juce::Component& bubble, juce::Rectangle<float> body,
                                     juce::Rectangle<float> maximumArea, juce::Point<float> tip, float arrowBaseWidth)
{
    juce::Path outline;
    outline.addBubble (body, maximumArea, tip, 5.0f, arrowBaseWidth);
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (outline);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void CustomSliderPopup::paint (juce::Graphics& g)
{
    // The 6-pixel border on each side is clamped at 0 for tiny components. A 44-pixel height with
    // contentHeight 24 and placement 1 puts the body at y 6 to 30 and the tip at 37.
    const auto bw = (float) juce::jmax (0, getWidth() - 12);
    const auto bh = (float) juce::jmax (0, getHeight() - 12);
    const auto bodyHeight = juce::jmax (0.0f, contentHeight);

    const auto body = placement == 1 ? juce::Rectangle<float> (6.0f, 6.0f, bw, bodyHeight)
                                     : juce::Rectangle<float> (6.0f, tailLength, bw, bodyHeight);
    const auto tip = placement == 1 ? juce::Point<float> (bw / 2.0f + 6.0f, bh + 5.0f)
                                    : juce::Point<float> (bw / 2.0f + 6.0f, 1.0f);

    paintBubble (g, *this, body, { 6.0f, 6.0f, bw, bh }, tip, 10.0f);

    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (font);
    g.drawText (text,
                juce::Rectangle<float> (10.0f, body.getY() + 4.0f, juce::jmax (0.0f, bw - 8.0f),
                                        juce::jmax (0.0f, bodyHeight - 8.0f)),
                juce::Justification::centred, false);
}
} // namespace zyo
