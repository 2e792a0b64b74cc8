#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// The button at the right end of the selector row that shows or hides the modulation-source
// panels and makes the editor window tall (960) or short (537). The editor implements Host.
class CollapseButton : public juce::TextButton
{
public:
    static constexpr int kExpandedHeight = 960;
    static constexpr int kCollapsedHeight = 537;

    // What the button reaches in the editor.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The processor's "modulation controls expanded" flag (stored atomically).
        virtual bool isModulationControlsExpanded() const = 0;
        virtual void setModulationControlsExpanded (bool expanded) = 0;
        // The editor window, whose height the button sets.
        virtual juce::Component* getEditorWindow() = 0;
        virtual void setModulationSourceRowVisible (bool visible) = 0;
        // Lays the content out again.
        virtual void relayoutContent() = 0;
        // When the overlay exists: rebuild and repaint it if enabled, then renew its subscriptions.
        virtual void refreshConnectionOverlay() = 0;
        // After the resize: a window of its own (the standalone's) is kept on its display.
        virtual void keepEditorWindowOnScreen() {}
    };

    explicit CollapseButton (Host* host);

    bool isExpanded() const;
    using juce::TextButton::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    Host* host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollapseButton)
};
} // namespace zyo
