#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/Screenshot.h"

namespace zyo::test
{
// What the X server shows in a component's screen area (OpenGL child windows included), as an
// RGB image, cut to the part on the screen; invalid when there is no display. Message thread.
// (Linking this file also keeps X errors from ending the process.)
juce::Image grabScreenArea (const juce::Component& component);

// How many mapped X windows larger than one pixel sit directly inside a desktop component's
// window: the OpenGL views' child windows (the framework's one-pixel key proxy is left out).
// -1 when the component has no window or there is no display.
int countChildWindows (const juce::Component& desktopComponent);
} // namespace zyo::test
