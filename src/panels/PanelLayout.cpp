#include "panels/PanelLayout.h"

#include "controls/Extender.h"

namespace zyo
{
PanelTitleLayout PanelTitleLayout::compute (int width, int height, float titleFontHeight)
{
    PanelTitleLayout layout;
    layout.innerWidth = juce::jmax (0, width - 20);
    layout.innerHeight = juce::jmax (0, height - 20);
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
    control.setExtendedBounds (cell.withY (juce::jmax (cell.getY(), minTop)));
}
} // namespace zyo
