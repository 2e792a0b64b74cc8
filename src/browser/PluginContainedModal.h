#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zyo
{
// A dialog inside the editor: dims the whole parent and centres one owned
// content component. Escape, or a click outside the content, dismisses it.
class PluginContainedModal : public juce::Component
{
public:
    static constexpr juce::uint32 dimColour = 0x99000000;
    static constexpr int maximumClickTravel = 4;

    explicit PluginContainedModal (std::unique_ptr<juce::Component> content);
    ~PluginContainedModal() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void parentSizeChanged() override;

    // Takes the modal out of its parent, then calls onDismiss, which may delete
    // it. Only the first call acts.
    void dismiss();

    juce::Component* getContent() const noexcept { return content.get(); }

    std::function<void()> onDismiss;

private:
    void fillParent();

    std::unique_ptr<juce::Component> content;
    bool dismissed = false;
    juce::Point<int> mouseDownPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginContainedModal)
};
} // namespace zyo
