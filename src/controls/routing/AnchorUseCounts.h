#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace zyo
{
/** How often each anchor point has been used during one rebuild of the connection lines. Points
    count as the same when both coordinates are equal within float tolerance. */
class AnchorUseCounts
{
public:
    int countOf (juce::Point<float> point) const noexcept;
    void addUse (juce::Point<float> point);
    void clear() noexcept { entries.clear(); }
    bool isEmpty() const noexcept { return entries.empty(); }

    /** Equal within float tolerance: the difference is no larger than the smallest normal float,
        or than the float epsilon times the larger magnitude. */
    static bool sameCoordinate (float a, float b) noexcept;
    static bool samePoint (juce::Point<float> a, juce::Point<float> b) noexcept;

private:
    // A rebuild touches a few hundred points at most: a flat list is quicker than hashing, and
    // tolerance keys do not hash.
    std::vector<std::pair<juce::Point<float>, int>> entries;
};
} // namespace zyo
