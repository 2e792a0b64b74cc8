/*
 * Turns mouse input on a knob into either a value change or a change of modulation amount,
 * depending on whether the press lands inside the knob or on the ring around it. mouseDown picks
 * the gesture and stores its start, mouseDrag applies it live, and mouseUp ends it and records an
 * amount change for undo. Tick marks bend the relation between knob travel and value, so drags
 * work in travel while getPlainRange gives the unbent scale. The owner supplies the shared data,
 * the parameter binding and the geometry through the setters.
 */
#include "controls/MyRotarySlider.h"

#include "controls/ModulationEditing.h"
#include "controls/MyRotarySliderFilledTracks.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "modulation/editing/ModulationUndoActions.h"
#include "processor/LockableFloatParameter.h"
#include "processor/SharedDataObject.h"
#include "controls/SharedLookAndFeels.h"

#include <cmath>

namespace zyo
{
MyRotarySlider::CustomGlowSlider::CustomGlowSlider (MyRotarySlider& ownerKnob)
    : trackPainter (std::make_unique<MyRotarySliderFilledTracks>()),
      bubble (std::make_unique<CustomSliderPopup>()),
      owner (ownerKnob),
      millisecondClock ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
    glow.setGlowProperties (6.0f, findColour (juce::Slider::trackColourId).brighter (0.4f), {});
    glowEnabledAtConstruction = isGlowEnabled();
    if (glowEnabledAtConstruction)
        trackPainter->setComponentEffect (&glow);

    addAndMakeVisible (*trackPainter);
    addAndMakeVisible (lockIcon);

    bubble->setAlwaysOnTop (true);
    bubble->setOpaque (false);
    bubble->setInterceptsMouseClicks (false, false);

    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setPopupDisplayEnabled (false, false, nullptr);
}

MyRotarySlider::CustomGlowSlider::~CustomGlowSlider()
{
    stopTimer();
    hideValueBubble();
    if (listenedManager != nullptr)
        listenedManager->removeChangeListener (this);
    // The painter holds only a pointer to glow, so it is detached here before the members are
    // destroyed.
    trackPainter->setComponentEffect (nullptr);
}

void MyRotarySlider::CustomGlowSlider::setSharedData (SharedDataObject* shared)
{
    // Leaves the previous manager first; otherwise a rebind would keep this slider subscribed to a
    // manager it no longer uses.
    if (listenedManager != nullptr)
        listenedManager->removeChangeListener (this);

    sharedData = shared;
    listenedManager = getUIManager (shared);
    if (listenedManager != nullptr)
        listenedManager->addChangeListener (this);

    updateModulationDisplay();
}

void MyRotarySlider::CustomGlowSlider::setBinding (const juce::String& id, LockableFloatParameter* parameter)
{
    // Assigned before the icon is refreshed, because refreshLockIcon reads the lock state through
    // this pointer.
    boundParameter = parameter;
    refreshLockIcon();
    parameterID = id;
}

bool MyRotarySlider::CustomGlowSlider::isParameterLocked() const
{
    return boundParameter != nullptr && boundParameter->isLocked();
}

void MyRotarySlider::CustomGlowSlider::refreshLockIcon()
{
    lockIcon.setLocked (isParameterLocked());
}

void MyRotarySlider::CustomGlowSlider::setKnobGeometry (juce::Rectangle<float> square, float diameter,
                                                        juce::Point<float> centre)
{
    knobSquare = square;
    knobDiameter = diameter;
    sliderCentre = centre;
}

//==============================================================================
juce::NormalisableRange<double> MyRotarySlider::CustomGlowSlider::getPlainRange() const
{
    // The lambdas name the base class versions on purpose. The overrides below pass this range to
    // tickMarks, so a virtual call here would recurse without end. The cast is needed because
    // those base functions are not const. The range captures this slider and must not outlive it.
    auto* self = const_cast<CustomGlowSlider*> (this);
    return { getMinimum(), getMaximum(),
             [self] (double, double, double proportion) { return self->juce::Slider::proportionOfLengthToValue (proportion); },
             [self] (double, double, double value) { return self->juce::Slider::valueToProportionOfLength (value); } };
}

void MyRotarySlider::CustomGlowSlider::addTickMark (float value, bool isMainTick, double weight)
{
    tickMarks.add (getPlainRange(), (double) value, isMainTick, weight);
}

// Maps knob travel to a value. With no active tick marks travel equals the plain proportion;
// otherwise tickMarks does the bending. valueToProportionOfLength is its counterpart, and the two
// must use the same range to agree.
double MyRotarySlider::CustomGlowSlider::proportionOfLengthToValue (double proportion)
{
    if (! tickMarks.isActive())
        return juce::Slider::proportionOfLengthToValue (proportion);
    return tickMarks.travelToValue (getPlainRange(), proportion);
}

double MyRotarySlider::CustomGlowSlider::valueToProportionOfLength (double value)
{
    if (! tickMarks.isActive())
        return juce::Slider::valueToProportionOfLength (value);
    return tickMarks.valueToTravel (getPlainRange(), value);
}

bool MyRotarySlider::CustomGlowSlider::hitTest (int x, int y)
{
    const auto px = (float) x, py = (float) y;
    // The left and top edges belong to the square, the right and bottom ones do not. Points
    // outside it do not hit this component.
    return px >= knobSquare.getX() && px < knobSquare.getRight() && py >= knobSquare.getY()
           && py < knobSquare.getBottom();
}

void MyRotarySlider::CustomGlowSlider::resized()
{
    // The knob lays its parts out; the framework slider's own layout stays unused.
}

void MyRotarySlider::CustomGlowSlider::valueChanged()
{
    // This is the plain proportion, not the travel that tick marks may bend.
    valueProportion = (float) getPlainRange().convertTo0to1 (getValue());
    // The band is centred on the value, so it has to move along with it.
    if (showModulationRing && isSourceSelected())
        updateBand();
}

//==============================================================================
int MyRotarySlider::CustomGlowSlider::dragModeFor (const juce::ModifierKeys& mods) const
{
    const auto fine = (mods.getRawFlags() & fineModifier.getRawFlags()) != 0;
    // Gives an index into kDragDivisors: 0 for no modifier, 1 for fine, 2 for shift and 3 for
    // both.
    return (fine ? 1 : 0) + (mods.isShiftDown() ? 2 : 0);
}

void MyRotarySlider::CustomGlowSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (! menuOpen)
            showPopupMenuCustom();
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    showValueBubble();

    // A press on the ring never starts a value drag. Without a selected source it only shows the
    // bubble.
    if (isOnRing (e.position))
    {
        if (isSourceSelected())
        {
            amountDragging = true;
            lastMousePosition = e.position;
            // Both copies start equal: currentAmount follows the drag, while startAmount stays as
            // the state that undo returns to.
            startAmount = currentAmount = getModulationSystem (sharedData)->getConnectionAmount (
                parameterID, getSelectedSourceId (sharedData), 0);
        }
        return;
    }

    valueDragging = true;
    dragAnchor = lastMousePosition = e.position;
    dragStartProportion = valueToProportionOfLength (getValue());
    dragMode = dragModeFor (e.mods);
    if (auto* undo = getUndoManager (sharedData))
        undo->beginNewTransaction();
}

void MyRotarySlider::CustomGlowSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (amountDragging)
    {
        auto* system = getModulationSystem (sharedData);
        const auto source = getSelectedSourceId (sharedData);
        if (system == nullptr || parameterID.isEmpty() || source.isEmpty())
            return;

        const auto fine = (e.mods.getRawFlags() & fineModifier.getRawFlags()) != 0;
        const auto divisor = (fine ? 2500.0f : 250.0f) * (e.mods.isShiftDown() ? 100.0f : 1.0f);
        // Works from the last position, so changing modifiers midway alters only later movement.
        // Each pixel upwards adds 2 / 250 = 0.008, so going from 0 to 1 takes 125 px, or 1250 px
        // with fine and 12500 px with shift.
        const auto next = currentAmount + (lastMousePosition.y - e.position.y) * 2.0f / divisor;
        if (! std::isfinite (next))
            return;

        currentAmount = juce::jlimit (-1.0f, 1.0f, next);
        lastMousePosition = e.position;
        // Applied live without an undo entry; mouseUp records the whole drag as one step.
        system->setConnectionAmount (parameterID, source, currentAmount);
        updateModulationDisplay();
        return;
    }

    if (! valueDragging)
        return;

    const auto mode = dragModeFor (e.mods);
    // Travel is measured from an anchor, so a new divisor would rescale the distance already
    // dragged and make the knob jump. Moving the anchor to the present position and value avoids
    // that.
    if (mode != dragMode)
    {
        dragAnchor = e.position;
        dragStartProportion = valueToProportionOfLength (getValue());
        dragMode = mode;
    }

    // Upward movement raises the travel. The anchor stays put at the limits, so after an overshoot
    // the pointer must come back by the excess before the value moves again.
    const auto travel = juce::jlimit (0.0, 1.0, dragStartProportion + (dragAnchor.y - e.position.y) / kDragDivisors[dragMode]);
    const auto value = proportionOfLengthToValue (travel);
    if (std::isfinite (value))
        setValue (value, juce::sendNotificationAsync);
}

void MyRotarySlider::CustomGlowSlider::mouseUp (const juce::MouseEvent& e)
{
    if (amountDragging)
    {
        amountDragging = false;
        auto* undo = getUndoManager (sharedData);
        auto* system = getModulationSystem (sharedData);
        const auto source = getSelectedSourceId (sharedData);
        // A click or a drag that ends within 0.0001 of its start leaves no undo step.
        if (undo != nullptr && system != nullptr && source.isNotEmpty() && std::abs (startAmount - currentAmount) > 1.0e-4f)
        {
            undo->beginNewTransaction ("Modulation: " + parameterID);
            // The undo manager takes ownership of the action and performs it at once, with the
            // amount the drag has already set.
            undo->perform (new ModulationAmountAction (system, parameterID, source, startAmount, currentAmount));
        }
        if (! contains (e.getPosition()))
            hideValueBubble();
        return;
    }

    if (valueDragging)
    {
        valueDragging = false;
        dragStartProportion = 0.0;
        dragMode = 0;
        if (! contains (e.getPosition()))
            hideValueBubble();
        return;
    }

    // While the menu opened by the press is still up, menuOpen keeps the release from opening a
    // second one.
    if (e.mods.isRightButtonDown() && ! menuOpen)
        showPopupMenuCustom();
}

void MyRotarySlider::CustomGlowSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (amountDragging || valueDragging)
        return;

    // The ring stands for modulation here too: a double-click on it clears the connections, or
    // does nothing when there are none, and does not reach the slider's own handling.
    if (isOnRing (e.position))
    {
        if (! getModulatingSourceIds().isEmpty())
            clearAllModulations();
        return;
    }

    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void MyRotarySlider::CustomGlowSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isScrollWheelEnabled() || ! isEnabled())
    {
        // The base component passes the event to its parent, so a surrounding view can still
        // scroll.
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    const auto delta = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
    if (delta == 0.0f || ! std::isfinite (delta))
        return;

    if (auto* undo = getUndoManager (sharedData))
    {
        const auto now = millisecondClock();
        // Wheel moves join one undo step while each follows the last within kWheelGroupingMs. The
        // time is renewed at every event, so a long steady scroll stays one step; a transaction
        // with another name in between starts a new one.
        if (undo->getCurrentTransactionName() != "Wheel" || now - lastWheelTime > kWheelGroupingMs)
            undo->beginNewTransaction ("Wheel");
        lastWheelTime = now;
    }

    const auto fine = (e.mods.getRawFlags() & fineModifier.getRawFlags()) != 0;
    // Steps in value, not travel, so tick marks have no effect here. On a range of 0 to 10 a delta
    // of 0.5 gives 0.5 * 0.04 * 10 = 0.2, or 0.02 with fine.
    const auto step = delta * 0.04 * (getMaximum() - getMinimum()) * (fine ? 0.1 : 1.0);
    const auto value = juce::jlimit (getMinimum(), getMaximum(), getValue() + step);
    if (std::isfinite (value))
        setValue (value, juce::sendNotificationSync);
}
} // namespace zyo
