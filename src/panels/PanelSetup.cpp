/*
 * Prepares toggles whose face differs from the standard switch. Shape, styling and binding are
 * separate steps on a toggle the caller owns: a path from makeRoundedShape can go into
 * styleSwitch, and bindSwitch ties the toggle to its parameter.
 */
#include "panels/PanelSetup.h"

#include "controls/LockableToggleButton.h"
#include "controls/MyToggleButton.h"

namespace zyo
{
void styleSwitch (MyToggleButton& toggle, juce::LookAndFeel& lookAndFeel, float aspectRatio, const juce::Path& shape)
{
    // Ratio and path are set independently, so the caller has to pass matching values, such as 1.7
    // with a shape of 85 by 50.
    toggle.setShapeAspectRatio (aspectRatio);
    toggle.getShapeButton().setShape (shape);
    toggle.setStandardColours (lookAndFeel);
    toggle.setCaptionMode (MyToggleButton::captionBelow);
    toggle.getCaption().setJustificationType (juce::Justification::centredTop);
    toggle.getCaption().setVisible (true);
}

void bindSwitch (LockableToggleButton& toggle, const juce::String& caption,
                 std::unique_ptr<ButtonParameterAttachment>& attachment, const juce::String& parameterID,
                 juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager)
{
    toggle.bindToParameter (attachment, parameterID, state, undoManager);
    // This has to follow the binding, which would otherwise replace the text.
    toggle.getCaption().setText (caption, juce::dontSendNotification);
}

juce::Path makeRoundedShape (float width, float height, float corner)
{
    juce::Path path;
    path.addRoundedRectangle (0.0f, 0.0f, width, height, corner, corner, true, true, true, true);
    return path;
}
} // namespace zyo
