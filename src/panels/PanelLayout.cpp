/*
 * Does the pixel arithmetic of the module panels: the title band, the even grid below it, and
 * corrections to the bounds a grid has handed out. The corrections come last, because placeModeBox
 * starts from the bounds the box already has.
 */
#include "panels/PanelLayout.h"

#include "controls/Extender.h"

namespace zyo
{
PanelTitleLayout PanelTitleLayout::compute (int width, int height, float titleFontHeight)
{
    PanelTitleLayout layout;
    layout.innerWidth = juce::jmax (0, width - 20);
    layout.innerHeight = juce::jmax (0, height - 20);
    // A panel 270 high with a 16 px font has an inner height of 250, a gap of 7 (7.5 truncated), a
    // title bottom of 33 and 227 px of content, ending 10 px above the panel's edge.
    layout.gap = juce::jmin (layout.innerHeight, truncatedProduct (layout.innerHeight, 0.03f));
    layout.titleHeight = juce::jmin (layout.innerHeight - layout.gap, (int) titleFontHeight);
    layout.title = { 10, 10 + layout.gap, layout.innerWidth, layout.titleHeight };
    layout.titleBottom = 10 + layout.gap + layout.titleHeight;
    layout.content = { 10, layout.titleBottom, layout.innerWidth,
                       layout.innerHeight - layout.gap - layout.titleHeight };
    return layout;
}

void placeExtended (Extender& control, juce::Rectangle<int> cell, int minTop)
{
    // Only the top moves; the cell keeps its height, so a control pushed down also ends lower.
    control.setExtendedBounds (cell.withY (juce::jmax (cell.getY(), minTop)));
}
juce::Grid makeEvenGrid (int columns, int rows)
{
    using Track = juce::Grid::TrackInfo;
    juce::Grid grid;
    for (int c = 0; c < columns; ++c)
        grid.templateColumns.add (Track (juce::Grid::Fr (1)));
    for (int r = 0; r < rows; ++r)
        grid.templateRows.add (Track (juce::Grid::Fr (1)));
    grid.autoFlow = juce::Grid::AutoFlow::row;
    return grid;
}

juce::GridItem sideMarginItem (juce::Component& component, bool withMargin)
{
    juce::GridItem item (component);
    if (withMargin)
        item.margin = juce::GridItem::Margin (0.0f, 13.0f, 0.0f, 13.0f);
    return item;
}

void placeModeBox (juce::Component& box)
{
    constexpr int kBoxHeight = 25;
    // A cell 105 wide and 60 high gives a box 125 wide, starting 10 px further left and 17 px
    // down. Calling this twice without a new grid layout widens the box twice.
    const auto cell = box.getBounds();
    const auto d = truncatedProduct (cell.getWidth(), 0.1f);
    box.setBounds (cell.getX() - d, cell.getY() + (cell.getHeight() - kBoxHeight) / 2, cell.getWidth() + 2 * d, kBoxHeight);
}
} // namespace zyo
