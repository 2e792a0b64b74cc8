/*
 * Ties a toggle's inner button to a parameter and its lock state. The constructor links the button
 * back to this control, and bindToParameter then adds the attachment, the lockable parameter and
 * the padlock. Value, lock state and randomising all go through that button.
 */
#include "controls/LockableToggleButton.h"

#include "processor/LockableAudioParameterBool.h"

#include <cmath>

namespace zyo
{
LockableToggleButton::LockableToggleButton (const juce::String& buttonName, int glowSize)
    : MyToggleButton (buttonName, glowSize)
{
    shapeButton.ownerControl = this;
    addAndMakeVisible (lockIcon);
}

LockableToggleButton::~LockableToggleButton()
{
    // The button lives in the base class and so outlives this class's members; clearing both
    // pointers keeps it from reaching a destroyed padlock or owner.
    shapeButton.ownerControl = nullptr;
    shapeButton.lockIcon = nullptr;
}

void LockableToggleButton::bindToParameter (std::unique_ptr<ButtonParameterAttachment>& holder,
                                            const juce::String& id, juce::AudioProcessorValueTreeState& state,
                                            juce::UndoManager* undoManager)
{
    // The id is kept even if the state has no such parameter; caption and attachment then stay as
    // they were.
    parameterID = id;
    auto* parameter = state.getParameter (id);
    if (parameter == nullptr)
        return;

    caption.setText (parameter->getName (1024), juce::dontSendNotification);
    // The old attachment must go before the new one is made, or both would be tied to the same
    // button for a moment.
    holder.reset();
    holder = std::make_unique<ButtonParameterAttachment> (*parameter, shapeButton, undoManager);

    // Null for a parameter that is not lockable; setLocked then does nothing.
    shapeButton.lockableParameter = dynamic_cast<LockableAudioParameterBool*> (parameter);
    shapeButton.lockIcon = &lockIcon;
    lockIcon.setLocked (shapeButton.isParameterLocked());
}

void LockableToggleButton::notifyHighlight (bool started)
{
    highlightListeners.call ([this, started] (HighlightListener& listener)
                             {
                                 if (started)
                                     listener.highlightStarted (this);
                                 else
                                     listener.highlightEnded (this);
                             });
}

void LockableToggleButton::resized()
{
    // The base class goes first because the padlock is placed from the button's final bounds: with
    // right 100 and bottom 80 it sits at (80, 50).
    MyToggleButton::resized();
    const auto shape = shapeButton.getBoundsInParent();
    lockIcon.setBounds (shape.getRight() - LockIcon::kWidth, shape.getBottom() - LockIcon::kHeight, LockIcon::kWidth,
                        LockIcon::kHeight);
}

LockableRangeAudioParameter* LockableToggleButton::getParameter()
{
    return shapeButton.lockableParameter;
}

void LockableToggleButton::setValue (double value, juce::NotificationType notification)
{
    if (! std::isfinite (value))
        return;
    // Buttons deliver their click messages synchronously only.
    if (notification == juce::sendNotificationAsync)
        notification = juce::sendNotificationSync;
    // The threshold itself counts as on: 0.5 switches on, 0.49 off.
    shapeButton.setToggleState (value >= 0.5, notification);
}

void LockableToggleButton::setLocked (bool shouldBeLocked)
{
    if (auto* parameter = shapeButton.lockableParameter)
    {
        parameter->setLocked (shouldBeLocked);
        // The padlock follows what the parameter reports, not the requested state.
        lockIcon.setLocked (parameter->isLocked());
    }
}

std::vector<juce::Rectangle<float>> LockableToggleButton::getConnectionAreas() const
{
    const auto shape = shapeButton.getBounds().toFloat();
    if (getCaptionMode() == noCaption)
        return { shape };
    // The second area has the caption's height but the button's width.
    return { shape, { shape.getX(), (float) caption.getY(), shape.getWidth(), (float) caption.getHeight() } };
}
} // namespace zyo
