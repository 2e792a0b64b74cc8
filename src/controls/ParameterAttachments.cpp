/*
 * Connects sliders and toggle buttons to parameters in both directions. A parameter change arrives
 * through the follower as a normalised value, is converted and handed to the control under a flag
 * that mutes the control's own callback. A user's change comes in through the listener callbacks
 * and goes to the ParameterChangeHub, wrapped in a gesture that also starts an undo transaction
 * when there is an undo manager. The control and the parameter are held by reference, so both must
 * outlive the attachment.
 */
#include "controls/ParameterAttachments.h"

namespace zyo
{
// The follower is the last member, so it is built after the callback it uses and destroyed before
// it.
ParameterAttachment::ParameterAttachment (juce::RangedAudioParameter& parameterToUse,
                                          std::function<void (float)> parameterChanged, juce::UndoManager* undoManagerToUse)
    : parameter (parameterToUse),
      undoManager (undoManagerToUse),
      onChange (std::move (parameterChanged)),
      follower (parameterToUse, [this] (float normalised)
      {
          if (onChange != nullptr)
              onChange (parameter.convertFrom0to1 (normalised));
      })
{
}

void ParameterAttachment::sendInitialUpdate()
{
    if (onChange != nullptr)
        onChange (parameter.convertFrom0to1 (parameter.getValue()));
}

void ParameterAttachment::setIfChanged (float newDenormalisedValue)
{
    // The comparison is made on normalised values, the form the parameter stores, so an equal
    // value causes no write.
    const auto normalised = parameter.convertTo0to1 (newDenormalisedValue);
    if (parameter.getValue() != normalised)
        ParameterChangeHub::setAsUserEdit (parameter, normalised);
}

void ParameterAttachment::setValueAsCompleteGesture (float newDenormalisedValue)
{
    // Checked before the gesture opens, so an unchanged value leaves neither an empty gesture nor
    // a new undo transaction.
    if (parameter.getValue() == parameter.convertTo0to1 (newDenormalisedValue))
        return;
    beginGesture();
    setIfChanged (newDenormalisedValue);
    endGesture();
}

void ParameterAttachment::beginGesture()
{
    // A new transaction per gesture keeps all the writes of one drag in a single undo step, apart
    // from earlier edits.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void ParameterAttachment::setValueAsPartOfGesture (float newDenormalisedValue)
{
    setIfChanged (newDenormalisedValue);
}

void ParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

//==============================================================================
SliderParameterAttachment::SliderParameterAttachment (juce::RangedAudioParameter& parameter, juce::Slider& sliderToUse,
                                                      juce::UndoManager* undoManager)
    : slider (sliderToUse), attachment (parameter, [this] (float value) { setValue (value); }, undoManager)
{
    // These functions stay on the slider after the attachment is gone, so the parameter must
    // outlive their use too.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return (double) parameter.convertFrom0to1 (parameter.getValueForText (text)); };
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    // The slider's range maps through the parameter's own, whatever start and end it is given.
    const auto range = parameter.getNormalisableRange();
    // Holds its own copy of the range, so the slider's mapping does not depend on this
    // attachment's lifetime.
    const auto withEnds = [range] (double start, double end)
    {
        auto r = range;
        r.start = (float) start;
        r.end = (float) end;
        return r;
    };

    juce::NormalisableRange<double> sliderRange {
        (double) range.start, (double) range.end,
        [withEnds] (double start, double end, double normalised) { return (double) withEnds (start, end).convertFrom0to1 ((float) normalised); },
        [withEnds] (double start, double end, double mapped) { return (double) withEnds (start, end).convertTo0to1 ((float) mapped); },
        [withEnds] (double start, double end, double mapped) { return (double) withEnds (start, end).snapToLegalValue ((float) mapped); }
    };
    // The functions above already do the mapping; these fields serve code that reads them
    // directly, such as the slider's choice of decimal places.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    sendInitialUpdate();
    // setValue() notifies nobody when the slider already holds the value, so valueChanged() is
    // called directly to bring a subclass up to date.
    slider.valueChanged();
    slider.addListener (this);
}

SliderParameterAttachment::~SliderParameterAttachment()
{
    slider.removeListener (this);
}

void SliderParameterAttachment::setValue (float newValue)
{
    // The notification must be synchronous: it has to arrive while the flag is set, or the value
    // would be written back to the parameter as a user edit. Other listeners still hear of the
    // change.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void SliderParameterAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

//==============================================================================
ButtonParameterAttachment::ButtonParameterAttachment (juce::RangedAudioParameter& parameter, juce::Button& buttonToUse,
                                                      juce::UndoManager* undoManager)
    : button (buttonToUse), attachment (parameter, [this] (float value) { setValue (value); }, undoManager)
{
    sendInitialUpdate();
    button.addListener (this);
}

ButtonParameterAttachment::~ButtonParameterAttachment()
{
    button.removeListener (this);
}

void ButtonParameterAttachment::setValue (float newValue)
{
    // setToggleState() also calls buttonClicked(), which must not take a parameter change for a
    // click.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonParameterAttachment::buttonClicked (juce::Button*)
{
    // The button has already flipped when this runs, so its state is the new value.
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
} // namespace zyo
