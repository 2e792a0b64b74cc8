#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo::test
{
// What the X server shows in a component's screen area (OpenGL child windows included),
// as an RGB image; invalid when there is no display. Message thread.
// A bare X server (Xvfb without a window manager) lacks atoms that JUCE looks up "only if they
// exist" and then uses anyway; this creates them on a connection kept open for the process.
// The test runner does it before main when DISPLAY is set.
void prepareBareXServer();

juce::Image grabScreenArea (const juce::Component& component);

// Writes the image as a PNG into the build folder's "screenshots" folder; returns the file.
juce::File saveScreenshot (const juce::Image& image, const juce::String& name);
} // namespace zyo::test
