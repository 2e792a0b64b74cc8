/*
 * Holds one kind per grid cell and turns it into a cost when asked. rebuild sizes the grid to the
 * overlay and resets it, then mark raises the cells that each area touches. candidateSpan narrows
 * the cells to look at, and areaTouchesCell makes the exact decision.
 */
#include "controls/routing/RoutingCostMap.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
namespace
{
// Rounds up, so a single pixel beyond the last full cell still gets a cell.
int cellsCovering (int pixels) noexcept
{
    return pixels > 0 ? (pixels + routingCellSize - 1) / routingCellSize : 0;
}

// A conservative index span [first, last] around a pixel span, clamped to [0, count); the exact
// touch test decides at the edges.
bool candidateSpan (float from, float to, int count, int& first, int& last) noexcept
{
    if (std::isnan (from) || std::isnan (to))
        return false;

    // Doubles, clamped before the casts, because converting an out-of-range or infinite value to
    // int is undefined. The spare cell on each side absorbs rounding.
    const double lo = std::floor ((double) from / routingCellSize) - 1.0;
    const double hi = std::ceil ((double) to / routingCellSize) + 1.0;
    // The limits let the span come out empty: far to the right gives first = count and last =
    // count - 1, far to the left gives 0 and -1.
    first = (int) std::clamp (lo, 0.0, (double) count);
    last = (int) std::clamp (hi, -1.0, (double) count - 1.0);
    return first <= last;
}
} // namespace

void RoutingCostMap::rebuild (int width, int height,
                              const std::vector<juce::Rectangle<float>>& avoidanceAreas,
                              const std::vector<juce::Rectangle<float>>& noGoAreas)
{
    columns = cellsCovering (width);
    rows = cellsCovering (height);
    if (columns == 0 || rows == 0)
    {
        clear();
        return;
    }

    kinds.assign ((size_t) columns * (size_t) rows, plain);

    // No-go marks go last so they win over avoidance wherever both touch.
    for (const auto& area : avoidanceAreas)
        mark (area, avoided);
    for (const auto& area : noGoAreas)
        mark (area, blocked);
}

void RoutingCostMap::clear() noexcept
{
    columns = 0;
    rows = 0;
    kinds.clear();
}

float RoutingCostMap::costAt (RoutingCell cell) const noexcept
{
    // Also the answer for every cell while the map is empty. Routes may therefore run outside the
    // overlay.
    if (cell.column < 0 || cell.row < 0 || cell.column >= columns || cell.row >= rows)
        return plainCost;

    switch (kinds[(size_t) cell.row * (size_t) columns + (size_t) cell.column])
    {
        case avoided: return avoidedCost;
        case blocked: return blockedCost;
        default:      return plainCost;
    }
}

bool RoutingCostMap::areaTouchesCell (const juce::Rectangle<float>& area, RoutingCell cell) noexcept
{
    const auto left = (float) (routingCellSize * cell.column);
    const auto top = (float) (routingCellSize * cell.row);
    // The comparisons are strict, so an area that merely shares an edge with a cell does not touch
    // it.
    return area.getWidth() > 0.0f && area.getHeight() > 0.0f
        && area.getX() + area.getWidth() > left
        && area.getY() + area.getHeight() > top
        && area.getX() < left + (float) routingCellSize
        && area.getY() < top + (float) routingCellSize;
}

void RoutingCostMap::mark (const juce::Rectangle<float>& area, Kind kind)
{
    // Written as a negation so that NaN sizes are rejected too.
    if (! (area.getWidth() > 0.0f && area.getHeight() > 0.0f))
        return;

    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (! candidateSpan (area.getX(), area.getX() + area.getWidth(), columns, firstColumn, lastColumn)
        || ! candidateSpan (area.getY(), area.getY() + area.getHeight(), rows, firstRow, lastRow))
        return;

    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            if (areaTouchesCell (area, { c, r }))
            {
                auto& cellKind = kinds[(size_t) r * (size_t) columns + (size_t) c];
                // A mark can only raise a cell's value, so the numeric order of Kind decides where
                // areas overlap.
                cellKind = std::max (cellKind, (std::uint8_t) kind);
            }
}
} // namespace zyo
