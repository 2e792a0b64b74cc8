#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
class Extender;

// The title band shared by the module panels: the inner area is the panel less 10 px on every
// side, a gap of 3 % of the inner height (truncated) above the title, the title as high as its
// font (truncated), and the rest below the title bottom.
struct PanelTitleLayout
{
    int innerWidth = 0;
    int innerHeight = 0;
    int gap = 0;
    int titleHeight = 0;

    juce::Rectangle<int> title;   // (10, 10 + gap, innerWidth, titleHeight)
    int titleBottom = 10;         // 10 + gap + titleHeight
    juce::Rectangle<int> content; // (10, titleBottom, innerWidth, innerHeight - gap - titleHeight)

    static PanelTitleLayout compute (int width, int height, float titleFontHeight);
};

// Places an extended control at the cell a layout gave it, with the top pushed down to at least
// minTop, grown by the control's extensions on every side (sizes never below 0).
void placeExtended (Extender& control, juce::Rectangle<int> cell, int minTop);

// A grid of equal columns and rows (one fraction each), no gaps, items placed row by row.
juce::Grid makeEvenGrid (int columns, int rows);

// A grid item for a control with the panels' side margins (13 px left and right), or none.
juce::GridItem sideMarginItem (juce::Component& component, bool withMargin = true);

// A mode box in the grid cell it was given: 25 high, centred in the cell's height, a tenth of the
// cell's width wider on each side.
void placeModeBox (juce::Component& box);

// Single-precision product truncated toward zero, as the panel layouts take their proportions.
inline int truncatedProduct (int value, float factor) noexcept
{
    return (int) ((float) value * factor);
}
} // namespace zyo
