#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
class CustomLookAndFeel;

// What the controls take from the process-wide singleton: its look-and-feels (null before the
// set is built) and the glow setting.
CustomLookAndFeel* getDefaultLookAndFeel();
juce::LookAndFeel* getSyncTempoDrawerLookAndFeel();

// The Sparks_And_Glitter setting: the controls' real glow effect (on) or the knobs' substitute.
bool isGlowEnabled();
} // namespace zyo
