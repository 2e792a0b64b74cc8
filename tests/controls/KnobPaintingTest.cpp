/*
 * Paints knobs into images and compares single pixels with the theme's colours, then checks when a
 * live modulation marker asks for a repaint. ThemedKnob ties a look-and-feel, a knob and a
 * parameter attachment together and finds the pixel on the ring for a given share of the travel.
 * Colours are compared by distance with a tolerance, since blended edges rarely match exactly.
 * Knobs in one test share a rig, which must outlive them.
 */
#include <gtest/gtest.h>

#include "controls/MyRotarySlider.h"
#include "controls/MyRotarySliderFilledTracks.h"
#include "controls/ProcessorRig.h"
#include "controls/Snapshot.h"
#include "themes/ThemeManager.h"
#include "themes/lookandfeel/LookAndFeels.h"

#include <cmath>

using namespace zyo;
using namespace zyo::test;
using zyo::MyRotarySlider;

namespace
{
struct ThemedKnob
{
    ThemedKnob (ProcessorRig& rig, const juce::String& id, double value)
    {
        knob.setLookAndFeel (&laf);
        knob.attachToParameter (attachment, id, rig.state(), &rig.undo());
        knob.setSharedData (rig.shared());
        knob.setSize (100, 120);
        knob.setValue (value, juce::sendNotificationSync);
    }

    // The knob lets go of the look-and-feel before any member is destroyed. As laf is declared
    // before knob, it also outlives it.
    ~ThemedKnob()
    {
        knob.setLookAndFeel (nullptr);
        attachment.reset();
    }

    // The colour on the ring at a share of the travel.
    juce::Colour ringColourAt (const juce::Image& image, float proportion)
    {
        auto& s = knob.getSlider();
        auto& track = s.getTrackPainter();
        const auto rotary = s.getRotaryParameters();
        // Linear between the two end angles: 0 gives the start of the travel, 0.5 the middle and 1
        // the end.
        const auto angle = rotary.startAngleRadians + (rotary.endAngleRadians - rotary.startAngleRadians) * proportion;
        const auto bodyRel = laf.getFloatValue (zyo::CustomLookAndFeel::knobRelativeDiameterId).value_or (1.0f);
        const auto gapRel = laf.getFloatValue (zyo::CustomLookAndFeel::KnobRelativeSpacingId).value_or (1.0f);
        const auto trackRel = laf.getFloatValue (zyo::CustomLookAndFeel::KnobRelativeTrackThicknessId).value_or (1.0f);
        // The theme's sizes are shares of the knob's radius, so this passes the body and the gap
        // and stops halfway across the track, away from its blended edges.
        const auto r = track.diameter / 2.0f * (bodyRel + gapRel + trackRel / 2.0f);
        const auto centre = track.getBounds().toFloat().getTopLeft() + track.centre;
        // Rotary angles start at twelve o'clock and run clockwise, so angle 0 gives (0, -1),
        // straight up, because image y grows downwards.
        const auto p = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * r;
        return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
    }

    zyo::DefaultLookAndFeel laf;
    MyRotarySlider knob;
    std::unique_ptr<zyo::SliderParameterAttachment> attachment;
};
} // namespace

TEST (KnobPainting, ValueArcBandAndLockIcon)
{
    // Loaded before the knobs below construct their look-and-feels.
    zyo::ThemeManager::getInstance().loadThemes();
    ProcessorRig rig;

    ThemedKnob unipolar (rig, "LADDER_RES", 0.75);
    ThemedKnob bipolar (rig, "CONTOUR_AMOUNT", -0.5);
    bipolar.knob.addTickMark (0.0f, true, 0.1);
    // Set again once the tick is in place, so the knob is painted at -0.5 with the tick as its
    // centre.
    bipolar.knob.setValue (-0.5, juce::sendNotificationSync);
    ThemedKnob locked (rig, "LADDER_DRIVE", 5.0);
    locked.knob.setLocked (true);

    const auto plainUnipolar = paintToImage (unipolar.knob);
    const auto plainBipolar = paintToImage (bipolar.knob);
    const auto plainLocked = paintToImage (locked.knob);

    // Value arc: the track colour up to the value, the background after it.
    const auto track = unipolar.laf.findColour (juce::Slider::trackColourId);
    // With the value at 0.75, a share of 0.4 lies on the filled part and 0.9 beyond it.
    EXPECT_LT (colourDistance (unipolar.ringColourAt (plainUnipolar, 0.4f), track), 40);
    EXPECT_GT (colourDistance (unipolar.ringColourAt (plainUnipolar, 0.9f), track), 40);

    // Below the main tick a bipolar knob fills from the value to the centre in the negative colour.
    const auto negative = bipolar.laf.findColour (zyo::CustomLookAndFeel::negativeSliderFillerTrackId);
    const auto valueTravel = (float) bipolar.knob.getSlider().getValueProportion();
    // Samples halfway between the value and the centre at 0.5: a value at 0.25 of the travel would
    // be read at 0.375, well inside the fill.
    EXPECT_LT (colourDistance (bipolar.ringColourAt (plainBipolar, (valueTravel + 0.5f) / 2.0f), negative), 40);

    // The lock icon shows on the locked knob only.
    const auto lockArea = locked.knob.getSlider().getLockIcon().getBounds();
    // Both knobs have the same size, so equal coordinates show the same spot. More than 20 clearly
    // different pixels are needed, so a few stray ones do not pass for an icon.
    int differing = 0;
    for (int y = lockArea.getY(); y < lockArea.getBottom(); ++y)
        for (int x = lockArea.getX(); x < lockArea.getRight(); ++x)
            if (colourDistance (plainLocked.getPixelAt (x, y), paintToImage (unipolar.knob).getPixelAt (x, y)) > 60)
                ++differing;
    EXPECT_GT (differing, 20);

    // A selected source with an amount shows its band in the source's colour.
    rig.select (lfo1);
    rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.2f);
    unipolar.knob.getSlider().updateModulationDisplay();
    const auto banded = paintToImage (unipolar.knob);
    const auto sourceColour = rig.system().registry.at (lfo1).colour;
    const auto value = unipolar.knob.getSlider().getValueProportion();
    // The amount 0.2 spreads the band from 0.55 to 0.95 around the value 0.75, so 0.65 lies inside
    // it and 0.2 well outside.
    EXPECT_LT (colourDistance (unipolar.ringColourAt (banded, value - 0.1f), sourceColour), 80);
    EXPECT_GT (colourDistance (unipolar.ringColourAt (banded, 0.2f), sourceColour), 80);

    saveScreenshot (besideEachOther ({ plainUnipolar, plainBipolar, plainLocked, banded }), "knobs");
}

TEST (KnobPainting, LiveRefreshWaitsForTheModulationMarkerToMove)
{
    zyo::ThemeManager::getInstance().loadThemes();
    ProcessorRig rig;
    ThemedKnob k (rig, "LADDER_RES", 0.5);
    auto& slider = k.knob.getSlider();
    rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.5f);
    ASSERT_TRUE (slider.isParameterModulated());
    const auto source = rig.system().findSourceSlot (lfo1);
    ASSERT_NE (source.first, nullptr);
    // Sets the source's live value directly, without rendering audio. The third argument goes up
    // by one with each call in this test.
    source.first->setSourceValue (source.second, 0.2f, 0, 48000.0);

    // Nothing drawn yet: the first tick paints.
    EXPECT_TRUE (slider.hasLiveMarkerMoved());
    paintToImage (k.knob);
    // Painting records where the marker was drawn, and later checks compare against that. Until
    // the next paint, a moved marker keeps reporting that it has moved.
    EXPECT_FLOAT_EQ (slider.getDrawnMarkerProportion(), slider.getModulatedMarkerProportion());
    EXPECT_FALSE (slider.hasLiveMarkerMoved());

    // The source holds its value: nothing to draw. It moves: so does the marker.
    source.first->setSourceValue (source.second, 0.2f, 1, 48000.0);
    EXPECT_FALSE (slider.hasLiveMarkerMoved());
    source.first->setSourceValue (source.second, -0.6f, 2, 48000.0);
    EXPECT_TRUE (slider.hasLiveMarkerMoved());
    paintToImage (k.knob);
    EXPECT_FALSE (slider.hasLiveMarkerMoved());
}
