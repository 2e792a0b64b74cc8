/*
 * Carries paths over from one set of routes to the next by moving them in and out.
 */
#include "controls/routing/RoutePathCache.h"

namespace zyo
{
void RoutePathCache::storeFrom (std::vector<ConnectionRoute>& routes)
{
    // For a key already present, try_emplace leaves the route's path unmoved.
    for (auto& route : routes)
        paths.try_emplace (route.cacheKey, std::move (route.path));
}

bool RoutePathCache::takePath (const ConnectionRoute::Key& key, juce::Path& path)
{
    const auto found = paths.find (key);
    if (found == paths.end())
        return false;

    path = std::move (found->second);
    paths.erase (found);
    return true;
}
} // namespace zyo
