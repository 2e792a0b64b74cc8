#pragma once

#include "editor/EditorTestRig.h"
#include "visuals/OpenGLView.h"

#include <functional>

namespace zyo::test
{
// The OpenGL views that show with a live context: each has one child window in the editor's.
inline int showingOpenGLViews (juce::Component& editor)
{
    int count = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* view = dynamic_cast<OpenGLView*> (&c); view != nullptr && view->isShowing() && view->isUsingOpenGL()
                                                          && ! view->getBounds().isEmpty())
            ++count;
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (editor);
    return count;
}

// The real editor in a real window on the (virtual) desktop, with OpenGL on or off as the
// settings say while it is built. Clicks go through the window's peer as press and release
// pairs, placed in unscaled window pixels: at another screen scale they miss.
struct LiveEditor
{
    explicit LiveEditor (bool openGL, float screenScale = 1.0f)
    {
        rig.config().openGLEnabled = openGL;
        rig.config().screenScale = screenScale;
        editor.reset (dynamic_cast<ZYOAudioProcessorEditor*> (rig.processor.createEditor()));
        editor->setTopLeftPosition (10, 10);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (200);
    }

    ~LiveEditor() { editor.reset(); }

    bool hasWindow() const { return rig.desktopReady && editor != nullptr && editor->getPeer() != nullptr; }
    PluginEditorContent& content() { return *editor->getContent(); }

    void click (juce::Component& target, juce::Point<int> local, juce::ModifierKeys button = leftButton())
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = editor->getLocalPoint (&target, local);
        if (movesPointer)
            movePointerTo (editor->localPointToGlobal (at), editor.get());
        time += 1000;
        for (auto mods : { button, juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time);
        pumpMessages (15);
    }

    void clickCentre (juce::Component& target, juce::ModifierKeys button = leftButton())
    {
        click (target, target.getLocalBounds().getCentre(), button);
    }

    EditorRig rig;   // puts the settings and the desktop scale back
    // Set by tests that hold the pointer lock: the real pointer goes to each click first, as a
    // user's does (menus open at it and poll it).
    bool movesPointer = false;
    std::unique_ptr<ZYOAudioProcessorEditor> editor;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace zyo::test
