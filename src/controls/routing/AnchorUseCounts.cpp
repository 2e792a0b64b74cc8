/*
 * Keeps a flat list of points with their use counts. Lookup and adding share one tolerance match,
 * so a nearly equal point raises an existing count instead of starting a new entry.
 */
#include "controls/routing/AnchorUseCounts.h"

#include <cmath>
#include <limits>

namespace zyo
{
bool AnchorUseCounts::sameCoordinate (float a, float b) noexcept
{
    const auto difference = std::abs (a - b);
    // The first test serves values close to zero, where the relative bound vanishes; near 1000 the
    // second allows about 0.00012.
    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

bool AnchorUseCounts::samePoint (juce::Point<float> a, juce::Point<float> b) noexcept
{
    return sameCoordinate (a.x, b.x) && sameCoordinate (a.y, b.y);
}

int AnchorUseCounts::countOf (juce::Point<float> point) const noexcept
{
    for (const auto& entry : entries)
        if (samePoint (entry.first, point))
            return entry.second;
    return 0;
}

void AnchorUseCounts::addUse (juce::Point<float> point)
{
    for (auto& entry : entries)
        if (samePoint (entry.first, point))
        {
            ++entry.second;
            return;
        }
    entries.emplace_back (point, 1);
}
} // namespace zyo
