#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zyo
{
/** Sides of a source button or a control, as connection lines number them. */
enum ConnectionSide : int
{
    sideTop = 0,
    sideRight = 1,
    sideBottom = 2,
    sideLeft = 3
};

/** Connection lines are routed on square cells of this many pixels. */
constexpr int routingCellSize = 5;

/** One cell of the routing grid. Cell (c, r) covers x in [5c, 5c + 5) and y in [5r, 5r + 5);
    cells with negative indices or beyond the overlay exist like any other. */
struct RoutingCell
{
    int column = 0;
    int row = 0;

    bool operator== (RoutingCell other) const noexcept { return column == other.column && row == other.row; }
    bool operator!= (RoutingCell other) const noexcept { return ! operator== (other); }
};

/** Moves a coordinate to the centre of the cell row or column it lies in. */
float snapToCellCentre (float v) noexcept;

/** lo when v < lo, otherwise the smaller of v and hi (lo wins when the span is inverted). */
float clampToSpan (float v, float lo, float hi) noexcept;

/** The first routing point, two cells out from a start anchor on the given side; (0, 0) for an
    unknown side. */
juce::Point<float> leadOutPoint (juce::Point<float> start, int side) noexcept;

/** The last routing point, one cell out from an end anchor on the given side; (0, 0) for an
    unknown side. */
juce::Point<float> leadInPoint (juce::Point<float> end, int side) noexcept;

/** False for points too far out (or not finite) to name a cell. */
bool isRoutablePoint (juce::Point<float> p) noexcept;

/** The cell a routable point lies in. */
RoutingCell cellContaining (juce::Point<float> p) noexcept;

juce::Point<float> cellCentre (RoutingCell cell) noexcept;
} // namespace zyo
