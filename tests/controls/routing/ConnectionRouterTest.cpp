/*
 * Checks how lines between controls get their paths: first routeConnectionPath alone for one pair
 * of ends, then ConnectionRouter with a RoutePathCache over several rebuilds. A rebuild follows a
 * fixed order: storeFrom keeps the shown paths, the route list is replaced, and routeRebuiltSet
 * fills in paths, from the cache where the key matches and by a new search otherwise. The areas
 * come through a callback, so a test can tell from a flag whether a search was needed.
 */
#include <gtest/gtest.h>

#include "controls/routing/ConnectionRouter.h"
#include "RoutingTestSupport.h"

namespace zyo
{
namespace
{
using Points = std::vector<juce::Point<float>>;

ConnectionRoute makeRoute (const juce::String& source, const juce::String& target, ConnectionEnds ends, float amount)
{
    ConnectionRoute route;
    // Ends and amount stay out of the key, so a route still matches its stored path after either
    // of them has changed.
    route.cacheKey = { source, target };
    route.sourceId = source;
    route.targetId = target;
    route.start = ends.start;
    route.leadOut = ends.leadOut;
    route.leadIn = ends.leadIn;
    route.end = ends.end;
    route.amount = amount;
    return route;
}

// A line from a button's top edge at the bottom of a 200 x 100 overlay up to a knob at the top,
// with a no-go block in between.
const ConnectionEnds upwards { { 22.5f, 90.0f }, { 22.5f, 77.5f }, { 152.5f, 27.5f }, { 152.5f, 20.0f } };
// Covers columns 12 to 17 and rows 6 to 13 of the 5 px grid. The open route would climb diagonally
// through column 12, row 7, so the block forces a different path.
const RoutingAreas blockInBetween { {}, { { 60.0f, 30.0f, 30.0f, 40.0f } } };

TEST (ConnectionRouter, ARoutedLineRunsFromStartThroughTheLeadPointsToTheEnd)
{
    const auto path = routeConnectionPath (200, 100, blockInBetween, upwards);
    const auto vertices = test::pathVertices (path);
    // The fallback line has four vertices, so five or more mean that a searched path was used.
    ASSERT_GE (vertices.size(), 5u);
    EXPECT_EQ (vertices[0], upwards.start);
    EXPECT_EQ (vertices[1], upwards.leadOut);
    EXPECT_EQ (vertices[vertices.size() - 2], upwards.leadIn);
    EXPECT_EQ (vertices.back(), upwards.end);

    for (size_t i = 2; i + 1 < vertices.size(); ++i)
        EXPECT_FALSE (test::segmentEntersArea (vertices[i - 1], vertices[i], blockInBetween.noGo.front())) << i;
}

TEST (ConnectionRouter, AnImpassableEndGivesTheFallbackLine)
{
    for (const auto& noGo : { juce::Rectangle<float> { 140.0f, 20.0f, 20.0f, 10.0f },    // over the lead-in
                              juce::Rectangle<float> { 20.0f, 75.0f, 5.0f, 5.0f } })     // over the lead-out
    {
        // One lead point lies in a no-go cell, so there is nothing to search and the four given
        // points are joined directly.
        const auto path = routeConnectionPath (200, 100, { {}, { noGo } }, upwards);
        EXPECT_EQ (test::pathVertices (path), (Points { upwards.start, upwards.leadOut, upwards.leadIn, upwards.end }));
    }
}

TEST (ConnectionRouter, OneCellBetweenTheLeadPointsGivesItsCentre)
{
    // x 11 and 13 both lie in column 2 (10 to 15) and y 17.5 in row 3, so the search yields the
    // single centre (12.5, 17.5).
    const ConnectionEnds close { { 11.0f, 30.0f }, { 11.0f, 17.5f }, { 13.0f, 17.5f }, { 13.0f, 30.0f } };
    const auto path = routeConnectionPath (100, 100, {}, close);
    EXPECT_EQ (test::pathVertices (path),
               (Points { close.start, close.leadOut, { 12.5f, 17.5f }, close.leadIn, close.end }));
}

TEST (ConnectionRouter, AShownLineKeepsItsPathWhenOnlyItsAmountChanges)
{
    ConnectionRouter router;
    RoutePathCache cache;
    std::vector<ConnectionRoute> routes { makeRoute ("MLFO1@0#0", "ZYOSC_FREQ", upwards, 0.2f) };
    router.routeRebuiltSet (cache, routes, 200, 100, [] { return blockInBetween; });
    const auto firstPath = routes.front().path;
    ASSERT_FALSE (firstPath.isEmpty());

    // Next rebuild: a new amount and different anchors; the areas are not even asked for.
    cache.storeFrom (routes);
    auto moved = upwards;
    moved.start.x += 40.0f;
    moved.leadOut.x += 40.0f;
    routes = { makeRoute ("MLFO1@0#0", "ZYOSC_FREQ", moved, -0.9f) };
    bool askedForAreas = false;
    router.routeRebuiltSet (cache, routes, 200, 100, [&] { askedForAreas = true; return RoutingAreas {}; });
    EXPECT_FALSE (askedForAreas);
    EXPECT_TRUE (routes.front().path == firstPath);
    EXPECT_TRUE (cache.isEmpty());
}

TEST (ConnectionRouter, ALineThatLeftTheSetIsSearchedAgainWhenItComesBack)
{
    ConnectionRouter router;
    RoutePathCache cache;
    const auto blocked = [] { return blockInBetween; };
    std::vector<ConnectionRoute> routes { makeRoute ("A", "X", upwards, 0.5f), makeRoute ("B", "X", upwards, 0.5f) };
    router.routeRebuiltSet (cache, routes, 200, 100, blocked);
    const auto pathOfA = routes.front().path;

    cache.storeFrom (routes);
    routes = { makeRoute ("B", "X", upwards, 0.5f) };
    // A is not in this set, so its stored path is dropped here; if it stayed cached, the third
    // rebuild would bring back the old path.
    router.routeRebuiltSet (cache, routes, 200, 100, blocked);

    // Back again, over an overlay without the block: A's new path is searched on the new map.
    cache.storeFrom (routes);
    routes = { makeRoute ("B", "X", upwards, 0.5f), makeRoute ("A", "X", upwards, 0.5f) };
    bool askedForAreas = false;
    router.routeRebuiltSet (cache, routes, 200, 100, [&] { askedForAreas = true; return RoutingAreas {}; });
    EXPECT_TRUE (askedForAreas);
    EXPECT_TRUE (routes[0].path == pathOfA);   // B kept its path, searched with the block
    EXPECT_FALSE (routes[1].path == pathOfA);
    // The search contributes the centres of its first and last cells, which here equal the lead
    // points, hence the doubled vertices. Between them ten diagonal steps lead from (22.5, 77.5)
    // to (72.5, 27.5), and the rest runs level.
    EXPECT_EQ (test::pathVertices (routes[1].path),
               (Points { upwards.start, upwards.leadOut, { 22.5f, 77.5f }, { 72.5f, 27.5f }, { 152.5f, 27.5f },
                         upwards.leadIn, upwards.end }));
}

TEST (ConnectionRouter, EqualKeysInOneSetEachGetAPath)
{
    ConnectionRouter router;
    RoutePathCache cache;
    std::vector<ConnectionRoute> routes { makeRoute ("A", "X", upwards, 0.5f) };
    router.routeRebuiltSet (cache, routes, 200, 100, [] { return RoutingAreas {}; });

    cache.storeFrom (routes);
    routes = { makeRoute ("A", "X", upwards, 0.5f), makeRoute ("A", "X", upwards, 0.5f) };
    // One stored path meets two routes with its key. The second must not end up empty because the
    // first has already used the entry.
    router.routeRebuiltSet (cache, routes, 200, 100, [] { return RoutingAreas {}; });
    EXPECT_FALSE (routes[0].path.isEmpty());
    EXPECT_TRUE (routes[1].path == routes[0].path);
}

TEST (ConnectionRouter, TheCostMapFollowsTheLastSearchedRebuild)
{
    ConnectionRouter router;
    RoutePathCache cache;
    std::vector<ConnectionRoute> routes { makeRoute ("A", "X", upwards, 0.5f) };
    router.routeRebuiltSet (cache, routes, 200, 100, [] { return blockInBetween; });
    EXPECT_EQ (router.getCellCosts().costAt ({ 12, 6 }), RoutingCostMap::blockedCost);
    EXPECT_EQ (router.getCellCosts().getNumColumns(), 40);

    // Nothing new to search: the map stays as it was.
    cache.storeFrom (routes);
    // Rebuilding the map at 0 x 0 would leave it without cells and make this cell plain, so the
    // unchanged cost shows that the map was not touched.
    router.routeRebuiltSet (cache, routes, 0, 0, [] { return RoutingAreas {}; });
    EXPECT_EQ (router.getCellCosts().costAt ({ 12, 6 }), RoutingCostMap::blockedCost);
}
} // namespace
} // namespace zyo
