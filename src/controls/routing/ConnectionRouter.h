#pragma once

#include "controls/routing/GridRouteSearch.h"
#include "controls/routing/RoutePathCache.h"

#include <functional>
#include <vector>

namespace zyo
{
/** The rectangles connection lines go around, in overlay pixels: avoidance areas make cells
    expensive, no-go areas make them impassable. */
struct RoutingAreas
{
    std::vector<juce::Rectangle<float>> avoid;
    std::vector<juce::Rectangle<float>> noGo;
};

/** The four fixed points of one line, in overlay pixels. */
struct ConnectionEnds
{
    juce::Point<float> start;
    juce::Point<float> leadOut;
    juce::Point<float> leadIn;
    juce::Point<float> end;
};

/** The polyline start, leadOut, each via point, leadIn, end; straight segments only. With no via
    points it is the fallback line start, leadOut, leadIn, end. */
juce::Path makeConnectionPath (const ConnectionEnds& ends, const std::vector<juce::Point<float>>& via);

/** Routes one line over a cost map: the searched path, or the fallback path when the search
    cannot reach the lead-in point. */
juce::Path routeConnectionPath (const RoutingCostMap& costs, const ConnectionEnds& ends,
                                GridRouteSearch& search);

/** Routes one line around the areas on an overlay of the given size: the whole job in one pure call. */
juce::Path routeConnectionPath (int width, int height, const RoutingAreas& areas, const ConnectionEnds& ends);

/** Gives a rebuilt set of connection lines their paths. A line shown in the previous set keeps its
    path as it was; only lines new to the set are searched, sharing one cost map built from the
    areas (asked for only when something is searched). Message thread. */
class ConnectionRouter
{
public:
    ConnectionRouter() = default;

    /** Fills the path of every route: taken from `previous` by cache key, else searched on an
        overlay of width x height. `previous` is empty afterwards. */
    void routeRebuiltSet (RoutePathCache& previous, std::vector<ConnectionRoute>& routes,
                          int width, int height, const std::function<RoutingAreas()>& collectAreas);

    /** The cost map of the last rebuild that searched something. */
    const RoutingCostMap& getCellCosts() const noexcept { return cellCosts; }

private:
    RoutingCostMap cellCosts;
    GridRouteSearch search;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectionRouter)
};
} // namespace zyo
