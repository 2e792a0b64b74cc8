/*
 * Draws the pad in layers, from the body up to the joystick dot, so the order of the calls in
 * paint decides what covers what. Positions come from padBounds, dotPosition and
 * modulatedPosition, and values come from the two knobs. The modulation range shows the combined
 * depth of the sources on the displayed voice, whereas the edge strips show only the selected
 * source. The modulated layers depend on isModulated and the strips on sourceSelected, and both
 * are only read here.
 */
#include "controls/XyPad.h"

#include "controls/ModulationEditing.h"
#include "modulation/editing/ModulationSystem.h"
#include "themes/CustomLookAndFeel.h"

#include <cmath>

namespace zyo
{
namespace
{
const juce::Colour kMutedGrey { 0xff808080 };

juce::Colour lightened (juce::Colour c, float factor)
{
    const auto channel = [factor] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * factor); };
    return juce::Colour::fromRGBA (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

void XyPad::paint (juce::Graphics& g)
{
    // The icons take their state from the knobs on each paint, so a repaint is enough to bring
    // them up to date after a lock has changed elsewhere.
    xLockIcon.setLocked (xKnob.isLocked());
    yLockIcon.setLocked (yKnob.isLocked());

    auto& laf = getLookAndFeel();
    g.setFont (juce::Font (10.0f));
    // Measured with the 10 point caption font just set. The title switches to its own font only
    // after both captions are drawn.
    const auto captionHeight = g.getCurrentFont().getHeight();
    const auto px = padBounds.getX(), py = padBounds.getY(), pw = padBounds.getWidth(), ph = padBounds.getHeight();

    g.setColour (laf.findColour (CustomLookAndFeel::padBackgroundColour));
    if (areaMode == xy_mapping::circleArea)
        g.fillEllipse (padBounds);
    else
        g.fillRoundedRectangle (padBounds, 10.0f);

    // The range lies directly on the body, so captions, crosshair and dots stay visible on top of
    // it.
    if (isModulated)
        paintModulationRange (g);

    const auto radius = pw / 2.0f;
    g.setColour (laf.findColour (CustomLookAndFeel::padXColour));
    if (xLabel.isNotEmpty())
    {
        // Rounded up so that the text is not shortened for want of a fraction of a pixel. The
        // caption ends at 90 percent of the pad's width.
        const auto tw = (int) std::ceil (g.getCurrentFont().getStringWidthFloat (xLabel));
        g.drawText (xLabel, (int) (px + 0.9f * pw - (float) tw), (int) (py + ph - 5.0f - captionHeight), tw,
                    (int) captionHeight, juce::Justification::bottomRight, true);
    }
    if (areaMode == xy_mapping::circleArea)
    {
        // On a disc the line is only as long as the chord at the dot's height. With a radius of
        // 100 and a distance of 60 from the centre, half the chord is sqrt(10000 - 3600) = 80. At
        // the rim or beyond no line is drawn, which also keeps the root's argument positive.
        const auto d = dotPosition.y - (py + ph / 2.0f);
        if (std::abs (d) < radius)
        {
            const auto half = std::sqrt (radius * radius - d * d);
            g.drawHorizontalLine ((int) dotPosition.y, px + radius - half, px + radius + half);
        }
    }
    else
    {
        g.drawHorizontalLine ((int) dotPosition.y, px, px + pw);
    }

    g.setColour (laf.findColour (CustomLookAndFeel::padYColour));
    if (yLabel.isNotEmpty())
    {
        const auto tw = (int) std::ceil (g.getCurrentFont().getStringWidthFloat (yLabel));
        g.drawText (yLabel, (int) (px + 5.0f), (int) (py + 0.1f * ph), tw, (int) captionHeight,
                    juce::Justification::topLeft, true);
    }
    if (areaMode == xy_mapping::circleArea)
    {
        // The same chord calculation turned by 90 degrees, using the horizontal distance from the
        // centre.
        const auto d = dotPosition.x - (px + pw / 2.0f);
        if (std::abs (d) < radius)
        {
            const auto half = std::sqrt (radius * radius - d * d);
            g.drawVerticalLine ((int) dotPosition.x, py + ph / 2.0f - half, py + ph / 2.0f + half);
        }
    }
    else
    {
        g.drawVerticalLine ((int) dotPosition.x, py, py + ph);
    }

    if (sourceSelected)
        paintStrips (g);

    if (title.isNotEmpty())
    {
        const juce::Font titleFont (12.0f);
        const auto titleHeight = titleFont.getHeight();
        const auto tw = std::ceil (titleFont.getStringWidthFloat (title));
        const auto tx = px + pw / 2.0f - tw / 2.0f;

        juce::Path tab;
        // Only the lower corners are rounded, so the tab sits flush against the top edge. It is 10
        // wider than the text on each side, and its height includes the text's offset of 2 percent
        // plus 5 below.
        tab.addRoundedRectangle (tx - 10.0f, py, tw + 20.0f, titleHeight + 5.0f + 0.02f * ph, 5.0f, 5.0f, false, false,
                                 true, true);
        g.setColour (laf.findColour (CustomLookAndFeel::padTitleBackgroundColour));
        g.fillPath (tab);
        g.setColour (laf.findColour (CustomLookAndFeel::padTitleColour));
        g.setFont (titleFont);
        g.drawText (title, (int) tx, (int) (py + 0.02f * ph), (int) tw, (int) titleHeight,
                    juce::Justification::centredTop, true);
    }

    // Drawn before the joystick dot, which covers it where the two coincide.
    if (isModulated)
        paintModulatedDot (g);

    g.setColour (laf.findColour (CustomLookAndFeel::joystickColour));
    g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (dotPosition));
}

// Fills the region that modulation can reach around the knob values. Nothing is drawn if both
// depths are 0; if just one is, the region shrinks to no extent on that axis.
void XyPad::paintModulationRange (juce::Graphics& g)
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr)
        return;

    const auto voice = getDisplayedVoice (sharedData);
    const auto dx = getTotalModulationDepth (*system, xParamID, voice);
    const auto dy = getTotalModulationDepth (*system, yParamID, voice);
    if (dx == 0.0f && dy == 0.0f)
        return;

    const auto r = getRanges();
    const auto vx = xKnob.getValue(), vy = yKnob.getValue();
    // Depths are fractions of the full range, applied to both sides of the value and cut off at
    // the limits. For a range of 0 to 10, a value of 9 and a depth of 0.2, the span is 7 to 10.
    const auto xLo = juce::jmax (vx - dx * (r.xMax - r.xMin), r.xMin), xHi = juce::jmin (vx + dx * (r.xMax - r.xMin), r.xMax);
    const auto yLo = juce::jmax (vy - dy * (r.yMax - r.yMin), r.yMin), yHi = juce::jmin (vy + dy * (r.yMax - r.yMin), r.yMax);
    const auto colour = lightened (getLookAndFeel().findColour (CustomLookAndFeel::padBackgroundColour), 0.71428573f);

    if (areaMode != xy_mapping::circleArea)
    {
        g.setColour (colour);
        // In a linear area the value rectangle stays a rectangle on screen, so two opposite
        // corners are enough.
        g.fillRoundedRectangle (juce::Rectangle<float> (valuesToPosition (xLo, yHi), valuesToPosition (xHi, yLo)), 5.0f);
        return;
    }

    // On the disc, straight edges in value space become curved, so the outline is traced in 64
    // small steps per side, each point mapped on its own.
    juce::Path area;
    constexpr int steps = 64;
    const auto at = [this] (double x, double y) { return valuesToPosition (x, y); };
    area.startNewSubPath (at (xLo, yHi));
    for (int i = 1; i <= steps; ++i)
        area.lineTo (at (xLo + (xHi - xLo) * i / steps, yHi));
    for (int i = 1; i <= steps; ++i)
        area.lineTo (at (xHi, yHi + (yLo - yHi) * i / steps));
    for (int i = 1; i <= steps; ++i)
        area.lineTo (at (xHi + (xLo - xHi) * i / steps, yLo));
    // Stops one step short: the last point would be the starting point again, and closing the path
    // supplies that segment.
    for (int i = 1; i < steps; ++i)
        area.lineTo (at (xLo, yLo + (yHi - yLo) * i / steps));
    area.closeSubPath();

    // The cast selects the overload that takes alpha from 0 to 255; the float overload expects 0
    // to 1. 0xcc is 80 percent and 0x33 is 20 percent.
    g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
    g.fillPath (area);
    g.setColour (colour.withAlpha ((juce::uint8) 0x33));
    g.strokePath (area, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void XyPad::paintModulatedDot (juce::Graphics& g)
{
    const auto joystick = getLookAndFeel().findColour (CustomLookAndFeel::joystickColour);
    const auto dot = juce::Rectangle<float> (10.0f, 10.0f).withCentre (modulatedPosition);
    g.setColour (joystick.withAlpha ((juce::uint8) 0x99));
    g.fillEllipse (dot);
    g.setColour (lightened (joystick, 0.7692308f).withAlpha ((juce::uint8) 0x99));
    g.drawEllipse (dot, 1.0f);
}

// Shows for each axis the present value and the selected source's reach around it. It needs a UI
// manager and a selected source.
void XyPad::paintStrips (juce::Graphics& g)
{
    auto* system = getModulationSystem (sharedData);
    const auto source = getSelectedSourceId (sharedData);
    if (getUIManager (sharedData) == nullptr || source.isEmpty())
        return;

    // A muted source keeps its strips but loses its colour.
    const auto colour = isSourceMuted (system, source) ? kMutedGrey : sourceColour;
    const auto r = getRanges();

    const auto paintStrip = [&] (bool isX)
    {
        const auto strip = isX ? getXStripPath() : getYStripPath();
        const auto b = strip.getBounds();
        const auto min = isX ? r.xMin : r.yMin, max = isX ? r.xMax : r.yMax;
        const auto value = isX ? xKnob.getValue() : yKnob.getValue();
        const auto span = max - min;

        // The fills below are plain rectangles over the strip's bounds, and the clip cuts them to
        // the slanted shape. The saved state restores the clip on leaving, so the X strip's clip
        // does not hide the Y strip.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (strip);
        g.setColour (colour.withAlpha ((juce::uint8) 0x33));
        g.fillRect (b);
        // A range without extent keeps its faint background but gets no band or marker, since both
        // divide by the span.
        if (span == 0.0)
            return;

        const auto amount = system != nullptr ? system->getConnectionAmount (isX ? xParamID : yParamID, source, 0) : 0.0f;
        if (amount != 0.0f)
        {
            // The sign of the amount is ignored, so the band extends equally to both sides until
            // the limits cut it. For a strip 200 wide, a range of 0 to 1, a value of 0.5 and an
            // amount of 0.25, it starts at 50 and is 100 wide.
            const auto d = std::abs (amount) * span;
            const auto clampLow = [&] (double v) { return v < min ? min : juce::jmin (v, max); };
            const auto lo = clampLow (value - d), hi = clampLow (value + d);
            g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
            if (isX)
                g.fillRect (juce::Rectangle<double> (b.getX() + (lo - min) * b.getWidth() / span, b.getY(),
                                                     (hi - lo) * b.getWidth() / span, b.getHeight()).toFloat());
            else
                g.fillRect (juce::Rectangle<double> (b.getX(), b.getY() + b.getHeight() - (hi - min) * b.getHeight() / span,
                                                     b.getWidth(), (hi - lo) * b.getHeight() / span).toFloat());
        }

        // A marker 2 thick, centred on the value: 0.5 on a strip of 200 starts at 99. For Y the
        // offset is subtracted from the bottom, because larger values lie higher up.
        g.setColour (colour);
        if (isX)
            g.fillRect (juce::Rectangle<double> (b.getX() - 1.0 + (value - min) * b.getWidth() / span, b.getY(), 2.0,
                                                 b.getHeight()).toFloat());
        else
            g.fillRect (juce::Rectangle<double> (b.getX(), b.getY() + b.getHeight() - 1.0 - (value - min) * b.getHeight() / span,
                                                 b.getWidth(), 2.0).toFloat());
    };
    paintStrip (true);
    paintStrip (false);
}
} // namespace zyo
