/*
 * Carries choices both ways between parameter and box, with ignoreCallbacks stopping an update
 * from the parameter being written back to it.
 */
#include "controls/ComboBoxChoiceAttachment.h"

namespace zyo
{
ComboBoxChoiceAttachment::ComboBoxChoiceAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBox,
                                                    juce::UndoManager* undoManager)
    : box (comboBox),
      attachment (parameter, [this] (float choice) { setValue (choice); }, undoManager)
{
    // Runs before the box is listened to, so showing the initial choice cannot come back as an
    // edit.
    attachment.sendInitialUpdate();
    box.addListener (this);
}

ComboBoxChoiceAttachment::~ComboBoxChoiceAttachment()
{
    box.removeListener (this);
}

void ComboBoxChoiceAttachment::setValue (float choice)
{
    // The synchronous notification below reaches comboBoxChanged before setValue returns; the flag
    // makes it return early there.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    const auto itemId = juce::roundToInt (choice) + 1;
    if (box.indexOfItemId (itemId) >= 0)
        box.setSelectedId (itemId, juce::sendNotificationSync);
    else
        box.setSelectedId (0, juce::dontSendNotification);
}

void ComboBoxChoiceAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto itemId = box.getSelectedId();
    // Id 0 means nothing is selected, so an emptied box leaves the parameter alone.
    if (itemId > 0)
        attachment.setValueAsCompleteGesture ((float) (itemId - 1));
}
} // namespace zyo
