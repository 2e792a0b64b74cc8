#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zyo
{
// log2(10) / 20: the exponent of 2 that turns decibels into a linear gain.
inline constexpr float kLog2TenOver20 = 0.1660964f;
inline constexpr double kLog2TenOver20Double = 0.16609640474436813;
inline constexpr float kSilenceDb = -100.0f;

// Decibels to a linear gain; -100 dB and below is silence.
inline float decibelsToGain (float db) noexcept
{
    return db > kSilenceDb ? std::exp2 (db * kLog2TenOver20) : 0.0f;
}

// Tolerant comparison that also holds for negative values (a smoother ignores targets that are this close).
template <typename T>
bool nearlyEqual (T a, T b) noexcept
{
    static_assert (std::is_floating_point_v<T>);
    const auto diff = std::abs (a - b);
    return diff <= std::numeric_limits<T>::min()
           || diff <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<T>::epsilon();
}

// Sets a smoother's target unless it is already (nearly) there.
template <typename Smoother, typename T>
void setTargetIfChanged (Smoother& smoother, T target)
{
    if (! nearlyEqual (target, smoother.getTargetValue()))
        smoother.setTargetValue (target);
}

} // namespace zyo
