#include <benchmark/benchmark.h>

#include "BusyRoutingLayout.h"

namespace
{
using zyo::bench::BusyLayout;
using zyo::bench::editorWidth;
using zyo::bench::editorHeight;

int countFallbacks (const std::vector<zyo::ConnectionRoute>& routes)
{
    int fallbacks = 0;
    for (const auto& route : routes)
    {
        int vertices = 0;
        for (juce::Path::Iterator i (route.path); i.next();)
            ++vertices;
        fallbacks += vertices == 4 ? 1 : 0;
    }
    return fallbacks;
}
} // namespace

// Every line of a busy preset drawn afresh (Full mode switched on): anchors, cost map, and 57
// searches on the 1670 x 960 editor. Target: well under 20 ms.
static void BM_ConnectionRoutesFullRebuild (benchmark::State& state)
{
    const BusyLayout layout;
    zyo::ConnectionRouter router;
    zyo::AnchorUseCounts counts;
    const auto collect = [&layout] { return layout.areas; };

    std::vector<zyo::ConnectionRoute> routes;
    for (auto _ : state)
    {
        zyo::RoutePathCache nothingShownBefore;
        routes = layout.buildRoutes (counts);
        router.routeRebuiltSet (nothingShownBefore, routes, editorWidth, editorHeight, collect);
        benchmark::DoNotOptimize (routes.data());
    }

    state.counters["routes"] = (double) routes.size();
    state.counters["fallbacks"] = countFallbacks (routes);
}
BENCHMARK (BM_ConnectionRoutesFullRebuild)->Unit (benchmark::kMillisecond);

// The same set rebuilt after an amount drag: every path is carried over, nothing is searched.
static void BM_ConnectionRoutesCarriedOver (benchmark::State& state)
{
    const BusyLayout layout;
    zyo::ConnectionRouter router;
    zyo::AnchorUseCounts counts;
    const auto collect = [&layout] { return layout.areas; };

    zyo::RoutePathCache cache;
    auto routes = layout.buildRoutes (counts);
    router.routeRebuiltSet (cache, routes, editorWidth, editorHeight, collect);

    for (auto _ : state)
    {
        cache.storeFrom (routes);
        routes = layout.buildRoutes (counts);
        router.routeRebuiltSet (cache, routes, editorWidth, editorHeight, collect);
        benchmark::DoNotOptimize (routes.data());
    }
}
BENCHMARK (BM_ConnectionRoutesCarriedOver)->Unit (benchmark::kMillisecond);
