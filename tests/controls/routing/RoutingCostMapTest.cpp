/*
 * Checks how a RoutingCostMap turns pixel areas into costs per 5 px cell. rebuild takes the
 * overlay size, the avoidance areas and the no-go areas, and costAt then answers plain, avoided or
 * blocked. The route search depends on two rules tested here: no-go beats avoidance, and cells
 * outside the overlay are plain, which leaves a way round a wall that spans it.
 */
#include <gtest/gtest.h>

#include "controls/routing/RoutingCostMap.h"

#include <limits>

namespace zyo
{
namespace
{
using Areas = std::vector<juce::Rectangle<float>>;

TEST (RoutingCostMap, GridCoversTheOverlayInWholeCells)
{
    RoutingCostMap map;
    map.rebuild (20, 10, {}, {});
    EXPECT_EQ (map.getNumColumns(), 4);
    EXPECT_EQ (map.getNumRows(), 2);
    // A partly covered last cell counts as a whole one: 961 / 5 = 192.2 gives 193 rows, while 1670
    // / 5 is exactly 334 columns.
    map.rebuild (1670, 961, {}, {});
    EXPECT_EQ (map.getNumColumns(), 334);
    EXPECT_EQ (map.getNumRows(), 193);
}

TEST (RoutingCostMap, AreasMarkEveryCellTheyOverlap)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> area;
        std::vector<RoutingCell> touched, untouched;
    };
    // JustOver runs from 4.9 to 10.1 and so reaches columns 0, 1 and 2. Areas with no width, a
    // negative height or a NaN edge mark nothing, and an infinite width is cut off at the last
    // column, 7.
    const Case cases[] = {
        // Edges that lie on cell edges do not reach into the next cell.
        { "ExactCell", { 5.0f, 5.0f, 5.0f, 5.0f }, { { 1, 1 } }, { { 0, 1 }, { 2, 1 }, { 1, 0 }, { 1, 2 }, { 2, 2 } } },
        { "JustOver", { 4.9f, 5.0f, 5.2f, 5.0f }, { { 0, 1 }, { 1, 1 }, { 2, 1 } }, { { 3, 1 }, { 1, 2 } } },
        { "Sliver", { 12.0f, 0.0f, 0.5f, 20.0f }, { { 2, 0 }, { 2, 3 } }, { { 1, 0 }, { 3, 0 } } },
        { "ZeroWidth", { 10.0f, 10.0f, 0.0f, 5.0f }, {}, { { 1, 2 }, { 2, 2 } } },
        { "NegativeHeight", { 10.0f, 10.0f, 5.0f, -5.0f }, {}, { { 2, 1 }, { 2, 2 } } },
        { "NotANumber", { std::numeric_limits<float>::quiet_NaN(), 0.0f, 10.0f, 10.0f }, {}, { { 0, 0 } } },
        { "Unbounded", { 7.0f, 7.0f, std::numeric_limits<float>::infinity(), 1.0f }, { { 1, 1 }, { 7, 1 } }, { { 0, 1 }, { 1, 2 } } },
    };
    for (const auto& c : cases)
    {
        RoutingCostMap map;
        map.rebuild (40, 20, { c.area }, {});
        for (const auto& cell : c.touched)
            EXPECT_EQ (map.costAt (cell), RoutingCostMap::avoidedCost) << c.name << " " << cell.column << "," << cell.row;
        for (const auto& cell : c.untouched)
            EXPECT_EQ (map.costAt (cell), RoutingCostMap::plainCost) << c.name << " " << cell.column << "," << cell.row;
    }
}

TEST (RoutingCostMap, NoGoWinsOverAvoidanceWhateverTheOrder)
{
    RoutingCostMap map;
    const Areas avoid { { 0.0f, 0.0f, 15.0f, 5.0f } };
    const Areas noGo { { 5.0f, 0.0f, 5.0f, 10.0f } };
    // Avoidance covers columns 0 to 2 of row 0 and no-go covers column 1 of both rows, so cell (1,
    // 0) lies in both and must be blocked.
    map.rebuild (20, 10, avoid, noGo);
    EXPECT_EQ (map.costAt ({ 0, 0 }), RoutingCostMap::avoidedCost);
    EXPECT_EQ (map.costAt ({ 1, 0 }), RoutingCostMap::blockedCost);
    EXPECT_EQ (map.costAt ({ 1, 1 }), RoutingCostMap::blockedCost);
    EXPECT_EQ (map.costAt ({ 2, 0 }), RoutingCostMap::avoidedCost);
    EXPECT_EQ (map.costAt ({ 3, 0 }), RoutingCostMap::plainCost);
}

TEST (RoutingCostMap, CellsOutsideTheOverlayArePlainEvenUnderAnArea)
{
    RoutingCostMap map;
    // The area reaches from -50 to 150 on both axes, far past the 4 x 2 grid, yet it must not
    // block cells outside that grid.
    map.rebuild (20, 10, {}, { { -50.0f, -50.0f, 200.0f, 200.0f } });
    EXPECT_EQ (map.costAt ({ 0, 0 }), RoutingCostMap::blockedCost);
    EXPECT_EQ (map.costAt ({ 3, 1 }), RoutingCostMap::blockedCost);
    EXPECT_EQ (map.costAt ({ -1, 0 }), RoutingCostMap::plainCost);
    EXPECT_EQ (map.costAt ({ 4, 0 }), RoutingCostMap::plainCost);
    EXPECT_EQ (map.costAt ({ 0, 2 }), RoutingCostMap::plainCost);
}

TEST (RoutingCostMap, AnOverlayWithoutCellsCostsOneEverywhere)
{
    RoutingCostMap map;
    // Blocks the whole grid first, so that the rebuild without width has old costs to clear; any
    // left over would show up as a blocked cell (0, 0).
    map.rebuild (20, 10, {}, { { 0.0f, 0.0f, 20.0f, 10.0f } });
    map.rebuild (0, 10, {}, { { 0.0f, 0.0f, 20.0f, 10.0f } });
    EXPECT_EQ (map.getNumColumns(), 0);
    EXPECT_EQ (map.costAt ({ 0, 0 }), RoutingCostMap::plainCost);
    map.rebuild (20, -3, { { 0.0f, 0.0f, 20.0f, 10.0f } }, {});
    EXPECT_EQ (map.costAt ({ 1, 1 }), RoutingCostMap::plainCost);
}
} // namespace
} // namespace zyo
