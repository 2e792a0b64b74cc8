#pragma once

#include "controls/routing/RoutingGrid.h"

#include <cstdint>
#include <vector>

namespace zyo
{
/** What each cell of the overlay costs a connection line to enter: cells touched by a no-go area
    are impassable, cells touched by an avoidance area are expensive, every other cell (inside the
    overlay or not) costs 1. */
class RoutingCostMap
{
public:
    static constexpr float plainCost = 1.0f;
    static constexpr float avoidedCost = 10.0f;
    static constexpr float blockedCost = 1.0e9f;

    /** Rebuilds the map for an overlay of that size: ceil(width / 5) columns by ceil(height / 5)
        rows; an overlay with no cells leaves every cell plain. Areas are in overlay pixels. */
    void rebuild (int width, int height,
                  const std::vector<juce::Rectangle<float>>& avoidanceAreas,
                  const std::vector<juce::Rectangle<float>>& noGoAreas);

    void clear() noexcept;

    float costAt (RoutingCell cell) const noexcept;

    int getNumColumns() const noexcept { return columns; }
    int getNumRows() const noexcept { return rows; }

    /** True when the area touches the cell: it overlaps the cell's inside, and has a positive size. */
    static bool areaTouchesCell (const juce::Rectangle<float>& area, RoutingCell cell) noexcept;

private:
    enum Kind : std::uint8_t { plain, avoided, blocked };

    void mark (const juce::Rectangle<float>& area, Kind kind);

    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> kinds;
};
} // namespace zyo
