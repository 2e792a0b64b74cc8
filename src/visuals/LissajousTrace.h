#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "visuals/DisplayRingAccess.h"
#include "visuals/TextMask.h"

namespace zyo
{
// What one Lissajous frame needs, gathered on the message thread.
struct LissajousStyle
{
    juce::Colour graphColour { juce::Colours::black };
    juce::Colour graphBackground { juce::Colours::black };
    juce::Colour formulaColour { juce::Colours::black };  // the look-and-feel's slider track colour
    int arraySize = 1000;
    float alpha = 0.3f;
    TextMask formula;  // rendered by LissajousTrace::renderFormula

    // Message thread: colours and settings (the formula is the view's to render).
    static LissajousStyle fromView (const juce::Component& view);
};

// The Lissajous graph's two pictures: the figure's formula, or its trace as a cloud of small dots
// that fade in from the oldest sample to the newest.
struct LissajousTrace
{
    static constexpr float kDotSize = 4.0f;
    static constexpr float kMargin = 0.05f;

    // graphColour lightened 2/7 of the way to white, its alpha dropped.
    static juce::Colour traceColour (juce::Colour graphColour) noexcept;

    // Alpha of dot i of n: (i / n)^0.6 x min(1.5 alpha, 0.9) x intensity, at most 1.
    static float dotAlpha (int i, int n, float alphaSetting, float intensity) noexcept;

    // Top-left corner of a sample's dot in a picture of w x h: s0 and s1 from -0.5..0.5 onto
    // the picture less a 5 % margin (values beyond are held at the margin).
    static juce::Point<float> dotCorner (const DisplaySample& s, float w, float h) noexcept;

    // Stamps the trace into an ARGB picture.
    static void drawTrace (juce::Image& picture, const DisplayRing* ring, const LissajousStyle&);
    // Message thread: the formula's three lines for a picture of w x h.
    static TextMask renderFormula (int w, int h, juce::Colour colour);
    static void drawFormula (juce::Graphics&, const LissajousStyle&);
};
} // namespace zyo
