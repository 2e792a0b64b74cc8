#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// A text editor that ends its own editing when the mouse is pressed anywhere
// else, even outside the browser: while it has the keyboard focus it watches
// every press on the desktop.
class FocusAwareTextEditor : public juce::TextEditor
{
public:
    FocusAwareTextEditor();
    ~FocusAwareTextEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    // Presses on the editor itself reach the editor directly; the watcher only
    // acts on the others, so no press is handled twice.
    struct OutsidePressWatcher : public juce::MouseListener
    {
        explicit OutsidePressWatcher (FocusAwareTextEditor& e) : editor (e) {}
        void mouseDown (const juce::MouseEvent&) override;
        FocusAwareTextEditor& editor;
    };

    bool isOnEditor (const juce::MouseEvent&) const;
    void stopWatching();

    OutsidePressWatcher watcher { *this };
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusAwareTextEditor)
};
} // namespace zyo
