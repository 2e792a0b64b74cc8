#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zyo
{
// The preset bar's icons as filled paths: the floppy disc and the waste bin in
// a square of 1536 units, the chevrons in a box 48 wide and 72 high.
struct PresetBarIcons
{
    static juce::Path floppyDisc();
    static juce::Path wasteBin();
    static juce::Path chevronRight();
    static juce::Path chevronLeft();
};
} // namespace zyo
