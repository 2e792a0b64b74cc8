#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// juce::Component::isShowing, with the window system asked whether the component's window is
// minimised at most every kMinimisedCheckMs per window. That question is a round trip to the X
// server, and the live views and source scopes ask on every 33 ms tick. Message thread.
bool isShowingOnScreen (const juce::Component&);

inline constexpr double kMinimisedCheckMs = 250.0;
} // namespace zyo
