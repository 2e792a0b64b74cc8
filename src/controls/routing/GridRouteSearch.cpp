/*
 * Finds a route cell by cell with a best-first search and reduces it to its corner points.
 * startSearch prepares the lookup window, then find keeps popping the entry with the smallest f
 * and tries its eight neighbours. Nodes live in one vector and refer to each other by index;
 * nodeSlot maps a cell to its index, or -1 if it has no node yet. A closed node is not reopened,
 * so the first pop of the goal settles the route, which is read back through the parent links.
 */
#include "controls/routing/GridRouteSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zyo
{
namespace
{
struct Step
{
    int dc, dr;
    float length;
};

// Search order of the neighbours matters for ties: keep it.
constexpr Step neighbourSteps[] = {
    { -1, -1, 1.414f }, { 0, -1, 1.0f }, { 1, -1, 1.414f },
    { -1,  0, 1.0f },                    { 1,  0, 1.0f },
    { -1,  1, 1.414f }, { 0,  1, 1.0f }, { 1,  1, 1.414f },
};

// Starting g of a new node, far above real path costs, so that the first comparison in find sets
// its parent and queues it.
constexpr float unreachedCost = 1.0e20f;
constexpr int windowMargin = 64;                   // cells searched beyond the overlay without hashing
// 4,194,304 cells, such as 2048 x 2048; the two slot arrays then take 8 bytes per cell, 32 MiB
// together.
constexpr long long maxWindowCells = 1 << 22;

int sign (int v) noexcept
{
    return (v > 0) - (v < 0);
}

// The dot product of the two steps gives the angle: (1, 0) then (0, 1) is 0, a right angle; (1, 1)
// then (1, 0) is 1, a 45 degree turn. Equal steps must return first, because (1, 0) twice also
// gives 1. Full reversals do not arise in find, as the parent cell is already closed.
float turnPenalty (int fromDc, int fromDr, int dc, int dr) noexcept
{
    if (fromDc == dc && fromDr == dr)
        return 0.0f;

    switch (fromDc * dc + fromDr * dr)
    {
        case 0:  return 3.0f;
        case 1:
        case -1: return 1.0f;
        default: return 0.0f;
    }
}

float manhattan (RoutingCell a, RoutingCell b) noexcept
{
    return (float) (std::abs (a.column - b.column) + std::abs (a.row - b.row));
}

// The open heap keeps the smallest f on top, as a priority queue with a greater-than comparison.
struct LaterF
{
    // A template because OpenEntry is private to GridRouteSearch and cannot be named here.
    template <typename Entry>
    bool operator() (const Entry& a, const Entry& b) const noexcept { return a.f > b.f; }
};
} // namespace

void GridRouteSearch::startSearch (const RoutingCostMap& costs, RoutingCell from, RoutingCell to)
{
    nodes.clear();
    open.clear();
    farNodes.clear();

    // With 100 columns and both ends inside the overlay the window runs from -64 up to 164, which
    // is 228 columns.
    auto left = std::min ({ 0, from.column, to.column }) - windowMargin;
    auto top = std::min ({ 0, from.row, to.row }) - windowMargin;
    auto right = std::max ({ costs.getNumColumns(), from.column + 1, to.column + 1 }) + windowMargin;
    auto bottom = std::max ({ costs.getNumRows(), from.row + 1, to.row + 1 }) + windowMargin;

    if ((long long) (right - left) * (long long) (bottom - top) > maxWindowCells)
    {
        // Ends far outside the overlay: keep the window to the overlay, hash the rest.
        left = -windowMargin;
        top = -windowMargin;
        right = costs.getNumColumns() + windowMargin;
        bottom = costs.getNumRows() + windowMargin;
    }

    windowColumn = left;
    windowRow = top;
    windowColumns = right - left;
    windowRows = bottom - top;

    const auto needed = (size_t) windowColumns * (size_t) windowRows;
    // The arrays only grow. Surplus slots do no harm, since indices are computed from the current
    // window size.
    if (slotStamps.size() < needed)
    {
        slotStamps.resize (needed, 0);
        slotNodes.resize (needed, -1);
    }

    // A new stamp invalidates all slots at once without writing to them. When it wraps to 0, old
    // stamps could match again, so they are wiped; 0 stays reserved for slots not yet used.
    if (++stamp == 0)
    {
        std::fill (slotStamps.begin(), slotStamps.end(), 0u);
        stamp = 1;
    }
}

int& GridRouteSearch::nodeSlot (RoutingCell cell)
{
    const auto c = cell.column - windowColumn;
    const auto r = cell.row - windowRow;
    // A negative offset becomes a huge unsigned value, so one comparison per axis checks both
    // bounds.
    if ((unsigned) c < (unsigned) windowColumns && (unsigned) r < (unsigned) windowRows)
    {
        const auto i = (size_t) r * (size_t) windowColumns + (size_t) c;
        if (slotStamps[i] != stamp)
        {
            slotStamps[i] = stamp;
            slotNodes[i] = -1;
        }
        return slotNodes[i];
    }

    // Column in the high half, row in the low half. The 32-bit casts stop a negative row from
    // spreading its sign bits over the column.
    const auto key = ((std::uint64_t) (std::uint32_t) cell.column << 32) | (std::uint32_t) cell.row;
    return farNodes.try_emplace (key, -1).first->second;
}

void GridRouteSearch::push (float f, int node)
{
    open.push_back ({ f, node });
    std::push_heap (open.begin(), open.end(), LaterF {});
}

int GridRouteSearch::pop()
{
    std::pop_heap (open.begin(), open.end(), LaterF {});
    const auto node = open.back().node;
    open.pop_back();
    return node;
}

GridRouteResult GridRouteSearch::find (const RoutingCostMap& costs, juce::Point<float> leadOut,
                                       juce::Point<float> leadIn, int popLimit)
{
    GridRouteResult result;
    if (! isRoutablePoint (leadOut) || ! isRoutablePoint (leadIn))
        return result;

    const auto start = cellContaining (leadOut);
    const auto goal = cellContaining (leadIn);
    // The loop tests only cells it steps into, so a blocked start would go unnoticed there, and a
    // blocked goal would waste the whole search.
    if (costs.costAt (start) >= RoutingCostMap::blockedCost || costs.costAt (goal) >= RoutingCostMap::blockedCost)
        return result;

    startSearch (costs, start, goal);

    nodeSlot (start) = 0;
    nodes.push_back ({ start, 0.0f, manhattan (start, goal), -1, false });
    push (nodes[0].h, 0);

    int goalNode = -1;
    // Cells outside the overlay have the plain cost, so the grid has no edge; popLimit is what
    // ends the search when the goal is walled in.
    while (! open.empty() && result.pops < popLimit)
    {
        const auto current = pop();
        ++result.pops;

        // A cheaper way to an open cell pushes a second entry instead of changing the first. The
        // outdated one surfaces later and is skipped here, though it still counts towards
        // popLimit.
        if (nodes[(size_t) current].closed)
            continue;
        nodes[(size_t) current].closed = true;

        const auto cell = nodes[(size_t) current].cell;
        if (cell == goal)
        {
            goalNode = current;
            break;
        }

        const auto g = nodes[(size_t) current].g;
        const auto parent = nodes[(size_t) current].parent;
        int fromDc = 0, fromDr = 0;
        if (parent >= 0)
        {
            fromDc = sign (cell.column - nodes[(size_t) parent].cell.column);
            fromDr = sign (cell.row - nodes[(size_t) parent].cell.row);
        }

        for (const auto& step : neighbourSteps)
        {
            const RoutingCell next { cell.column + step.dc, cell.row + step.dr };
            // This refers into slotNodes or farNodes, not into nodes, so it stays valid across the
            // push_back below.
            auto& slot = nodeSlot (next);
            if (slot >= 0 && nodes[(size_t) slot].closed)
                continue;

            const auto cellCost = costs.costAt (next);
            if (cellCost >= RoutingCostMap::blockedCost)
                continue;

            const auto penalty = parent >= 0 ? turnPenalty (fromDc, fromDr, step.dc, step.dr) : 0.0f;
            // With a cell cost of 1, a diagonal step after a horizontal one adds 1.414 + 1 =
            // 2.414.
            const auto t = g + cellCost * step.length + penalty;

            if (slot < 0)
            {
                slot = (int) nodes.size();
                nodes.push_back ({ next, unreachedCost, manhattan (next, goal), -1, false });
            }

            // Taken only after the push_back, which may move the nodes in memory.
            auto& node = nodes[(size_t) slot];
            if (t < node.g)
            {
                node.g = t;
                node.parent = current;
                push (t + node.h, slot);
            }
        }
    }

    if (goalNode < 0)
        return result;

    for (auto n = goalNode; n >= 0; n = nodes[(size_t) n].parent)
        result.cells.push_back (nodes[(size_t) n].cell);
    std::reverse (result.cells.begin(), result.cells.end());

    std::vector<juce::Point<float>> centres;
    centres.reserve (result.cells.size());
    for (const auto& c : result.cells)
        centres.push_back (cellCentre (c));

    result.points = simplifyRoutePoints (centres);
    result.found = true;
    return result;
}

std::vector<juce::Point<float>> simplifyRoutePoints (const std::vector<juce::Point<float>>& points)
{
    if (points.size() <= 2)
        return points;

    constexpr float repeatTolerance = 0.001f;
    constexpr float collinearCosine = 0.999f;

    std::vector<juce::Point<float>> kept;
    kept.push_back (points.front());

    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const auto a = points[i] - points[i - 1];
        const auto b = points[i + 1] - points[i];
        const auto lengthA = a.getDistanceFromOrigin();
        const auto lengthB = b.getDistanceFromOrigin();
        // Also keeps the division below from dividing by zero.
        if (lengthA <= repeatTolerance || lengthB <= repeatTolerance)
            continue;
        // For (0, 0), (1, 0), (2, 0), (3, 1) the second point has cosine 1 and goes, while the
        // third has about 0.707 and stays.
        if ((a.x * b.x + a.y * b.y) / (lengthA * lengthB) >= collinearCosine)
            continue;
        kept.push_back (points[i]);
    }

    kept.push_back (points.back());
    return kept;
}
} // namespace zyo
