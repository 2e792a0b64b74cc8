#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zyo
{
// The preset bar's save button: a right-button press calls onRightClick
// instead of pressing the button.
class CustomSaveButton : public juce::ShapeButton
{
public:
    CustomSaveButton();
    ~CustomSaveButton() override;

    void mouseDown (const juce::MouseEvent&) override;

    std::function<void()> onRightClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSaveButton)
};
} // namespace zyo
