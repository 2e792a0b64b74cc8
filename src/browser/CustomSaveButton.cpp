/*
 * Sends a right-button press to its own callback; any other press, or a right press with no
 * callback set, goes to the base button.
 */
#include "browser/CustomSaveButton.h"

namespace zyo
{
CustomSaveButton::CustomSaveButton()
    : juce::ShapeButton ("saveButton", juce::Colours::black, juce::Colours::black, juce::Colours::black)
{
}

CustomSaveButton::~CustomSaveButton() = default;

void CustomSaveButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }

    juce::ShapeButton::mouseDown (event);
}
} // namespace zyo
