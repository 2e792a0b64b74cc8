/*
 * Turns the fixed ends of connection lines into paths. For a rebuilt set it first takes over the
 * paths that are already known, then searches the others one after another on a shared cost map.
 * Each search result goes through makeConnectionPath, which puts the fixed points around it.
 */
#include "controls/routing/ConnectionRouter.h"

namespace zyo
{
juce::Path makeConnectionPath (const ConnectionEnds& ends, const std::vector<juce::Point<float>>& via)
{
    juce::Path path;
    path.startNewSubPath (ends.start);
    path.lineTo (ends.leadOut);
    for (const auto& point : via)
        path.lineTo (point);
    path.lineTo (ends.leadIn);
    path.lineTo (ends.end);
    return path;
}

juce::Path routeConnectionPath (const RoutingCostMap& costs, const ConnectionEnds& ends,
                                GridRouteSearch& search)
{
    const auto result = search.find (costs, ends.leadOut, ends.leadIn);
    return makeConnectionPath (ends, result.found ? result.points : std::vector<juce::Point<float>> {});
}

juce::Path routeConnectionPath (int width, int height, const RoutingAreas& areas, const ConnectionEnds& ends)
{
    RoutingCostMap costs;
    costs.rebuild (width, height, areas.avoid, areas.noGo);
    GridRouteSearch search;
    return routeConnectionPath (costs, ends, search);
}

void ConnectionRouter::routeRebuiltSet (RoutePathCache& previous, std::vector<ConnectionRoute>& routes,
                                        int width, int height,
                                        const std::function<RoutingAreas()>& collectAreas)
{
    std::vector<size_t> queued;
    // takePath removes what it hands out, so when two routes share a key only the first gets the
    // stored path and the second is searched.
    for (size_t i = 0; i < routes.size(); ++i)
        if (! previous.takePath (routes[i].cacheKey, routes[i].path))
            queued.push_back (i);

    // What remains belongs to lines that are gone. Clearing before the early return leaves the
    // cache empty in both cases.
    previous.clear();
    if (queued.empty())
        return;

    const auto areas = collectAreas != nullptr ? collectAreas() : RoutingAreas {};
    cellCosts.rebuild (width, height, areas.avoid, areas.noGo);

    for (const auto i : queued)
    {
        auto& route = routes[i];
        route.path = routeConnectionPath (cellCosts, { route.start, route.leadOut, route.leadIn, route.end }, search);
    }
}
} // namespace zyo
