#pragma once

#include <cmath>
#include <limits>

namespace zyo
{
// Two floats are the same value for preset comparisons when they differ by at
// most the smallest normal float or by one float epsilon relative to the larger
// magnitude. (The framework's approximatelyEqual misbehaves for negatives.)
inline bool presetValuesEqual (float x, float y) noexcept
{
    const auto difference = std::abs (x - y);
    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::fmax (std::abs (x), std::abs (y));
}
} // namespace zyo
