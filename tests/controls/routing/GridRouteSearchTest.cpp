/*
 * Checks the cell search that finds a line's way over a cost map, and the step that thins its
 * cells down to corner points. Most tests draw a small grid as a CellSketch, turn it into a
 * RoutingCostMap and pass the centres of the S and G cells to find. The result carries the cells,
 * the simplified points and the number of heap pops, and the pops tell apart a refused search, a
 * dry heap and a reached limit. The sketch cases share one set of general checks; separate tests
 * pin the order of ties, the limit and unusual input.
 */
#include <gtest/gtest.h>

#include "controls/routing/GridRouteSearch.h"
#include "RoutingTestSupport.h"

#include <cmath>
#include <cstdlib>

namespace zyo
{
namespace
{
using test::CellSketch;

struct SketchCase
{
    const char* name;
    std::vector<std::string> rows;
    bool mayEnterAvoided;                          // false: a detour is cheaper than any avoided cell
    std::vector<juce::Point<float>> expectedPoints; // empty: only the general properties are checked
};

std::vector<SketchCase> sketchCases()
{
    // Expected points are cell centres, column * 5 + 2.5 and row * 5 + 2.5, so a goal in column 8
    // of row 0 gives (42.5, 2.5). In the long band case the start is ringed by avoided cells and
    // any route must enter one; going straight down crosses just the one in row 2, then plain
    // rows.
    return {
        { "StraightRow", { "S.......G" }, false, { { 2.5f, 2.5f }, { 42.5f, 2.5f } } },
        { "StraightDiagonal", { "S...", "....", "....", "...G" }, false, { { 2.5f, 2.5f }, { 17.5f, 17.5f } } },
        { "StraightColumn", { "S", ".", ".", "G" }, false, { { 2.5f, 2.5f }, { 2.5f, 17.5f } } },
        { "AroundNoGoBlock", { "........", "S..##..G", "...##...", "........" }, false, {} },
        { "ThroughGapInNoGoWall", { "...#....", "S..#....", "...#...G", "........", "...#....", "...#...." }, false, {} },
        { "AroundAvoidedBlock", { ".........", "S..~~~..G", "...~~~...", "........." }, false, {} },
        { "AcrossAvoidedBandWhenDetourIsLong",
          { "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
            "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~S~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
            "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
            "..............................................................",
            "...............................G.............................." },
          true, { { 157.5f, 7.5f }, { 157.5f, 22.5f } } },
        { "NoGoMazeWithOneWay",
          { "S.#......",
            "..#.####.",
            "..#.#..#.",
            "....#G.#.",
            "#####..#.",
            "......##.",
            "........." },
          false, {} },
    };
}

class GridRouteSketches : public ::testing::TestWithParam<SketchCase>
{
};

TEST_P (GridRouteSketches, FindsASimplifiedPathThatKeepsOffNoGoCells)
{
    const auto& param = GetParam();
    const CellSketch sketch (param.rows);
    const auto costs = sketch.costMap();

    GridRouteSearch search;
    const auto result = search.find (costs, cellCentre (sketch.start), cellCentre (sketch.goal));
    ASSERT_TRUE (result.found);
    ASSERT_FALSE (result.cells.empty());
    EXPECT_EQ (result.cells.front(), sketch.start);
    EXPECT_EQ (result.cells.back(), sketch.goal);

    for (size_t i = 0; i < result.cells.size(); ++i)
    {
        const auto cell = result.cells[i];
        // Cells beyond the sketch read as '.', so a route may leave the overlay without failing
        // here.
        EXPECT_NE (sketch.at (cell), '#') << "enters a no-go cell at " << cell.column << "," << cell.row;
        if (! param.mayEnterAvoided)
        {
            EXPECT_NE (sketch.at (cell), '~') << "enters an avoided cell at " << cell.column << "," << cell.row;
        }
        if (i > 0)
        {
            // Steps may go straight or diagonally by one cell. A sum of zero would mean that the
            // same cell is listed twice in a row.
            const auto dc = std::abs (cell.column - result.cells[i - 1].column);
            const auto dr = std::abs (cell.row - result.cells[i - 1].row);
            EXPECT_TRUE (dc <= 1 && dr <= 1 && dc + dr > 0) << "not a neighbour step at " << i;
        }
    }

    // The simplified polyline keeps the ends, has no straight-through or repeated interior
    // points, and no segment of it passes through a no-go cell.
    const auto& points = result.points;
    ASSERT_GE (points.size(), 2u);
    EXPECT_EQ (points.front(), cellCentre (sketch.start));
    EXPECT_EQ (points.back(), cellCentre (sketch.goal));
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const auto a = points[i] - points[i - 1];
        const auto b = points[i + 1] - points[i];
        // Straight on gives a cosine of 1, a 45 degree turn about 0.707 and a right angle 0. A
        // repeated point makes one step zero long; 0 / 0 is then NaN, which fails the comparison
        // as well.
        const auto cosine = (a.x * b.x + a.y * b.y) / (a.getDistanceFromOrigin() * b.getDistanceFromOrigin());
        EXPECT_LT (cosine, 0.999f) << "collinear point kept at " << i;
    }
    for (size_t i = 1; i < points.size(); ++i)
        for (int r = 0; r < (int) sketch.rows.size(); ++r)
            for (int c = 0; c < (int) sketch.rows[(size_t) r].size(); ++c)
            {
                if (sketch.at ({ c, r }) == '#')
                {
                    // Tests the full 5 px cell, although the sketch's area fills just the inner 3
                    // px. Touching an edge or corner does not count as entering, which diagonal
                    // steps past a blocked cell depend on.
                    EXPECT_FALSE (test::segmentEntersArea (points[i - 1], points[i], { (float) c * 5.0f, (float) r * 5.0f, 5.0f, 5.0f }))
                        << "segment " << i << " crosses no-go cell " << c << "," << r;
                }
            }

    if (! param.expectedPoints.empty())
    {
        EXPECT_EQ (points, param.expectedPoints);
    }
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (Sketches, GridRouteSketches, ::testing::ValuesIn (sketchCases()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (GridRouteSearch, EqualCostDetoursResolveInBinaryHeapOrder)
{
    // Over and under the block cost the same (two diagonals and a right-angle turn). Both
    // upper and lower middle cells enter the heap with equal f; the standard heap hands out the
    // upper one first, so the goal's parent is the upper cell.
    const CellSketch sketch ({ "...", "S#G", "..." });
    GridRouteSearch search;
    const auto result = search.find (sketch.costMap(), cellCentre (sketch.start), cellCentre (sketch.goal));
    ASSERT_TRUE (result.found);
    // Entries are column, row. The step from (0, 1) to (1, 0) passes the corner of the blocked
    // cell (1, 1), so the search must allow diagonals beside no-go cells.
    const std::vector<RoutingCell> expected { { 0, 1 }, { 1, 0 }, { 2, 1 } };
    EXPECT_EQ (result.cells, expected);
}

TEST (GridRouteSearch, EqualCostDetoursFollowTheHeapNotArrivalOrder)
{
    // Above the avoided cell (outside the overlay) and below it cost the same. Several entries tie
    // on f on the way; the binary heap hands out the lower detour's cells first, where a
    // first-in-first-out or last-in-first-out order on ties would go over the top.
    const CellSketch sketch ({ "S~.G..", "......", "......" });
    GridRouteSearch search;
    const auto result = search.find (sketch.costMap(), cellCentre (sketch.start), cellCentre (sketch.goal));
    ASSERT_TRUE (result.found);
    // The equally cheap mirror route would be (1, -1), (2, -1). Changing the heap or the order in
    // which neighbours are pushed can flip the result and so alter the lines on screen.
    const std::vector<RoutingCell> expected { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 } };
    EXPECT_EQ (result.cells, expected);
}

TEST (GridRouteSearch, ImpassableStartOrGoalIsNotSearched)
{
    const CellSketch sketch ({ "..#..", ".....", "..#.." });
    const auto costs = sketch.costMap();
    GridRouteSearch search;

    const auto fromBlocked = search.find (costs, cellCentre ({ 2, 0 }), cellCentre ({ 4, 1 }));
    EXPECT_FALSE (fromBlocked.found);
    // No pops means that the request was turned down before the search began, unlike a walled-in
    // start, which costs one pop.
    EXPECT_EQ (fromBlocked.pops, 0);
    EXPECT_TRUE (fromBlocked.points.empty());

    const auto toBlocked = search.find (costs, cellCentre ({ 0, 1 }), cellCentre ({ 2, 2 }));
    EXPECT_FALSE (toBlocked.found);
    EXPECT_EQ (toBlocked.pops, 0);
}

TEST (GridRouteSearch, StopsAfterTheExpansionLimitWhenTheGoalIsWalledIn)
{
    // The goal is enclosed; the plane beyond the overlay is open, so only the limit ends it.
    const CellSketch sketch ({ "S......", "..###..", "..#G#..", "..###.." });
    GridRouteSearch search;
    const auto result = search.find (sketch.costMap(), cellCentre (sketch.start), cellCentre (sketch.goal));
    EXPECT_FALSE (result.found);
    EXPECT_EQ (result.pops, GridRouteSearch::defaultPopLimit);
    // Pins the number itself, since the check above would follow any change of the constant.
    EXPECT_EQ (GridRouteSearch::defaultPopLimit, 25000);
    EXPECT_TRUE (result.cells.empty());
}

TEST (GridRouteSearch, StopsWhenTheOpenHeapRunsDry)
{
    const CellSketch sketch ({ "###....", "#S#....", "###...G" });
    GridRouteSearch search;
    const auto result = search.find (sketch.costMap(), cellCentre (sketch.start), cellCentre (sketch.goal));
    EXPECT_FALSE (result.found);
    // The one pop is the start cell. All eight neighbours are no-go, so nothing is pushed and the
    // heap is empty long before the limit.
    EXPECT_EQ (result.pops, 1);
}

TEST (GridRouteSearch, LimitCountsPopsIncludingTheGoal)
{
    const CellSketch sketch ({ "S...#....", "....#....", "....#...G", "........." });
    const auto costs = sketch.costMap();
    GridRouteSearch search;

    const auto unlimited = search.find (costs, cellCentre (sketch.start), cellCentre (sketch.goal));
    ASSERT_TRUE (unlimited.found);
    // Makes sure that the route takes real searching and that one pop less is still a usable
    // limit.
    ASSERT_GT (unlimited.pops, 5);

    // The pop that takes out the goal counts too, so a limit equal to the full count is just
    // enough. Using the same search object again also shows that the earlier run leaves nothing
    // behind that changes the route.
    const auto atLimit = search.find (costs, cellCentre (sketch.start), cellCentre (sketch.goal), unlimited.pops);
    EXPECT_TRUE (atLimit.found);
    EXPECT_EQ (atLimit.cells, unlimited.cells);

    const auto belowLimit = search.find (costs, cellCentre (sketch.start), cellCentre (sketch.goal), unlimited.pops - 1);
    EXPECT_FALSE (belowLimit.found);
    EXPECT_EQ (belowLimit.pops, unlimited.pops - 1);
}

TEST (GridRouteSearch, RunsBeyondTheOverlayWhereCellsArePlain)
{
    // A no-go wall across the whole overlay: the only way round is outside it.
    const CellSketch sketch ({ "S.#..", "..#..", "..#.G" });
    GridRouteSearch search;
    const auto result = search.find (sketch.costMap(), cellCentre (sketch.start), cellCentre (sketch.goal));
    ASSERT_TRUE (result.found);
    bool leftTheOverlay = false;
    for (const auto& cell : result.cells)
    {
        EXPECT_NE (sketch.at (cell), '#');
        // The sketch has rows 0 to 2, and its wall fills column 2 in all of them, so the crossing
        // must happen above row 0 or below row 2.
        leftTheOverlay = leftTheOverlay || cell.row < 0 || cell.row >= 3;
    }
    EXPECT_TRUE (leftTheOverlay);
}

TEST (GridRouteSearch, StartAndGoalInOneCellGiveThatCellsCentre)
{
    // A map that was not rebuilt has no areas, and the search still works on it.
    RoutingCostMap costs;
    GridRouteSearch search;
    const auto result = search.find (costs, { 11.0f, 12.0f }, { 13.5f, 14.0f });
    ASSERT_TRUE (result.found);
    // Both points lie in cell (2, 2), so the first pop is already the goal and the path is one
    // centre instead of two ends.
    EXPECT_EQ (result.pops, 1);
    EXPECT_EQ (result.points, (std::vector<juce::Point<float>> { { 12.5f, 12.5f } }));
}

TEST (GridRouteSearch, PointsTooFarOutAreNotSearched)
{
    RoutingCostMap costs;
    GridRouteSearch search;
    // Neither NaN nor 1.0e30 can be converted to an integer cell index with a defined result, so
    // find has to report failure for such points.
    EXPECT_FALSE (search.find (costs, { std::nanf (""), 0.0f }, { 10.0f, 10.0f }).found);
    EXPECT_FALSE (search.find (costs, { 0.0f, 0.0f }, { 1.0e30f, 10.0f }).found);
}

TEST (SimplifyRoutePoints, KeepsCornersAndDropsStraightOrRepeatedPoints)
{
    using Points = std::vector<juce::Point<float>>;
    struct Case
    {
        Points in, out;
    };
    // The first and last points stay even when they are equal, as in the (1, 1) pair. In the
    // repeated case both copies of (5, 0) have a zero-length step on one side; the corner goes
    // with them and the line runs directly from (0, 0) to (5, 5).
    const Case cases[] = {
        { {}, {} },
        { { { 1, 1 }, { 1, 1 } }, { { 1, 1 }, { 1, 1 } } },
        { { { 0, 0 }, { 5, 0 }, { 10, 0 }, { 15, 0 } }, { { 0, 0 }, { 15, 0 } } },
        { { { 0, 0 }, { 5, 5 }, { 10, 10 }, { 10, 15 } }, { { 0, 0 }, { 10, 10 }, { 10, 15 } } },
        // A zigzag of alternating axis moves keeps every corner.
        { { { 0, 0 }, { 5, 0 }, { 5, 5 }, { 10, 5 }, { 10, 10 } }, { { 0, 0 }, { 5, 0 }, { 5, 5 }, { 10, 5 }, { 10, 10 } } },
        // Both copies of a repeated point go.
        { { { 0, 0 }, { 5, 0 }, { 5, 0 }, { 5, 5 } }, { { 0, 0 }, { 5, 5 } } },
        // Turning back is a corner.
        { { { 0, 0 }, { 5, 0 }, { 0, 0 } }, { { 0, 0 }, { 5, 0 }, { 0, 0 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (simplifyRoutePoints (c.in), c.out);
}
} // namespace
} // namespace zyo
