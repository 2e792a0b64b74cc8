/*
 * Paints a rotary knob with its glow and runs a floating bubble that shows the knob's value or a
 * modulation amount. Mouse enter opens the bubble, and a timer then keeps its text and position
 * current. The same timer repaints the knob while its parameter is modulated, so updateTimerState
 * has to follow a change in either condition. The mouse handlers set mouseOverRing, which affects
 * both the glow colour and the bubble text.
 */
#include "controls/MyRotarySlider.h"

#include "controls/SharedLookAndFeels.h"
#include "controls/ModulationEditing.h"
#include "controls/MyRotarySliderFilledTracks.h"
#include "modulation/editing/ModulationSystem.h"
#include "processor/LockableFloatParameter.h"
#include "themes/CustomLookAndFeel.h"

#include <cmath>

namespace zyo
{
namespace
{
const juce::Colour kMutedGrey { 0xff808080 };
} // namespace

// Rebuilds the glow effect only when the colour differs from the cached one. glowDirty forces a
// rebuild even when the colours match.
void MyRotarySlider::CustomGlowSlider::refreshGlow (juce::Colour wanted)
{
    if (! glowDirty && wanted == cachedGlowColour)
        return;

    glow.setGlowProperties (6.0f, wanted, {});
    cachedGlowColour = wanted;
    glowDirty = false;
}

void MyRotarySlider::CustomGlowSlider::paint (juce::Graphics& g)
{
    refreshLockIcon();

    const auto rotary = getRotaryParameters();
    // The painter holds its own copies of these values, so they are refreshed on each paint,
    // before either drawing path below.
    trackPainter->rotaryStartAngle = rotary.startAngleRadians;
    trackPainter->rotaryEndAngle = rotary.endAngleRadians;
    trackPainter->stopAtEnd = rotary.stopAtEnd;
    trackPainter->valueProportion = valueProportion;
    trackPainter->mainTickProportion = tickMarks.getMainTickProportion();

    const auto glowOn = isGlowEnabled();
    auto* laf = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel());

    // Without a CustomLookAndFeel there are no theme measures or knob drawing methods to call, so
    // the standard JUCE rotary drawing does the whole job.
    if (laf == nullptr)
    {
        if (glowOn)
            refreshGlow (getLookAndFeel().findColour (juce::Slider::trackColourId));

        getLookAndFeel().drawRotarySlider (g, (int) knobSquare.getX(), (int) knobSquare.getY(),
                                           (int) knobSquare.getWidth(), (int) knobSquare.getHeight(), valueProportion,
                                           rotary.startAngleRadians, rotary.endAngleRadians, *this);
        return;
    }

    if (glowOn)
    {
        // With the modulation ring shown, the selected source decides the colour, grey if muted.
        // Otherwise the main tick does: with the tick at 0.5, a value of 0.3 or exactly 0.5 takes
        // the negative colour and 0.7 the normal track colour.
        juce::Colour wanted;
        if (showModulationRing)
            wanted = isSourceMuted (getModulationSystem (sharedData), getSelectedSourceId (sharedData)) ? kMutedGrey
                                                                                                       : sourceColour;
        else if (tickMarks.getMainTickProportion() >= valueProportion)
            wanted = laf->findColour (CustomLookAndFeel::negativeSliderFillerTrackId);
        else
            wanted = laf->findColour (juce::Slider::trackColourId);

        // The hover shade is part of the wanted colour, so entering or leaving the ring also gets
        // past the cache in refreshGlow.
        if (mouseOverRing)
            wanted = wanted.brighter (0.2f);
        refreshGlow (wanted);
    }

    const auto diameterFactor = laf->getFloatValue (CustomLookAndFeel::knobRelativeDiameterId).value_or (1.0f);
    const auto spacing = laf->getFloatValue (CustomLookAndFeel::KnobRelativeSpacingId).value_or (1.0f);
    const auto thickness = laf->getFloatValue (CustomLookAndFeel::KnobRelativeTrackThicknessId).value_or (1.0f);
    const bool nonModulatable = getProperties()["isNonModulatable"];

    laf->drawKnobBody (g, sliderCentre, knobDiameter, diameterFactor, rotary.startAngleRadians, rotary.endAngleRadians,
                       valueProportion, nonModulatable);
    // Both lengths scale with half the knob diameter. For a diameter of 40, factor 0.8, spacing
    // 0.1 and thickness 0.1 they are 20 * 0.1 = 2 and 20 * (0.8 + 0.1 + 0.05) = 19.
    laf->drawKnobTrackBackground (g, sliderCentre.x, sliderCentre.y, knobDiameter * 0.5f * thickness,
                                  knobDiameter * 0.5f * (diameterFactor + spacing + thickness * 0.5f),
                                  rotary.startAngleRadians, rotary.endAngleRadians);
}

//==============================================================================
juce::String MyRotarySlider::CustomGlowSlider::getValueText()
{
    const auto value = getValue();
    juce::String text;
    // A custom text function wins over the bound parameter, which expects a value normalised to
    // 0..1. With neither, the number is shown with three decimals.
    if (textFromValueFunction != nullptr)
        text = textFromValueFunction (value);
    else if (boundParameter != nullptr)
        text = boundParameter->getText ((float) getPlainRange().convertTo0to1 (value), 1024);
    else
        text = juce::String (value, 3);

    const auto suffix = getTextValueSuffix();
    if (suffix.isNotEmpty())
        text << " " << suffix;

    // One modulating source gives " (1 mod)", three give " (3 mods)", and none adds nothing.
    const auto modulations = getModulatingSourceIds().size();
    if (modulations > 0)
        text << " (" << modulations << " mod" << (modulations == 1 ? ")" : "s)");
    return text;
}

// The argument is ignored: the text follows what the pointer is doing. An amount drag comes first,
// then a held button, which shows the knob's value even over the ring, and then hovering over the
// ring.
juce::String MyRotarySlider::CustomGlowSlider::getTextFromValue (double)
{
    auto* system = getModulationSystem (sharedData);
    const auto source = getSelectedSourceId (sharedData);

    if (amountDragging)
        return getSourceDisplayName (system, source) + " Mod: " + formatModulationAmount (currentAmount);

    if (isMouseButtonDown())
        return getValueText();

    if (source.isNotEmpty() && showModulationRing && mouseOverRing)
    {
        if (system == nullptr || parameterID.isEmpty())
            return getSourceDisplayName (system, source) + ": unavailable";
        return getSourceDisplayName (system, source) + " Mod: "
               + formatModulationAmount (system->getConnectionAmount (parameterID, source, 0));
    }
    return getValueText();
}

//==============================================================================
void MyRotarySlider::CustomGlowSlider::showValueBubble()
{
    // Set before the two updates below: updateValueBubble returns at once while the flag is false,
    // and updateTimerState reads it too.
    bubbleShowing = true;
    bubble->setLookAndFeel (&getLookAndFeel());
    if (! bubble->isOnDesktop())
        bubble->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);
    updateValueBubble();
    updateTimerState();
}

void MyRotarySlider::CustomGlowSlider::hideValueBubble()
{
    bubbleShowing = false;
    bubble->setVisible (false);
    updateTimerState();
}

void MyRotarySlider::CustomGlowSlider::updateValueBubble()
{
    if (! bubbleShowing)
        return;

    const auto text = getTextFromValue (getValue());
    // Measuring and resizing happen only for new text. A text 40.3 wide gives a content width of
    // 41 + 12 = 53 and a bubble 65 wide.
    if (text != bubble->text)
    {
        bubble->text = text;
        bubble->font = juce::Font (13.0f);
        bubble->contentWidth = std::ceil (bubble->font.getStringWidthFloat (text)) + 12.0f;
        bubble->contentHeight = (float) (int) bubble->font.getHeight() + 8.0f;
        bubble->setSize (juce::roundToInt (bubble->contentWidth + 12.0f),
                         juce::roundToInt (bubble->contentHeight + 12.0f + 8.0f));
        bubble->repaint();
    }

    // A knob without a visible area gives the bubble nothing to point at.
    if (knobSquare.getWidth() < 1.0f || knobSquare.getHeight() < 1.0f)
        return;

    const auto target = localAreaToGlobal (knobSquare.toNearestInt());
    bubble->targetArea = target;
    auto placement = 1;

    // The display that overlaps the knob most (the later one on equal overlaps).
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (target);
    const auto userArea = display != nullptr ? display->userArea : target;

    const auto w = bubble->getWidth(), h = bubble->getHeight();
    // Centred above the knob with a gap of 5. A knob 40 wide at (100, 200) puts a 65 by 41 bubble
    // at (88, 154).
    juce::Rectangle<int> bounds (target.getX() + target.getWidth() / 2 - w / 2, target.getY() - h - 5, w, h);
    if (! userArea.contains (bounds))
    {
        placement = 2;
        bounds.setY (target.getBottom() + 5);
    }
    if (placement != bubble->placement)
    {
        bubble->placement = placement;
        bubble->repaint();
    }

    bubble->setBounds (bounds.constrainedWithin (userArea));
    bubble->setVisible (true);
}

void MyRotarySlider::CustomGlowSlider::updateTimerState()
{
    const auto shouldRun = isVisible() && (bubbleShowing || isParameterModulated());
    // The running check matters: calling startTimer again would restart the countdown, and
    // frequent calls could keep postponing the tick.
    if (shouldRun && ! isTimerRunning())
        startTimer (kTimerPeriodMs);
    else if (! shouldRun && isTimerRunning())
        stopTimer();
}

void MyRotarySlider::CustomGlowSlider::timerCallback()
{
    // Only the ring's marker follows the modulation between ticks; a marker that has not moved
    // leaves the knob (and its glow) as drawn.
    if (isParameterModulated() && isVisible() && hasLiveMarkerMoved())
        repaint();
    // The text or the knob's screen position can change while the pointer rests, so the bubble is
    // refreshed without a mouse event.
    if (bubbleShowing)
        updateValueBubble();
    updateTimerState();
}

void MyRotarySlider::CustomGlowSlider::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateModulationDisplay();
    updateTimerState();
    repaint();
}

//==============================================================================
void MyRotarySlider::CustomGlowSlider::mouseMove (const juce::MouseEvent& e)
{
    juce::Slider::mouseMove (e);
    const auto over = isOnRing (e.position);
    if (over != mouseOverRing)
    {
        mouseOverRing = over;
        trackPainter->repaint();
    }
    if (bubbleShowing)
        updateValueBubble();
}

void MyRotarySlider::CustomGlowSlider::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    showValueBubble();
    owner.notifyHighlight (true);
}

void MyRotarySlider::CustomGlowSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    if (mouseOverRing)
    {
        mouseOverRing = false;
        trackPainter->repaint();
    }
    // The bubble stays while a button is held or an amount is being dragged, even if the pointer
    // leaves the knob.
    if (! isMouseButtonDown() && ! amountDragging)
        hideValueBubble();
    owner.notifyHighlight (false);
}
} // namespace zyo
