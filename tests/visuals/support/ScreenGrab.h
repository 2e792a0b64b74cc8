#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/Screenshot.h"

namespace zyo::test
{
// What the X server shows in a component's screen area (OpenGL child windows included),
// as an RGB image; invalid when there is no display. Message thread.
// (Linking this file also keeps X errors from ending the process.)
juce::Image grabScreenArea (const juce::Component& component);
} // namespace zyo::test
