#pragma once

#include "controls/routing/ConnectionRoute.h"

#include <map>
#include <vector>

namespace zyo
{
/** The paths of the previous set of connection lines, keyed by (source id, target id), so that a
    line that stays shown keeps its path however its amount, colour or anchors change. */
class RoutePathCache
{
public:
    /** Moves the paths out of the routes; the first of two routes with equal keys wins. */
    void storeFrom (std::vector<ConnectionRoute>& routes);

    /** Moves the stored path for the key into `path` and forgets it; false when there is none. */
    bool takePath (const ConnectionRoute::Key& key, juce::Path& path);

    void clear() noexcept { paths.clear(); }
    bool isEmpty() const noexcept { return paths.empty(); }

private:
    std::map<ConnectionRoute::Key, juce::Path> paths;
};
} // namespace zyo
