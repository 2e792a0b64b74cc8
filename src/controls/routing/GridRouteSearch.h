#pragma once

#include "controls/routing/RoutingCostMap.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zyo
{
/** What one search found. When `found` is false the caller draws the fallback path. */
struct GridRouteResult
{
    bool found = false;
    int pops = 0;                              // entries taken from the open heap
    std::vector<RoutingCell> cells;            // every cell from start to goal
    std::vector<juce::Point<float>> points;    // the cells' centres, simplified
};

/** A* over the routing grid, from the cell of a line's lead-out point to the cell of its lead-in
    point. Eight neighbours; a step costs the entered cell's cost times the step length (1 or
    1.414), plus a turn penalty (3 for a right angle, 1 for 45 or 135 degrees). The heuristic is the
    Manhattan distance in cells, which overestimates diagonal runs: the search is greedy by design.
    Entries of equal f leave the open heap in the order a standard binary heap gives them.

    Keeps its working memory from one search to the next; one object per thread. */
class GridRouteSearch
{
public:
    static constexpr int defaultPopLimit = 25000;

    GridRouteSearch() = default;

    /** Searches from leadOut's cell to leadIn's cell. Not found when either cell is impassable,
        the open heap runs dry, or popLimit entries were popped without reaching the goal. */
    GridRouteResult find (const RoutingCostMap& costs, juce::Point<float> leadOut,
                          juce::Point<float> leadIn, int popLimit = defaultPopLimit);

private:
    struct Node
    {
        RoutingCell cell;
        float g = 0.0f;
        float h = 0.0f;
        int parent = -1;
        bool closed = false;
    };

    struct OpenEntry
    {
        float f = 0.0f;
        int node = -1;
    };

    void startSearch (const RoutingCostMap& costs, RoutingCell from, RoutingCell to);
    int& nodeSlot (RoutingCell cell);
    void push (float f, int node);
    int pop();

    std::vector<Node> nodes;
    std::vector<OpenEntry> open;

    // Node index per cell: a dense window around the overlay (valid where the stamp matches this
    // search's), and a hash map for cells that the search reaches beyond it.
    std::vector<std::uint32_t> slotStamps;
    std::vector<int> slotNodes;
    std::uint32_t stamp = 0;
    int windowColumn = 0, windowRow = 0, windowColumns = 0, windowRows = 0;
    std::unordered_map<std::uint64_t, int> farNodes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridRouteSearch)
};

/** Drops interior points that repeat their predecessor or successor, or lie on a straight line
    with them (cosine of the turn at least 0.999); the ends always stay. */
std::vector<juce::Point<float>> simplifyRoutePoints (const std::vector<juce::Point<float>>& points);
} // namespace zyo
