#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "visuals/support/ScreenGrab.h"

namespace zyo::test
{
inline bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// OpenGL and window tests need an X display; the test script runs them under xvfb-run.
#define ZYO_REQUIRE_DISPLAY()                                  \
    if (! zyo::test::haveDisplay())                            \
        GTEST_SKIP() << "needs an X display (run under xvfb-run)"

// A borderless window on the (virtual) desktop holding one view, so that OpenGL contexts can
// attach to it. The view is placed at (inset, inset) inside a panel of the given colour.
class DesktopHost : public juce::Component
{
public:
    DesktopHost (juce::Component& view, int width, int height, int inset = 0,
                 juce::Colour panel = juce::Colours::darkgrey)
        : panelColour (panel)
    {
        setOpaque (true);
        setBounds (40, 40, width + 2 * inset, height + 2 * inset);
        addAndMakeVisible (view);
        view.setBounds (inset, inset, width, height);
        addToDesktop (0);
        setVisible (true);
    }

    ~DesktopHost() override
    {
        // Hidden first, so a view's OpenGL context goes while the view is still on the window.
        setVisible (false);
        removeAllChildren();
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (panelColour); }

private:
    juce::Colour panelColour;
};
} // namespace zyo::test
