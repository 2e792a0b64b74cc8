/*
 * Turns pixel coordinates into cells of the 5-pixel routing grid and back. Lead points are found
 * by scaling to cell units, stepping out by whole cells and rounding onto a cell centre, while the
 * other axis keeps its anchor value. cellContaining converts to int, so isRoutablePoint has to
 * hold first.
 */
#include "controls/routing/RoutingGrid.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr float cellsPerPixel = 0.2f;
constexpr float cellSize = (float) routingCellSize;
constexpr float halfCell = 0.5f * cellSize;

// Centre of the cell whose index is v rounded, halves away from zero.
float centreOfRoundedCell (float v) noexcept
{
    return std::round (v) * cellSize + halfCell;
}

juce::Point<float> leadPoint (juce::Point<float> p, int side, float cells) noexcept
{
    switch (side)
    {
        case sideTop:    return { p.x, centreOfRoundedCell (cellsPerPixel * p.y - cells) };
        // A right-hand start at x = 12 gives 2.4 + 2 = 4.4, index 4 and x = 22.5.
        case sideRight:  return { centreOfRoundedCell (cellsPerPixel * p.x + cells), p.y };
        case sideBottom: return { p.x, centreOfRoundedCell (cellsPerPixel * p.y + cells) };
        case sideLeft:   return { centreOfRoundedCell (cellsPerPixel * p.x - cells), p.y };
        default:         return {};
    }
}
} // namespace

float snapToCellCentre (float v) noexcept
{
    // Taking off half a cell makes the rounding pick the containing cell: 12 gives 1.9, index 2
    // and 12.5.
    return centreOfRoundedCell (cellsPerPixel * v - 0.5f);
}

float clampToSpan (float v, float lo, float hi) noexcept
{
    if (v < lo)
        return lo;
    return std::min (v, hi);
}

juce::Point<float> leadOutPoint (juce::Point<float> start, int side) noexcept
{
    return leadPoint (start, side, 2.0f);
}

juce::Point<float> leadInPoint (juce::Point<float> end, int side) noexcept
{
    return leadPoint (end, side, 1.0f);
}

bool isRoutablePoint (juce::Point<float> p) noexcept
{
    // Far enough inside the int range that a search of bounded length never overflows.
    constexpr float limit = 1.0e8f;
    return std::abs (p.x) < limit && std::abs (p.y) < limit;
}

RoutingCell cellContaining (juce::Point<float> p) noexcept
{
    // floor, not a plain cast, keeps negatives apart: -1 lies in cell -1, not 0.
    return { (int) std::floor (cellsPerPixel * p.x), (int) std::floor (cellsPerPixel * p.y) };
}

juce::Point<float> cellCentre (RoutingCell cell) noexcept
{
    return { (float) (routingCellSize * cell.column) + halfCell,
             (float) (routingCellSize * cell.row) + halfCell };
}
} // namespace zyo
