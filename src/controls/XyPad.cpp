/*
 * Turns mouse input on the pad into values of two knobs and draws its state back from them. A
 * press or drag goes through moveDotTo to the knobs, and their change notifications reach
 * sliderValueChanged, which recomputes the dot; the knobs therefore hold the values and
 * dotPosition is derived. A press on a strip starts a modulation drag instead, which writes the
 * connection amount live and records one undo action on release. A timer polls for lock changes
 * and moves the modulated dot, while updatePopups keeps the two value bubbles in step during
 * hovering.
 */
#include "controls/XyPad.h"

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "modulation/editing/ModulationUndoActions.h"
#include "processor/SharedDataObject.h"

#include <cmath>

namespace zyo
{
XyPad::XyPad()
{
    addAndMakeVisible (xLockIcon);
    addAndMakeVisible (yLockIcon);
    xPopup = std::make_unique<CustomXyPadPopup>();
    yPopup = std::make_unique<CustomXyPadPopup>();
}

XyPad::~XyPad()
{
    if (xPopup != nullptr && yPopup != nullptr)
    {
        // Cleared first, because updatePopups shows the bubbles again whenever this flag is set.
        popupsShown = false;
        xPopup->setVisible (false);
        yPopup->setVisible (false);
    }
    // The manager is not owned here and may outlive the pad, so it must not keep a pointer to it.
    if (listenedManager != nullptr)
        listenedManager->removeChangeListener (this);
    xKnob.getSlider().removeListener (this);
    yKnob.getSlider().removeListener (this);

    // An open call-out box gives the knobs back before they go.
    if (auto* box = callOut.getComponent())
    {
        box->removeAllChildren();
        if (auto* outer = box->findParentComponentOfClass<juce::CallOutBox>())
            outer->dismiss();
    }
    xPopup.reset();
    yPopup.reset();
    // The attachments are released while the knobs they were bound to still exist.
    xAttachment.reset();
    yAttachment.reset();
}

void XyPad::attachParameters (const juce::String& xID, const juce::String& yID, juce::AudioProcessorValueTreeState& state,
                              juce::UndoManager* undoManager)
{
    // Both axes get the same binding. The pad joins as a listener last, after the knob has been
    // attached and set up.
    const auto bind = [&] (MyRotarySlider& knob, std::unique_ptr<SliderParameterAttachment>& attachment,
                           const juce::String& id)
    {
        knob.attachToParameter (attachment, id, state, undoManager);
        knob.setMaxDiameter (65.0f);
        knob.getCaption().setFont (juce::Font (16.0f));
        knob.getSlider().getProperties().set ("BubblePos", 2);
        knob.getSlider().addListener (this);
    };
    bind (xKnob, xAttachment, xID);
    bind (yKnob, yAttachment, yID);

    xParamID = xID;
    yParamID = yID;
    // Records the present lock states so that the first timer tick repaints only for a real
    // change. updateTimerState comes last because it reads the two IDs stored above.
    lastLockedX = xKnob.isLocked();
    lastLockedY = yKnob.isLocked();
    updateTimerState();
}

void XyPad::setAreaMode (int mode, juce::Justification justificationToUse)
{
    areaMode = mode;
    justification = justificationToUse.getFlags();
    layoutArea();
}

void XyPad::layoutArea()
{
    padBounds = xy_mapping::padBoundsFor (areaMode, justification, (float) getWidth(), (float) getHeight());
    // The values span the pad less 5 pixels on each side: a pad from 0 to 100 has values from 5 to
    // 95. A pad narrower than 10 gets width 0, never a negative one, and positionToValues then
    // returns nothing.
    valueArea = { padBounds.getX() + 5.0f, padBounds.getY() + 5.0f, juce::jmax (padBounds.getWidth() - 10.0f, 0.0f),
                  juce::jmax (padBounds.getHeight() - 10.0f, 0.0f) };
}

void XyPad::setSharedData (SharedDataObject* shared)
{
    // The returned broadcaster is kept because the next call hands it back and the destructor
    // unregisters from it.
    listenedManager = listenToUIManager (*this, listenedManager, shared);
    sharedData = shared;

    xKnob.getSlider().setSharedData (shared);
    yKnob.getSlider().setSharedData (shared);
    refreshModulationState();
    updateTimerState();
}

void XyPad::setTitle (const juce::String& text)
{
    title = text;
    repaint();
}

void XyPad::setAxisLabels (const juce::String& xCaption, const juce::String& yCaption)
{
    xLabel = xCaption;
    yLabel = yCaption;
    repaint();
}

//==============================================================================
xy_mapping::Ranges XyPad::getRanges() const
{
    const auto& x = xKnob.getSlider();
    const auto& y = yKnob.getSlider();
    return { x.getMinimum(), x.getMaximum(), y.getMinimum(), y.getMaximum() };
}

std::optional<juce::Point<double>> XyPad::positionToValues (juce::Point<float> position) const
{
    return xy_mapping::positionToValues (areaMode, valueArea, getRanges(), position);
}

juce::Point<float> XyPad::valuesToPosition (double x, double y) const
{
    return xy_mapping::valuesToPosition (areaMode, valueArea, getRanges(), x, y);
}

void XyPad::resized()
{
    // The areas must be laid out first, since sliderValueChanged maps the knob values through
    // valueArea.
    layoutArea();
    sliderValueChanged (&xKnob.getSlider());
    sliderValueChanged (&yKnob.getSlider());

    const double w = padBounds.getWidth(), h = padBounds.getHeight();
    const double cx = padBounds.getX() + w / 2.0, cy = padBounds.getY() + h / 2.0;
    // The icons sit diagonally opposite each other about the centre. On a pad from 0 to 100, the X
    // icon starts at 80 and the Y icon ends at 20, on both axes.
    xLockIcon.setBounds ((int) (cx + 0.3 * w), (int) (cy + 0.3 * h), LockIcon::kWidth, LockIcon::kHeight);
    yLockIcon.setBounds ((int) (cx - 0.3 * w - LockIcon::kWidth), (int) (cy - 0.3 * h - LockIcon::kHeight),
                         LockIcon::kWidth, LockIcon::kHeight);
    refreshModulationState();
}

void XyPad::sliderValueChanged (juce::Slider*)
{
    // The argument is ignored: either knob's change recomputes the dot from both values, whether
    // it came from this pad or from elsewhere.
    dotPosition = valuesToPosition (xKnob.getValue(), yKnob.getValue());
    refreshModulationState();
    repaint();
}

bool XyPad::hitTest (int x, int y)
{
    // The corners around the circle don't belong to the component, so the mouse doesn't hit the
    // pad there. padBounds is a square in this mode, so half its width is the radius.
    if (areaMode == xy_mapping::circleArea)
        return juce::Point<float> ((float) x, (float) y).getDistanceFrom (padBounds.getCentre()) <= padBounds.getWidth() / 2.0f;
    return (float) x >= padBounds.getX() && (float) x < padBounds.getRight() && (float) y >= padBounds.getY()
           && (float) y < padBounds.getBottom();
}

//==============================================================================
void XyPad::moveDotTo (juce::Point<float> position)
{
    const auto values = positionToValues (position);
    if (! values.has_value())
        return;

    // The notifications are asynchronous, so dotPosition follows in a later message through
    // sliderValueChanged, not by the time of this repaint.
    xKnob.setValue (values->x, juce::sendNotificationAsync);
    yKnob.setValue (values->y, juce::sendNotificationAsync);
    repaint();
    if (popupsShown)
        updatePopups();
}

void XyPad::mouseDown (const juce::MouseEvent& e)
{
    if (handleRightClick (e, menuOpen, [this] { showPopupMenuCustom(); }))
        return;

    // With a source selected, the strips take the press before the dot does. X is tested first, so
    // a point inside both strips would count as X.
    if (getSelectedSourceId (sharedData).isNotEmpty() && sourceSelected)
    {
        if (getXStripPath().contains (e.position))
        {
            startModulationDrag (e.position, true);
            return;
        }
        if (getYStripPath().contains (e.position))
        {
            startModulationDrag (e.position, false);
            return;
        }
    }

    // A value area without width or height has no values to give (the press is ignored).
    if (! positionToValues (e.position).has_value())
        return;

    // Opens a new undo transaction before the first value changes, so this gesture doesn't join
    // the one before it.
    if (auto* undo = getUndoManager (sharedData))
        undo->beginNewTransaction();
    moveDotTo (e.position);
}

void XyPad::mouseDrag (const juce::MouseEvent& e)
{
    if (modDragging)
    {
        auto* system = getModulationSystem (sharedData);
        const auto source = getSelectedSourceId (sharedData);
        if (system == nullptr || source.isEmpty())
            return;

        const auto fine = e.mods.isCommandDown() || e.mods.isCtrlDown();
        // Measured from the press, not from the previous event, so rounding doesn't build up.
        // Dragging 100 pixels up adds 0.5, or 0.05 with Command or Ctrl held.
        const auto amount = startAmount + (modDragStart.y - e.position.y) * (fine ? 0.0005f : 0.005f);
        // jlimit would let a NaN through, so it has to be stopped before the amount is stored.
        if (! std::isfinite (amount))
            return;

        currentAmount = juce::jlimit (-1.0f, 1.0f, amount);
        system->setConnectionAmount (modDragIsX ? xParamID : yParamID, source, currentAmount);
        refreshModulationState();
        repaint();
        return;
    }

    if (e.mods.isRightButtonDown())
        return;
    moveDotTo (e.position);
}

void XyPad::mouseUp (const juce::MouseEvent& e)
{
    if (modDragging)
    {
        auto* system = getModulationSystem (sharedData);
        // The drag has already applied the amount step by step, without undo. Only a noticeable
        // difference is recorded, so a mere click on a strip adds no undo step.
        if (system != nullptr && std::abs (startAmount - currentAmount) > kNoConnectionAmount)
        {
            if (auto* undo = getUndoManager (sharedData))
            {
                const auto& target = modDragIsX ? xParamID : yParamID;
                undo->beginNewTransaction ("Modulation: " + target);
                // The undo manager takes ownership of the action, which carries the amounts from
                // before and after the whole drag.
                undo->perform (new ModulationAmountAction (system, target, modDragSource, startAmount, currentAmount));
            }
        }
        modDragging = false;
        modDragSource = {};
        return;
    }

    if (e.mods.isRightButtonDown() && ! menuOpen)
        showPopupMenuCustom();
}

void XyPad::setHighlight (bool active)
{
    // mouseMove calls this for each movement; acting only on a change keeps the started and ended
    // notifications paired.
    if (active == highlightActive)
        return;
    highlightActive = active;
    if (active)
    {
        xControl.notifyHighlightStarted();
        yControl.notifyHighlightStarted();
    }
    else
    {
        xControl.notifyHighlightEnded();
        yControl.notifyHighlightEnded();
    }
}

void XyPad::mouseEnter (const juce::MouseEvent& e)
{
    if (xPopup != nullptr && yPopup != nullptr)
    {
        // Must be set before updatePopups below, which does nothing while it is false.
        popupsShown = true;
        for (auto* popup : { xPopup.get(), yPopup.get() })
        {
            // A desktop window has no parent to inherit a look from, so it is given the pad's. The
            // desktop check also brings a bubble back after dismissTransientWindows has taken it
            // off.
            popup->setLookAndFeel (&getLookAndFeel());
            if (! popup->isOnDesktop())
                popup->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);
        }
        updatePopups();
    }
    if (padBounds.contains (e.getPosition().toFloat()))
        setHighlight (true);
}

void XyPad::mouseMove (const juce::MouseEvent& e)
{
    if (popupsShown)
        updatePopups();
    setHighlight (padBounds.contains (e.position));
}

void XyPad::mouseExit (const juce::MouseEvent&)
{
    if (xPopup != nullptr && yPopup != nullptr)
    {
        popupsShown = false;
        xPopup->setVisible (false);
        yPopup->setVisible (false);
    }
    setHighlight (false);
}

//==============================================================================
bool XyPad::isAxisModulated() const
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr || xParamID.isEmpty() || yParamID.isEmpty())
        return false;
    const auto voice = getDisplayedVoice (sharedData);
    return system->isTargetModulated (xParamID, voice) || system->isTargetModulated (yParamID, voice);
}

void XyPad::refreshModulationState()
{
    auto* manager = getUIManager (sharedData);
    auto* system = getModulationSystem (sharedData);
    if (manager == nullptr || system == nullptr || xParamID.isEmpty() || yParamID.isEmpty())
        return;

    if (manager->selectedSourceId.isNotEmpty())
    {
        sourceSelected = true;
        // A selected source that is no longer in the registry gets grey, so its colour is never
        // looked up.
        sourceColour = system->registry.count (manager->selectedSourceId) > 0
                           ? zyo::getSourceColour (system, manager->selectedSourceId)
                           : kUnregisteredSourceGrey;
    }
    else
    {
        sourceSelected = false;
    }
    isModulated = isAxisModulated();
}

void XyPad::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshModulationState();
    repaint();
    updateTimerState();
}

void XyPad::visibilityChanged()
{
    updateTimerState();
}

void XyPad::updateTimerState()
{
    // Two parameter IDs are enough to keep a visible pad's timer running, even without modulation,
    // because timerCallback also watches the locks.
    const auto shouldRun = isVisible() && ((xParamID.isNotEmpty() && yParamID.isNotEmpty()) || isAxisModulated() || isModulated);
    // timerCallback ends up here on each tick; without timerRunning, startTimer would be called
    // again every time and restart the interval.
    if (shouldRun && ! timerRunning)
    {
        startTimer (kTimerPeriodMs);
        timerRunning = true;
    }
    else if (! shouldRun && timerRunning)
    {
        stopTimer();
        timerRunning = false;
    }
}

void XyPad::timerCallback()
{
    const auto lockedX = xKnob.isLocked(), lockedY = yKnob.isLocked();
    if (lockedX != lastLockedX || lockedY != lastLockedY)
    {
        lastLockedX = lockedX;
        lastLockedY = lockedY;
        repaint();
    }

    auto* system = getModulationSystem (sharedData);
    if (system != nullptr && xParamID.isNotEmpty() && yParamID.isNotEmpty())
    {
        const auto modulated = isAxisModulated();
        if (modulated != isModulated)
        {
            isModulated = modulated;
            repaint();
            updateTimerState();
        }

        if (modulated)
        {
            const auto voice = getDisplayedVoice (sharedData);
            const auto vx = (float) xKnob.getValue(), vy = (float) yKnob.getValue();
            const auto mx = system->getModulatedValue (xParamID, vx, voice);
            auto my = system->getModulatedValue (yParamID, vy, voice);
            // In circle mode larger Y values lie lower on the screen, the reverse of the other
            // modes. Mirroring the offset about the knob's value makes positive modulation move
            // the dot up there too: 0.5 modulated to 0.7 is drawn at 0.3.
            if (areaMode == xy_mapping::circleArea)
                my = 2.0f * vy - my;
            const auto position = valuesToPosition (mx, my);
            // Movements of a pixel or less are skipped to save repaints. The comparison is with
            // the last stored position, so slow drift still shows once it adds up.
            if (position.getDistanceFrom (modulatedPosition) > 1.0f)
            {
                modulatedPosition = position;
                repaint();
            }
        }
    }
    updateTimerState();
}

//==============================================================================
juce::String XyPad::getPopupText (bool isX) const
{
    const auto& knob = isX ? xKnob : yKnob;
    const auto& label = isX ? xLabel : yLabel;
    // An unnamed X axis with value text 0.50, no suffix and one source reads "X: 0.50 (1 mod)";
    // two sources end in "(2 mods)".
    auto text = (label.isNotEmpty() ? label : juce::String (isX ? "X" : "Y")) + ": " + knob.getValueText();

    const auto suffix = knob.getSlider().getTextValueSuffix();
    if (suffix.isNotEmpty())
        text << " " << suffix;

    const auto sources = (int) (isX ? getSourcesModulatingX() : getSourcesModulatingY()).size();
    if (sources > 0)
        text << " (" << sources << " mod" << (sources == 1 ? ")" : "s)");
    return text;
}

void XyPad::updatePopups()
{
    if (xPopup == nullptr || yPopup == nullptr || ! popupsShown)
        return;

    xPopup->setText (getPopupText (true));
    yPopup->setText (getPopupText (false));

    const auto body = padBounds.toNearestInt();
    if (body.getWidth() < 1 || body.getHeight() < 1)
        return;

    // The bubbles are desktop windows, so they need screen coordinates. Area and placement are set
    // before updatePosition, which takes no arguments.
    const auto screen = localAreaToGlobal (body);
    xPopup->targetArea = screen;
    xPopup->placement = 1;
    xPopup->updatePosition();
    xPopup->setVisible (true);
    yPopup->targetArea = screen;
    yPopup->placement = 8;
    yPopup->updatePosition();
    yPopup->setVisible (true);
}
} // namespace zyo
