#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "controls/CollapseButton.h"
#include "editor/XEventQueueWatch.h"

namespace zyo
{
class ZYOAudioProcessor;
class PluginEditorContent;

// The editor window: 1670 wide, 537 high (960 with the modulation source row), one content
// child, undo and redo keys, and a fresh look-and-feel set and content on every theme change.
class ZYOAudioProcessorEditor : public juce::AudioProcessorEditor,
                                public juce::ChangeListener,
                                public juce::KeyListener,
                                public CollapseButton::Host
{
public:
    static constexpr int kWidth = 1670;

    explicit ZYOAudioProcessorEditor (ZYOAudioProcessor&);
    ~ZYOAudioProcessorEditor() override;

    void resized() override;
    // Once the editor is in a window on a display (the standalone's, or the host's), the scale is
    // checked against that display.
    void parentHierarchyChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    using juce::AudioProcessorEditor::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    // The height that matches the processor's expanded flag.
    int getWantedHeight() const;
    PluginEditorContent* getContent() const noexcept { return content.get(); }

    // Rebuilds the shared look-and-feel set and the content of every open editor: all contents
    // are deleted before the set, so no component outlives the look-and-feel it draws with.
    static void rebuildAllEditors();

    // CollapseButton::Host
    bool isModulationControlsExpanded() const override;
    void setModulationControlsExpanded (bool expanded) override;
    juce::Component* getEditorWindow() override { return this; }
    void setModulationSourceRowVisible (bool visible) override;
    void relayoutContent() override;
    void refreshConnectionOverlay() override;
    // In the standalone the window is the program's own: after growing it is moved (up, as a
    // rule) until the whole window, frame included, lies in its display's user area.
    void keepEditorWindowOnScreen() override;

    ZYOAudioProcessor& audioProcessor;
    std::unique_ptr<PluginEditorContent> content;

private:
    void createContent();
    void fitScaleToDisplay();

    // Clicks and keys that a round trip elsewhere took off the X connection are heard all the same.
    XEventQueueWatch xEventQueueWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOAudioProcessorEditor)
};

// Makes the processor create this editor (called once by the plug-in entry point).
void installEditor();

// Where a window (its bounds with the frame) must move to lie inside an area: up and left as
// far as it reaches past the bottom and right edges, never above or left of the area.
juce::Point<int> positionInsideArea (juce::Rectangle<int> window, juce::Rectangle<int> area);
} // namespace zyo
