#pragma once

#include <juce_core/juce_core.h>

namespace zyo::artwork
{
// The program's own SVG documents, embedded in the binary.
juce::String settingsIcon();      // 726 x 714, one stroked path
juce::String overlayCycleIcon();  // 64 x 65, groups "leftTrace" and "rightTrace"
juce::String logo();              // 229 x 106, group "zyo"
juce::String shuffleIcon();       // 20 x 20, one stroked path
} // namespace zyo::artwork
