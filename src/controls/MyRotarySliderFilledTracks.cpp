/*
 * Paints the ring around a knob: either a modulation band or an arc from the main tick to the
 * current value. setBand stores what to show and asks for a repaint, resized derives the diameter
 * and centre from the bounds, and paint combines these with proportions taken from the
 * look-and-feel. Hover, mute, glow and the live marker are looked up at paint time from the parent
 * slider and its shared data. Each paint also records where the marker stands, so that a later
 * move can be noticed.
 */
#include "controls/MyRotarySliderFilledTracks.h"

#include "controls/ModulationEditing.h"
#include "controls/SharedLookAndFeels.h"
#include "modulation/editing/ModulationSystem.h"
#include "themes/CustomLookAndFeel.h"

#include <cmath>

namespace zyo
{
namespace
{
const juce::Colour kMutedGrey { 0xff808080 };
} // namespace

MyRotarySlider::CustomGlowSlider::MyRotarySliderFilledTracks::MyRotarySliderFilledTracks()
{
    // The ring lies over the slider, which must still receive the mouse to handle drags on the
    // ring.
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
    // Integer halves, so a width of 51 puts the centre at 25.
    centre = { (float) (getWidth() / 2), (float) (getHeight() / 2) };
}

void MyRotarySlider::CustomGlowSlider::MyRotarySliderFilledTracks::paint (juce::Graphics& g)
{
    auto* laf = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel());
    // The sizes and drawing routines below exist only in this look-and-feel, so nothing is drawn
    // under another one.
    if (laf == nullptr)
        return;

    auto* glowSlider = findParentComponentOfClass<CustomGlowSlider>();
    const auto lighten = glowSlider != nullptr && glowSlider->isMouseOverRingFlag();
    auto* shared = glowSlider != nullptr ? glowSlider->getSharedData() : nullptr;
    auto* system = getModulationSystem (shared);
    const bool nonModulatable = glowSlider != nullptr && (bool) glowSlider->getProperties()["isNonModulatable"];

    const auto modulated = glowSlider != nullptr && glowSlider->isParameterModulated();
    const auto markerProportion = modulated ? glowSlider->getModulatedMarkerProportion() : 0.0f;
    // -1 lies outside the 0..1 travel and stands for "no marker drawn".
    drawnMarkerProportion = modulated ? markerProportion : -1.0f;

    const auto bodyRel = laf->getFloatValue (CustomLookAndFeel::knobRelativeDiameterId).value_or (1.0f);
    const auto gapRel = laf->getFloatValue (CustomLookAndFeel::KnobRelativeSpacingId).value_or (1.0f);
    const auto trackRel = laf->getFloatValue (CustomLookAndFeel::KnobRelativeTrackThicknessId).value_or (1.0f);
    const auto tickFactor = laf->getFloatValue (CustomLookAndFeel::knobTickSizeId).value_or (1.0f) * 10.0f;

    // The relative sizes are shares of the radius, and r runs along the middle of the track. With
    // diameter 50, body 0.7, gap 0.1 and track 0.1, w is 2.5 and r is 25 * 0.85 = 21.25, so the
    // track reaches from 20 to 22.5.
    const auto w = diameter / 2.0f * trackRel;
    const auto r = diameter / 2.0f * (bodyRel + gapRel + trackRel / 2.0f);
    const auto arc = [&] (float from, float to, float width, juce::Colour colour)
    { CustomLookAndFeel::drawFilledArc (g, centre.x, centre.y, width, r, from, to, colour); };

    const auto drawMarker = [&]
    {
        if (! modulated)
            return;
        const auto angle = angleAt (markerProportion);
        // Angles run clockwise from the top and y grows downwards: angle 0 gives (0, -1), straight
        // up, and a quarter turn gives (1, 0), to the right.
        const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
        g.setColour (laf->findColour (CustomLookAndFeel::SliderTickId).withAlpha ((juce::uint8) 0x66));
        g.drawLine ({ centre + direction * (r + w / 2.0f), centre + direction * (r - w / 2.0f) }, tickFactor * w);
    };

    const auto glowSetting = isGlowEnabled();

    if (showBand)
    {
        // With the glow off, a rim in the source's colour takes its place. It is 2 pixels wider
        // than the track and drawn first, so the background arc leaves about 1 pixel visible on
        // either side.
        if (! glowSetting && glowSlider != nullptr && ! nonModulatable)
            arc (rotaryStartAngle, rotaryEndAngle, w + 2.0f, bandColour.withAlpha ((juce::uint8) 0xbf));

        auto background = laf->findColour (juce::Slider::backgroundColourId);
        if (lighten)
            background = background.brighter (0.2f);
        arc (rotaryStartAngle, rotaryEndAngle, w, background);

        // Muting greys the band alone; the rim above keeps the source's colour.
        auto band = isSourceMuted (system, getSelectedSourceId (shared)) ? kMutedGrey : bandColour;
        if (lighten)
            band = band.brighter (0.2f);
        band = band.withAlpha ((juce::uint8) 0xcc);

        const auto t = angleAt (mainTickProportion);
        const auto lo = angleAt (bandStartProportion);
        const auto hi = angleAt (bandEndProportion);
        // A band wholly on one side of the main tick is one arc. Otherwise it is split there: with
        // t = 0, lo = -0.5 and hi = 1, the arcs are -0.5..0 and 0..1. A side of no length is
        // skipped.
        if (lo > t || hi < t)
        {
            arc (lo, hi, w, band);
        }
        else
        {
            if (lo < t)
                arc (lo, t, w, band);
            if (hi > t)
                arc (t, hi, w, band);
        }
    }
    else
    {
        const auto source = getSelectedSourceId (shared);
        // A selected source still gets its rim when no band is shown. The zyo:: prefix is needed
        // because the enclosing slider class has a getSourceColour of its own, without arguments,
        // that would hide the free function.
        if (! glowSetting && getUIManager (shared) != nullptr && ! nonModulatable && source.isNotEmpty())
            arc (rotaryStartAngle, rotaryEndAngle, w + 2.0f, zyo::getSourceColour (system, source).withAlpha ((juce::uint8) 0xbf));

        // Hover lightens copies of the colours; the shared look-and-feel stays as it is.
        auto track = laf->findColour (juce::Slider::trackColourId);
        auto negative = laf->findColour (CustomLookAndFeel::negativeSliderFillerTrackId);
        if (lighten)
        {
            track = track.brighter (0.2f);
            negative = negative.brighter (0.2f);
        }

        const auto a0 = angleAt (mainTickProportion);
        const auto av = angleAt (valueProportion);
        // Arcs run from the smaller to the larger angle, so a value below the main tick swaps the
        // ends and takes the negative colour.
        if (a0 < av)
            arc (a0, av, w, track);
        else
            arc (av, a0, w, negative);
    }

    // Drawn after the arcs, which would otherwise cover the marker; the ticks follow and lie on
    // top of both.
    drawMarker();
    laf->drawKnobTicks (g, centre, w, r, angleAt (valueProportion));
}
} // namespace zyo
